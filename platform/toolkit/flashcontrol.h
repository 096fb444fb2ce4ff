#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/toolkit/control.h"

namespace platform {

// The Flash player control of the video pane: exactly the operations the program uses. As a
// toolkit control it has Left/Top/Width/Height in twips inside its container (VEKR).
// A call that fails reports it: the getters give nothing, the calls give false; callers
// that must carry on past a failing step (the playback monitor) rely on that.
class FlashControl : public tk::Control {
  public:
    FlashControl(tk::Control* container, QString name = QStringLiteral("ShockwaveFlash1"))
        : tk::Control(tk::Kind::Flash, container, std::move(name)) {}

    virtual bool setMovie(const QString& path) = 0;      // 102; " " unloads
    virtual QString Movie() const = 0;                   // 102: the text last set
    virtual bool Play() = 0;                             // 112
    virtual bool Stop() = 0;                             // 113
    virtual bool setBackgroundColor(int32_t color) = 0;  // 123, 0x00BBGGRR
    virtual std::optional<int32_t> TotalFrames() = 0;    // 124
    virtual std::optional<bool> Playing() = 0;           // 125
    virtual bool GotoFrame(int32_t frame) = 0;           // 127
    virtual std::optional<int32_t> CurrentFrame() = 0;   // 128
    virtual std::optional<int32_t> PercentLoaded() = 0;  // 130, 0..100
    virtual bool setBGColor(const QString& text) = 0;    // 140
    virtual bool setQuality2(const QString& text) = 0;   // 141: "High", "Medium", "low"

    // The picture the control shows now, in device pixels of its own size (its size in
    // pixels times pixelRatio()); the front end paints it. A null image shows plainColor(),
    // or black.
    virtual QImage currentImage() { return {}; }
    // The one colour the control shows while it holds no picture for it (no movie: the
    // background colour it was given); nothing while its picture is its image.
    virtual std::optional<QColor> plainColor() { return std::nullopt; }
    // Device pixels to a pixel where the control is shown (above 1 on a HiDPI screen), so
    // that the movie is drawn at the screen's full resolution; the front end sets it. The
    // control's geometry stays in twips.
    virtual void setPixelRatio(double ratio) { (void)ratio; }
    virtual double pixelRatio() const { return 1.0; }
    // Why the movie last set could not be loaded at all (not found, not a movie); empty while
    // it loads or once it has.
    virtual QString loadFailure() { return {}; }
    // The part of the picture (device pixels) that the last picture change touched; empty:
    // all.
    virtual QRect pictureChange() { return {}; }
};

}  // namespace platform
