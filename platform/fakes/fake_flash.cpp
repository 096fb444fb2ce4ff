#include "platform/fakes/fake_flash.h"

namespace platform {

bool FakeFlash::record(const QString& op, const QString& arg) {
    calls << (arg.isNull() ? op : op + QLatin1Char('=') + arg);
    return !failing.contains(op);
}

bool FakeFlash::setMovie(const QString& path) {
    if (!record(QStringLiteral("Movie"), path)) return false;
    movie = path;
    return true;
}

bool FakeFlash::Play() {
    if (!record(QStringLiteral("Play"))) return false;
    playing = true;
    return true;
}

bool FakeFlash::Stop() {
    if (!record(QStringLiteral("Stop"))) return false;
    playing = false;
    return true;
}

bool FakeFlash::setBackgroundColor(int32_t color) {
    if (!record(QStringLiteral("BackgroundColor"), QString::number(color))) return false;
    backgroundColor = color;
    return true;
}

std::optional<int32_t> FakeFlash::TotalFrames() {
    if (!record(QStringLiteral("TotalFrames"))) return std::nullopt;
    return totalFrames;
}

std::optional<bool> FakeFlash::Playing() {
    if (!record(QStringLiteral("Playing"))) return std::nullopt;
    return playing;
}

bool FakeFlash::GotoFrame(int32_t frame) {
    if (!record(QStringLiteral("GotoFrame"), QString::number(frame))) return false;
    currentFrame = frame;
    return true;
}

std::optional<int32_t> FakeFlash::CurrentFrame() {
    if (!record(QStringLiteral("CurrentFrame"))) return std::nullopt;
    return currentFrame;
}

std::optional<int32_t> FakeFlash::PercentLoaded() {
    if (!record(QStringLiteral("PercentLoaded"))) return std::nullopt;
    return percentLoaded;
}

bool FakeFlash::setBGColor(const QString& text) {
    if (!record(QStringLiteral("BGColor"), text)) return false;
    bgColor = text;
    return true;
}

bool FakeFlash::setQuality2(const QString& text) {
    if (!record(QStringLiteral("Quality2"), text)) return false;
    quality = text;
    return true;
}

int FakeFlash::count(const QString& op) const {
    int n = 0;
    for (const QString& c : calls)
        if (c == op || c.startsWith(op + QLatin1Char('='))) ++n;
    return n;
}

}  // namespace platform
