#include "core/hotkeys.h"

#include "settings/keycode.h"

namespace {
const Decimal kStep = Decimal::fromRaw(100);  // 0.01
const Decimal kOne = Decimal::fromRaw(10000);
}  // namespace

int Hotkeys::rowFor(int keyCode) const {
    const auto key = static_cast<int16_t>(keyCode);
    for (int n = 1; n <= kRows; ++n) {
        const std::optional<int> code = wholeNumber16(target_.keyCodeText(n));
        if (code && static_cast<int16_t>(*code) == key) return n;
    }
    return 0;
}

void Hotkeys::KeyDown(int keyCode) {
    if (const int row = rowFor(keyCode)) run(row);
}

void Hotkeys::run(int row) {
    HotkeyTarget& t = target_;
    switch (row) {
        case 1:
            t.closePlayer();
            break;
        case 2:
            t.full();
            break;
        case 3:
            setpoz(t.proz() + kStep);
            break;
        case 4:
            setpoz(t.proz() - kStep);
            break;
        case 5:
            if (t.volume() < kOne) t.vol(t.volume() + kStep);
            break;
        case 6:
            if (t.volume() > Decimal()) t.vol(t.volume() - kStep);
            break;
        case 7:
            t.showMessage(t.timeMessage());
            break;
        case 8:
            t.Pause();
            break;
        case 9:
            t.toggleOptions();
            break;
        case 12:
            t.scrshot();
            break;
        case 13:
            t.vispan();
            break;
        default:  // "Плей лист" and "Видео" have no action
            break;
    }
}

void Hotkeys::setpoz(Decimal pr) {
    const std::optional<int32_t> loaded = target_.PercentLoaded();
    if (!loaded || *loaded < 2) return;
    // A control that cannot say its length is not sent anywhere.
    const std::optional<int32_t> total = target_.TotalFrames();
    if (!total) return;
    // Exact in ten-thousandths, then halves to even.
    const int64_t tenThousandths = pr.raw() * *total;
    int64_t f = tenThousandths / 10000;
    const int64_t rest = tenThousandths % 10000;
    if (rest > 5000 || (rest == 5000 && f % 2 != 0)) ++f;
    if (rest < -5000 || (rest == -5000 && f % 2 != 0)) --f;
    target_.GotoFrame(static_cast<int32_t>(f));
    // A paused movie stays paused, as its pause button shows.
    if (!target_.paused()) target_.Play();
    target_.showMessage(target_.timeMessage());
}
