// Skin buttons under the pointer: hover and release pictures, Btnup and clearHover.
#include "interaction/buttons.h"

#include <utility>

namespace {

// A button shows one of its three holders' pictures by sharing it, so "shows the pressed
// picture" is an identity test, not a pixel comparison: a skin whose pressed bitmap looks
// like its normal one still has both states.
bool sharesPicture(const tk::PictureBox& shown, const tk::PictureBox& holder) {
    return shown.Picture().cacheKey() == holder.Picture().cacheKey();
}

}  // namespace

SkinButtons::SkinButtons(Controls c, Window& window)
    : BTN(c.BTN), BTN1(c.BTN1), BTN2(c.BTN2), BTN3(c.BTN3), nBtn(c.nBtn), window_(window) {}

bool SkinButtons::btnPressed(int i) const {
    return sharesPicture(BTN(i), BTN3(i));
}

void SkinButtons::showBtnNormal(int i) {
    if (!sharesPicture(BTN(i), BTN1(i))) BTN(i).setPicture(BTN1(i).Picture());
}

// Only existing buttons are touched: during a load nBtn grows with the elements made.
void SkinButtons::Btnup(const QString& word) {
    for (int i = 1; i <= nBtn; ++i)
        if (btnCmd[i] == word) showBtnNormal(i);
}

void SkinButtons::clearHover() {
    for (int i = 1; i <= nBtn; ++i)
        if (!btnPressed(i)) showBtnNormal(i);
}

void SkinButtons::BTN_MouseMove(int index) {
    if (index < 1 || index > nBtn) return;
    if (!btnPressed(index) && !sharesPicture(BTN(index), BTN2(index)))
        BTN(index).setPicture(BTN2(index).Picture());
    for (int i = 1; i <= nBtn; ++i)
        if (i != index && !btnPressed(i)) showBtnNormal(i);
}

// The left button's release toggles the picture wherever the pointer is; the click (same
// button) follows, or the command of a double click, whose press came first: run before
// the toggle, it left a momentary button pressed. The other mouse buttons give no click,
// so their release leaves the picture alone (a right click left a momentary button pressed).
void SkinButtons::BTN_MouseUp(int index, int button, float x, float y) {
    // A thumb drag whose release went astray ends here too.
    window_.endThumbDrag();
    const int doubled = std::exchange(btnDouble_, 0);
    if (index < 1 || index > nBtn || button != tk::ButtonLeft) return;
    if (btnPressed(index))
        BTN(index).setPicture(BTN1(index).Picture());
    else
        BTN(index).setPicture(BTN3(index).Picture());
    const tk::PictureBox& b = BTN(index);
    if (doubled == index && x >= 0 && y >= 0 && x < b.Width() && y < b.Height()) BTN_Click(index);
}

void SkinButtons::BTN_Click(int index) {
    if (index < 1 || index > nBtn) return;
    // A copy: "Закрыть" destroys the window, this part and its words with it.
    const QString word = btnCmd[index];
    window_.runCommand(word);
}
