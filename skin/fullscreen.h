#pragma once

#include <QRegion>
#include <QSizeF>
#include <QString>
#include <cstdint>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/listbox.h"
#include "platform/toolkit/picturebox.h"

// Full screen: the skin window's maximised layout over the whole screen and the way back.
// It rearranges the frame pieces, the video pane, the playlist box and what lies in the
// playlist column.
class FullScreen {
  public:
    // The controls it moves, owned by the skin window; nBtn and nVS count the skin's buttons
    // and vertical sliders, plhide tells whether the pane covers the playlist column.
    struct Controls {
        tk::Form& window;
        tk::ControlArray<tk::PictureBox>& Pict;
        tk::PictureBox& VEKR;
        tk::PictureBox& PanL;
        tk::ControlArray<tk::PictureBox>& BTN;
        tk::ControlArray<tk::PictureBox>& VS;
        tk::ControlArray<tk::PictureBox>& VSV;
        tk::ControlArray<tk::ListBox>& List;
        const int& nBtn;
        const int& nVS;
        const bool& plhide;
    };
    // What full screen asks of the buttons: the full-screen button shows its normal picture
    // again after each toggle.
    class Buttons {
      public:
        virtual void Btnup(const QString& word) = 0;

      protected:
        ~Buttons() = default;
    };

    FullScreen(Controls c, Buttons& buttons);

    void full();  // toggles full screen
    // The screen's size in twips.
    static QSizeF screenTwips();

    // Left of pieces 8..12 and Top of pieces 8..11 (twips), and Top of piece 12 rounded to a
    // whole twip (held in 32 bits, so a window taller than 2184 pixels keeps its place),
    // saved on entering full screen and given back on leaving.
    struct SavedFrame {
        float left8 = 0, left9 = 0, left10 = 0, left11 = 0, left12 = 0;
        float top8 = 0, top9 = 0, top10 = 0, top11 = 0;
        int32_t top12 = 0;
    };
    SavedFrame savedFrame;
    QRegion fullRgn;  // the screen rectangle (pixels) given to the window in full screen

  private:
    void enterFull();
    void leaveFull();
    void saveFrame();
    void restoreFrame();
    void placeFrameForScreen(float SW, float SH);
    void shiftColumn(int dir);
    bool inColumn(const tk::Control& c);
    void placeListBox();

    tk::Form& window_;
    tk::ControlArray<tk::PictureBox>& Pict;
    tk::PictureBox& VEKR;
    tk::PictureBox& PanL;
    tk::ControlArray<tk::PictureBox>& BTN;
    tk::ControlArray<tk::PictureBox>& VS;
    tk::ControlArray<tk::PictureBox>& VSV;
    tk::ControlArray<tk::ListBox>& List;
    const int& nBtn;
    const int& nVS;
    const bool& plhide;
    Buttons& buttons_;
};
