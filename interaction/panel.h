#pragma once

#include <QSizeF>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picturebox.h"

// The control panel of the skin window (the picture PanL under the video pane), the click
// target Sml over the movie, the focus given back by captions and text fields, and the
// stays-on-top command.
class ControlPanel {
  public:
    // The controls, owned by the skin window; plhide tells whether the pane covers the
    // playlist column.
    struct Controls {
        tk::Form& window;
        tk::ControlArray<tk::PictureBox>& Pict;
        tk::PictureBox& VEKR;
        tk::PictureBox& PanL;
        const bool& plhide;
    };
    // What the panel asks of the rest of the window.
    class Window {
      public:
        virtual void Pause() = 0;            // pause or resume the movie
        virtual void focusController() = 0;  // the keyboard focus back to the controller window
        virtual QSizeF screenTwips() const = 0;

      protected:
        ~Window() = default;
    };

    ControlPanel(Controls c, Window& window);

    void vispan();  // shows or hides the panel
    // The click target over the movie: a right press toggles the panel, another pauses.
    void Sml_MouseDown(int button);
    // A release on the movie, a caption or a text field gives the focus back.
    void giveFocusBack() { window_.focusController(); }
    // Toggles topmost and applies it to `window` without moving, resizing or activating it.
    void ontop(tk::Form& window);

    bool topmost = false;  // the window is to stay above others; not saved

  private:
    void vispanWindowed();
    void vispanFull();

    tk::Form& form_;
    tk::ControlArray<tk::PictureBox>& Pict;
    tk::PictureBox& VEKR;
    tk::PictureBox& PanL;
    const bool& plhide;
    Window& window_;
};
