#include "core/idletick.h"

#include <optional>

#include "settings/keycode.h"

void IdleTick::Timer2_Timer() {
    IdleTarget& s = target_;
    s.TxtFunktion();
    const QPoint p = s.cursorPos();
    if (t < kMaxIdle) ++t;
    if (p.x() != px || p.y() != py) t = 0;
    const std::optional<int> cursorDelay = wholeNumber16(s.cursorDelayText());
    // A delay that never fires is never reached: the cursor comes back on any movement.
    if ((!cursorDelay || t < *cursorDelay) && idlehid) {
        // Only a hide of this timer is given back: a show without one would lift the show
        // counter above 0, and the next hide would then leave the cursor shown for good.
        if (cursorHidden) s.ShowCursor(true);
        cursorHidden = false;
        s.setSmlVisible(true);
        idlehid = false;
    }
    if (cursorDelay && t == *cursorDelay && s.fullScreen() && !idlehid) {
        s.ShowCursor(false);
        cursorHidden = true;
        s.setSmlVisible(false);
        idlehid = true;
    }
    const QString panelText = s.panelDelayText();
    const std::optional<int> panelDelay = wholeNumber16(panelText);
    if (panelText != QStringLiteral("Никогда") && panelDelay && s.panelShown() &&
        t == *panelDelay && s.fullScreen()) {
        s.vispan();
        idlehid = true;
    }
    px = p.x();
    py = p.y();
    s.messageTick();
}
