#pragma once

#include <QString>
#include <array>
#include <memory>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/decimal.h"
#include "platform/toolkit/flashcontrol.h"
#include "platform/toolkit/listbox.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/textbox.h"
#include "skinfile/limits.h"

namespace platform {
class AudioOutput;
class Controller;
}  // namespace platform

// The skin's sliders: horizontal tracks GS with their thumbs GSV and vertical tracks VS with
// theirs VSV. Each slider acts by its command word on the volume, the movie's frame or the
// playlist's top row. Positions are twips; x and y of a handler are in the pressed element's
// own twips.
class Sliders {
  public:
    // The controls they move and read, owned by the skin window; nGS and nVS count the
    // skin's sliders, `volume` is the window's last level.
    struct Controls {
        tk::ControlArray<tk::PictureBox>& GS;
        tk::ControlArray<tk::PictureBox>& GSV;
        tk::ControlArray<tk::PictureBox>& VS;
        tk::ControlArray<tk::PictureBox>& VSV;
        const int& nGS;
        const int& nVS;
        tk::ControlArray<tk::ListBox>& List;  // List(1) scrolls
        tk::TextBox& Txt;                     // the on-screen message: level and times
        std::unique_ptr<platform::FlashControl>& flash;
        Decimal& volume;
    };
    // What a slider asks of the rest of the window.
    class Window {
      public:
        virtual void clearHover() = 0;       // every button not pressed shows its normal picture
        virtual void focusController() = 0;  // the keyboard focus back to the controller window
        virtual bool paused() const = 0;     // the user paused the movie: a seek keeps it so

      protected:
        ~Window() = default;
    };

    // `controller` is the controller window while it exists.
    Sliders(Controls c, platform::AudioOutput& audio, platform::Controller*& controller,
            Window& window);

    // Sets the volume to level pv and places the volume thumbs.
    void vol(double pv);
    // Puts the seek thumbs at played fraction pr.
    void progres(double pr);
    // Makes the movie go to the frame every seek thumb points at, and play on unless paused.
    void seek();
    // Scrolls List(1) to fraction prpl of its entries, held to 0..1 (nothing when all fit).
    void sclpl(double prpl);
    // Places the thumbs of the playlist-scroll sliders by the selected entry.
    void placeScrollThumbs();

    void GS_MouseDown(int index, float x);
    void VS_MouseDown(int index, float y);
    void track_MouseMove() { window_.clearHover(); }
    void GS_MouseUp(int index);
    void VS_MouseUp();
    void thumb_MouseDown(float x, float y);
    void GSV_MouseMove(int index, int button, float x);
    void VSV_MouseMove(int index, int button, float y);
    void GSV_MouseUp(int index, float x);
    void VSV_MouseUp(int index, float y);

    // Command words by slider (entry 0 unused; entries past the counts are stale).
    std::array<QString, skin::kMaxSliders + 1> gsCmd, vsCmd;
    // Where the last press on a thumb fell, in its own twips.
    float pressX = 0, pressY = 0;
    // A thumb is being dragged: from a press on a thumb until the next release anywhere.
    bool thumbDrag = false;

  private:
    void showSeekTime();

    tk::ControlArray<tk::PictureBox>& GS;
    tk::ControlArray<tk::PictureBox>& GSV;
    tk::ControlArray<tk::PictureBox>& VS;
    tk::ControlArray<tk::PictureBox>& VSV;
    const int& nGS;
    const int& nVS;
    tk::ControlArray<tk::ListBox>& List;
    tk::TextBox& Txt;
    std::unique_ptr<platform::FlashControl>& flash_;
    Decimal& volume_;
    platform::AudioOutput& audio_;
    platform::Controller*& controller_;
    Window& window_;
};
