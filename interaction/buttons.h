#pragma once

#include <QString>
#include <array>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/picturebox.h"
#include "skinfile/limits.h"

// The skin's buttons under the pointer: BTN(i) shows one of the pictures of BTN1(i)
// (normal), BTN2(i) (hover) and BTN3(i) (pressed); a click runs the button's command word.
class SkinButtons {
  public:
    // The controls, owned by the skin window; nBtn counts the skin's buttons.
    struct Controls {
        tk::ControlArray<tk::PictureBox>& BTN;
        tk::ControlArray<tk::PictureBox>& BTN1;
        tk::ControlArray<tk::PictureBox>& BTN2;
        tk::ControlArray<tk::PictureBox>& BTN3;
        const int& nBtn;
    };
    // What a button asks of the rest of the window.
    class Window {
      public:
        // Runs a clicked button's command word; the word may close the window, and with it
        // these buttons.
        virtual void runCommand(const QString& word) = 0;
        // A thumb drag whose release went astray ends.
        virtual void endThumbDrag() = 0;

      protected:
        ~Window() = default;
    };

    SkinButtons(Controls c, Window& window);

    // Every button whose word is exactly `word` shows its normal picture.
    void Btnup(const QString& word);
    // Every button that is not pressed shows its normal picture.
    void clearHover();
    bool btnPressed(int i) const;  // BTN(i) shows its pressed picture

    void BTN_MouseMove(int index);
    // button: the mouse button released; x, y in the button's own twips.
    void BTN_MouseUp(int index, int button, float x, float y);
    void BTN_Click(int index);
    // The second press of two quick clicks: its command runs at the release that follows.
    void BTN_DblClick(int index) { btnDouble_ = index; }

    // Command words by button (entry 0 unused; entries past nBtn are stale).
    std::array<QString, skin::kMaxButtons + 1> btnCmd;

  private:
    void showBtnNormal(int i);

    tk::ControlArray<tk::PictureBox>& BTN;
    tk::ControlArray<tk::PictureBox>& BTN1;
    tk::ControlArray<tk::PictureBox>& BTN2;
    tk::ControlArray<tk::PictureBox>& BTN3;
    const int& nBtn;
    Window& window_;
    int btnDouble_ = 0;  // the button of a double click whose release is due (0: none)
};
