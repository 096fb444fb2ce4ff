#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

#include "platform/toolkit/flashcontrol.h"

namespace platform {

// A Flash player control for tests: records every call in `calls` ("Movie=<path>", "Play",
// "Stop", "BackgroundColor=<n>", "TotalFrames", "Playing", "GotoFrame=<n>", "CurrentFrame",
// "PercentLoaded", "BGColor=<text>", "Quality2=<text>") and answers from the public
// counters. An operation named in `failing` (its name without "=…") fails.
// Play sets playing, Stop clears it, GotoFrame sets currentFrame; nothing advances by itself.
class FakeFlash : public FlashControl {
  public:
    explicit FakeFlash(tk::Control* container = nullptr) : FlashControl(container) {}

    bool setMovie(const QString& path) override;
    QString Movie() const override { return movie; }
    bool Play() override;
    bool Stop() override;
    bool setBackgroundColor(int32_t color) override;
    std::optional<int32_t> TotalFrames() override;
    std::optional<bool> Playing() override;
    bool GotoFrame(int32_t frame) override;
    std::optional<int32_t> CurrentFrame() override;
    std::optional<int32_t> PercentLoaded() override;
    bool setBGColor(const QString& text) override;
    bool setQuality2(const QString& text) override;
    QString loadFailure() override { return unloadable.value(movie); }
    std::optional<QColor> plainColor() override { return plain; }

    // Calls of one operation, e.g. count("Play").
    int count(const QString& op) const;

    QStringList calls;
    QSet<QString> failing;
    QHash<QString, QString> unloadable;  // movie path: why it cannot be loaded
    QString movie;
    QString bgColor;
    QString quality = QStringLiteral("High");
    int32_t backgroundColor = 1;
    int32_t totalFrames = 0;
    int32_t currentFrame = 0;
    int32_t percentLoaded = 100;
    bool playing = false;
    std::optional<QColor> plain;  // what plainColor() answers

  private:
    bool record(const QString& op, const QString& arg = {});
};

}  // namespace platform
