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

int32_t WheelProc(FrmGL& gl, uint32_t msg, uint32_t wParam, int32_t) {
    FrmOBH* obh = gl.program.obh;
    if (msg != WM_MOUSEWHEEL || !obh) return 0;
    const Decimal step = Decimal::fromRaw(400);
    const Decimal one = Decimal::fromRaw(10000);
    switch (wParam) {
        case 0xFF880000u:
        case 0xFF100000u:
        case 0xFE980000u:
            if (obh->volume > Decimal()) obh->vol((obh->volume - step).toDouble());
            break;
        case 0x00780000u:
        case 0x00F00000u:
        case 0x01680000u:
            if (obh->volume < one) obh->vol((obh->volume + step).toDouble());
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace MouseWheel
