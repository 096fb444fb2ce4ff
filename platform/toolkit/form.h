#pragma once

#include <QImage>
#include <QMargins>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/toolkit/control.h"

namespace tk {

enum WindowState : int { StateNormal = 0, StateMinimized = 1, StateMaximized = 2 };
// BorderStyle codes of a form (the Windows toolkit's numbering).
enum FormBorder : int {
    BorderNone = 0,
    BorderFixedSingle = 1,
    BorderSizable = 2,
    BorderFixedDialog = 3,
    BorderFixedToolWindow = 4,
    BorderSizableToolWindow = 5,
};

// Edges of a window-system resize (Toolkit::systemDrag), as bits.
enum WindowEdge : int { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8 };

// A top-level window. Left/Top are its screen position and Width/Height its outer size, in
// twips; ScaleWidth/ScaleHeight are the client area (outer size less the frame).
//
// Resize runs when the outer size changes, when the window state changes and on the first
// Show, always before the operation that caused it returns. A form starts hidden.
class Form : public Control {
  public:
    explicit Form(QString name);
    ~Form() override;

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);

    int WindowState() const { return state_; }
    // Maximised covers the screen (Toolkit::screenSizePx) and keeps the normal rectangle,
    // which normal gives back. Minimised keeps the geometry. Runs Resize on a real change.
    void setWindowState(int s);

    void Show();
    void Hide();

    int BorderStyle() const { return border_; }
    void setBorderStyle(int b);
    bool ShowInTaskbar() const { return taskbar_; }
    void setShowInTaskbar(bool v);
    const QImage& Icon() const { return icon_; }
    void setIcon(const QImage& i);
    int opacity() const { return opacity_; }  // 0..255
    void setOpacity(int alpha);
    bool topmost() const { return topmost_; }
    // Stays-on-top flag; the front end applies it without moving or activating the window.
    void setTopmost(bool v);
    float ScaleWidth() const;
    float ScaleHeight() const;
    // Frame thickness in pixels (left, top, right, bottom) for the current BorderStyle; the
    // front end may report the window manager's real frame.
    QMargins frameMargins() const { return margins_; }
    void setFrameMargins(QMargins m);
    // The smallest size (twips) the window manager may give the window in its normal state;
    // a smaller one is answered with this size. The program's own changes are not limited.
    QSizeF MinSize() const { return minSize_; }
    void setMinSize(QSizeF s) { minSize_ = s; }

    // The persistent drawing image (AutoRedraw) and background picture.
    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool v) { autoRedraw_ = v; }
    QImage& image();  // the client area in pixels; grown to it when asked for
    void Refresh();   // shows what was drawn into image()

    // Asks the window system to move (edges 0) or resize the window under the press now
    // held (Toolkit::systemDrag); true when it took the drag.
    bool startSystemDrag(int edges);
    // The window system changed the window's outer size (twips): a window-system resize
    // or the window manager's own. SystemResize applies it when set; otherwise the form
    // takes the size as it is, where it stands. A size not taken goes back to the window.
    void systemResized(float width, float height);
    std::function<void(float width, float height)> SystemResize;

    // Runs Load once, the first time the form is loaded (also by Show).
    void Load();
    bool loaded() const { return loaded_; }
    // A close request (the window manager's close, or the program's own): runs QueryUnload
    // and then Unload; either may cancel by setting cancel to non-zero. When not cancelled
    // the form hides and counts as unloaded (Load runs again on the next Load or Show).
    // unloadMode: 0 closed by the user (window menu / close button), 1 by code.
    bool Unload(int unloadMode = 1);

    std::function<void()> LoadEvent;
    std::function<void(int& cancel, int unloadMode)> QueryUnload;
    std::function<void(int& cancel)> UnloadEvent;
    // KeyPreview: the form's KeyDown runs before the focused control's.
    bool KeyPreview = false;
    // Files dragged from another program onto the form, as local paths in the order given.
    // OLEDragOver runs when they come over the form and sets `accept` to whether a drop would
    // take any of them (the pointer shows a refusal when not); OLEDragDrop runs on the drop
    // of files that were accepted. A form without OLEDragOver takes no drops.
    std::function<void(const QStringList& files, bool& accept)> OLEDragOver;
    std::function<void(const QStringList& files)> OLEDragDrop;

    // Looks up a live control of this form by name and index (−1 outside an array).
    Control* findControl(const QString& name, int index = -1) const;

    void copyFrom(const Control& other) override;

  protected:
    void sizeChanged() override;

  private:
    QString caption_;
    int state_ = StateNormal;
    QRectF normalRect_;  // twips, kept while maximised
    int border_ = BorderSizable;
    bool taskbar_ = true;
    QImage icon_;
    int opacity_ = 255;
    bool topmost_ = false;
    QMargins margins_;
    QSizeF minSize_;
    bool autoRedraw_ = false;
    QImage image_;
    bool loaded_ = false;
    bool shownOnce_ = false;
};

}  // namespace tk
