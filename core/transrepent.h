#pragma once

namespace tk {
class Form;
}

// Window transparency.
namespace transrepent {

// Gives the window opacity alpha on a scale of 0 (invisible) to 255 (opaque); values outside
// are taken to the nearest end.
void SetAlpha(tk::Form& window, int alpha);

}  // namespace transrepent
