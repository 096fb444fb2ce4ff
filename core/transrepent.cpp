#include "core/transrepent.h"

#include <algorithm>

#include "platform/toolkit/form.h"

namespace transrepent {

void SetAlpha(tk::Form& window, int alpha) {
    window.setOpacity(std::clamp(alpha, 0, 255));
}

}  // namespace transrepent
