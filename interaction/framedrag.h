#pragma once

#include <cstdint>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/listbox.h"
#include "platform/toolkit/picturebox.h"

// Frame dragging: presses, drags, releases and double clicks on the skin window's frame
// pieces Pict(2..12), which move the window, resize it from its left, right and bottom edges
// and its corner, and move the divider between the video pane and the playlist column. All
// distances in twips; x and y of a handler in the piece's own twips.
class FrameDrag {
  public:
    // The controls it moves, owned by the skin window; skinW and skinH are the size the skin
    // gave it, the smallest a drag leaves.
    struct Controls {
        tk::Form& window;
        tk::ControlArray<tk::PictureBox>& Pict;
        tk::ControlArray<tk::ListBox>& List;
        tk::PictureBox& VEKR;
        tk::PictureBox& PanL;
        const float& skinW;
        const int16_t& skinH;
    };
    // What a frame piece asks of the rest of the window.
    class Window {
      public:
        virtual void clearHover() = 0;       // every button not pressed shows its normal picture
        virtual void focusController() = 0;  // the keyboard focus back to the controller window
        virtual void full() = 0;             // toggles full screen

      protected:
        ~Window() = default;
    };

    FrameDrag(Controls c, Window& window);

    // p is the piece's index (2..12).
    void Pict_MouseDown(int p, float x, float y);
    void Pict_MouseMove(int p, float x, float y);
    void Pict_MouseUp();
    void Pict_DblClick(int p);

    // Layout steps of a drag, d in twips. A shrinking step is cut to the room that is left,
    // so no width or height of the window, List(1) or the video pane goes below 0.
    void growRight(float d);
    void growDown(float d);
    void moveLeftEdge(float d);
    void moveDivider(float d);
    // Where the program cannot place its windows, a press that moves or resizes the window
    // hands the drag to the window system (true when it took it), and the sizes the window
    // system gives are followed as a drag's steps would (framedrag_system.cpp).
    bool handOverDrag(int p);
    void followSystemResize(float width, float height);

    // The zone of piece 3 (bottom-right corner) and of piece 2 (bottom edge) the last press
    // fell in; a press outside every zone clears it.
    enum class CornerZone { None, Corner, Bottom, Right };
    enum class BarZone { None, Bottom, Left };
    bool dragging = false;  // a frame drag runs: from a press to the next release
    CornerZone cornerZone = CornerZone::None;
    BarZone barZone = BarZone::None;
    // Where the last press on a piece fell, in its own twips.
    float pressX = 0, pressY = 0;

  private:
    void dragFrame(int p, float dx, float dy);
    void setFrameCursors(float x, float y);
    void restoreMinHeight();
    void restoreMinWidth();

    tk::Form& form_;
    tk::ControlArray<tk::PictureBox>& Pict;
    tk::ControlArray<tk::ListBox>& List;
    tk::PictureBox& VEKR;
    tk::PictureBox& PanL;
    const float& skinW;
    const int16_t& skinH;
    Window& window_;
};
