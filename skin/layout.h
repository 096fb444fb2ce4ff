#pragma once

#include <array>
#include <cstdint>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/textbox.h"
#include "skinfile/limits.h"

// The anchored layout of the skin window: an element right of splitX keeps its distance to
// the right edge and one below splitY its distance to the bottom edge, as they were at the
// load; a slider track crossing a split line stretches with the window. Twips. An element's
// zone is where the skin put it, whatever the window's size.
class AnchoredLayout {
  public:
    // The elements it places, owned by the skin window, and their counts (1..n exist).
    struct Controls {
        tk::ControlArray<tk::PictureBox>& BTN;
        tk::ControlArray<tk::PictureBox>& Pic;
        tk::ControlArray<tk::PictureBox>& GS;
        tk::ControlArray<tk::PictureBox>& GSV;
        tk::ControlArray<tk::PictureBox>& VS;
        tk::ControlArray<tk::PictureBox>& VSV;
        tk::ControlArray<tk::TextBox>& Text1;
        const int& nBtn;
        const int& nPic;
        const int& nGS;
        const int& nVS;
        const int& nText;
    };

    explicit AnchoredLayout(Controls c);

    // Places every element for a window of W x H twips.
    void follow(float W, float H);

    // The distances kept at the load, by element (entry 0 unused; entries past the counts
    // are stale): ...R = W - Left, ...B = H - Top, and for the tracks ...M the margin beyond
    // their far end (W - Left - width, H - Top - height).
    std::array<float, skin::kMaxButtons + 1> btnR{}, btnB{};
    std::array<float, skin::kMaxPictures + 1> picR{}, picB{};
    std::array<float, skin::kMaxSliders + 1> gsR{}, gsB{}, gsM{};
    std::array<float, skin::kMaxSliders + 1> vsR{}, vsB{}, vsM{};
    std::array<int16_t, skin::kMaxTextFields + 1> txtR{};  // rounded
    std::array<float, skin::kMaxTextFields + 1> txtB{};
    int16_t splitX = 0;  // elements right of this line follow the right edge
    int16_t splitY = 0;  // elements below it follow the bottom edge
    float designW = 0;   // the window's size when the distances were taken
    float designH = 0;

  private:
    // Whether an element at `toRight` from the right edge (`toBottom` from the bottom) at
    // the design size lies right of splitX (below splitY).
    bool right(float toRight) const { return designW - toRight > splitX; }
    bool below(float toBottom) const { return designH - toBottom > splitY; }
    void followSliders(float W, float H);
    void stretchTracks(float W, float H);

    tk::ControlArray<tk::PictureBox>& BTN;
    tk::ControlArray<tk::PictureBox>& Pic;
    tk::ControlArray<tk::PictureBox>& GS;
    tk::ControlArray<tk::PictureBox>& GSV;
    tk::ControlArray<tk::PictureBox>& VS;
    tk::ControlArray<tk::PictureBox>& VSV;
    tk::ControlArray<tk::TextBox>& Text1;
    const int& nBtn;
    const int& nPic;
    const int& nGS;
    const int& nVS;
    const int& nText;
};
