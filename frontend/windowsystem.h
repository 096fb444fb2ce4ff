#pragma once

class QWidget;

namespace platform {
class Reports;
}

namespace frontend {

// What the window system lets the program do with its windows. An X11 desktop lets the
// program place its windows and keep one above the others. A Wayland compositor keeps
// window positions to itself: frame drags go to it as move and resize requests, full screen
// is asked of it, and a window cannot be kept on top.
class WindowSystem {
  public:
    // `reports` hears, once each, of what the window system cannot do; null: nothing is said.
    // `placesWindows`: what platformPlacesWindows() says, unless a test says otherwise.
    explicit WindowSystem(platform::Reports* reports = nullptr,
                          bool placesWindows = platformPlacesWindows());

    // The program can put its windows at positions of its own (false on Wayland).
    static bool platformPlacesWindows();
    // A window was asked to stay above the others: said once where that cannot be done.
    void stayOnTopAsked();
    // Asks the window system to move (edges 0) or resize (tk::WindowEdge bits) the
    // top-level widget `w` under the press held now. False where the program places its
    // windows itself (its own drag follows the pointer exactly there) or where the window
    // system refused.
    bool startDrag(QWidget& w, int edges) const;

  private:
    platform::Reports* reports_;
    bool places_;
    bool toldOnTop_ = false;
};

}  // namespace frontend
