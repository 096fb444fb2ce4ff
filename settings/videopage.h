#pragma once

#include "platform/toolkit/checkbox.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/optionbutton.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/scrollbar.h"

class OptionsHost;

// The "Видео" page of the options dialog: rigid proportions and the aspect, the zoom preview
// Picture2 inside the screen outline (1935 x 1455 twips at 2160, 1440), the two zoom bars
// and the quality. The preview sizes the movie in the video pane directly (vr, gr). The zoom
// bars act on their drag notification only. Geometry in twips.
class VideoPage {
  public:
    struct Controls {
        tk::CheckBox& Check1;
        tk::OptionButton &prop1, &prop2, &prop3;
        tk::OptionButton &O1, &O2, &O3;
        tk::PictureBox& Picture2;
        tk::VScrollBar& VScroll1;
        tk::HScrollBar& HScroll1;
        tk::Label& Label1;
    };

    VideoPage(Controls c, OptionsHost*& host) : c_(c), host_(host) {}

    void Check1_Click();
    void prop_Click(int k);  // k = 1..3
    void O_Click(int k);     // k = 1..3: "High", "Medium", "low"
    void VScroll1_Scroll();
    void HScroll1_Scroll();
    // The movie's height and place from the preview's height, and likewise its width.
    void vr();
    void gr();

  private:
    Controls c_;
    OptionsHost*& host_;
};
