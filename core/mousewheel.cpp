#include "core/mousewheel.h"

#include "core/frmgl.h"
#include "platform/toolkit/toolkit.h"
#include "skin/frmobh.h"

namespace MouseWheel {

void HookWheel(FrmGL& gl) {
    tk::Toolkit::instance().setWheelHandler(
        [&gl](uint32_t wParam) { WheelProc(gl, WM_MOUSEWHEEL, wParam, 0); });
}

void UnhookWheel(FrmGL&) {
    tk::Toolkit::instance().setWheelHandler({});
}

namespace {

// The wParam of a wheel turn by `delta` (a notch is 120) with no key or button held: the
// delta in the high word.
constexpr uint32_t turn(int16_t delta) {
    return static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16;
}

}  // namespace

int32_t WheelProc(FrmGL& gl, uint32_t msg, uint32_t wParam, int32_t) {
    FrmOBH* obh = gl.program.obh;
    if (msg != WM_MOUSEWHEEL || !obh) return 0;
    const Decimal step = Decimal::fromRaw(400);
    const Decimal one = Decimal::fromRaw(10000);
    switch (wParam) {
        case turn(-120):
        case turn(-240):
        case turn(-360):
            if (obh->volume > Decimal()) obh->vol((obh->volume - step).toDouble());
            break;
        case turn(120):
        case turn(240):
        case turn(360):
            if (obh->volume < one) obh->vol((obh->volume + step).toDouble());
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace MouseWheel
