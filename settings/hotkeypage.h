#pragma once

#include <array>
#include <memory>

#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/textbox.h"

// The "Управление" page of the options dialog: thirteen hotkey rows in the panel Picture1,
// each a caption box Text(n), a key label box hk(n) that takes the key presses, and a key code
// box AK(n) holding a Windows virtual-key code as decimal text. Entry 0 of each set is
// unused. Geometry in twips.
class HotkeyPage {
  public:
    static constexpr int kRows = 13;
    using Boxes = std::array<std::unique_ptr<tk::TextBox>, kRows + 1>;

    HotkeyPage(tk::PictureBox& panel, Boxes& text, Boxes& hk, Boxes& ak)
        : Picture1(panel), Text(text), hk_(hk), AK(ak) {}

    // Makes the rows with their captions, default codes and labels.
    void design();
    // A key going down in row n's label box becomes the row's code, whatever the modifiers
    // (a modifier alone is a key too) and swallowed; Tab is left to move the focus.
    void capture(int n, int& keyCode);

  private:
    tk::PictureBox& Picture1;
    Boxes& Text;
    Boxes& hk_;
    Boxes& AK;
};
