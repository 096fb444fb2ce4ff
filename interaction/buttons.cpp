// Skin buttons under the pointer: hover and release pictures, Btnup and clearHover.
#include <utility>

#include "skin/frmobh.h"

namespace {

// A button shows one of its three holders' pictures by sharing it, so "shows the pressed
// picture" is an identity test, not a pixel comparison: a skin whose pressed bitmap looks
// like its normal one still has both states.
bool sharesPicture(const tk::PictureBox& shown, const tk::PictureBox& holder) {
    return shown.Picture().cacheKey() == holder.Picture().cacheKey();
}

}  // namespace

bool FrmOBH::btnPressed(int i) const {
    return sharesPicture(BTN(i), BTN3(i));
}

void FrmOBH::showBtnNormal(int i) {
    if (!sharesPicture(BTN(i), BTN1(i))) BTN(i).setPicture(BTN1(i).Picture());
}

// Only existing buttons are touched: during a load nBtn grows with the elements made.
void FrmOBH::Btnup(const QString& word) {
    for (int i = 1; i <= nBtn; ++i)
        if (btnCmd[i] == word) showBtnNormal(i);
}

void FrmOBH::clearHover() {
    for (int i = 1; i <= nBtn; ++i)
        if (!btnPressed(i)) showBtnNormal(i);
}

void FrmOBH::BTN_MouseMove(int index, int, int, float, float) {
    if (index < 1 || index > nBtn) return;
    if (!btnPressed(index) && !sharesPicture(BTN(index), BTN2(index)))
        BTN(index).setPicture(BTN2(index).Picture());
    for (int i = 1; i <= nBtn; ++i)
        if (i != index && !btnPressed(i)) showBtnNormal(i);
}

// The left button's release toggles the picture wherever the pointer is; the click (same
// button) follows, or the command of a double click, whose press came first. The other
// buttons give no click, so their release leaves the picture alone (a momentary button
// stayed pressed after a right click).
void FrmOBH::BTN_MouseUp(int index, int button, int, float x, float y) {
    // A thumb drag whose release went astray ends here too.
    thumbDrag = false;
    const int doubled = std::exchange(btnDouble, 0);
    if (index < 1 || index > nBtn || button != tk::ButtonLeft) return;
    if (btnPressed(index))
        BTN(index).setPicture(BTN1(index).Picture());
    else
        BTN(index).setPicture(BTN3(index).Picture());
    const tk::PictureBox& b = BTN(index);
    if (doubled == index && x >= 0 && y >= 0 && x < b.Width() && y < b.Height()) BTN_Click(index);
}

void FrmOBH::BTN_Click(int index) {
    if (index < 1 || index > nBtn) return;
    Program& prog = program;
    const QString word = btnCmd[index];
    dispatch(word);
    // "Закрыть" shuts the program down, which destroys this window: nothing more is done.
    if (prog.obh != this) return;
    focusController();
}
