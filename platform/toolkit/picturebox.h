#pragma once

#include <QImage>

#include "platform/toolkit/boxpicture.h"
#include "platform/toolkit/control.h"

namespace tk {

// Docking of a picture box to an edge of its container (Align).
enum Align : int { AlignNone = 0, AlignTop = 1, AlignBottom = 2, AlignLeft = 3, AlignRight = 4 };

// A picture box: a picture drawn at its top-left corner over its BackColor, optionally sized
// to the picture (AutoSize), docked to an edge of its container (Align), and a container of
// other controls. Geometry in twips; pictures in pixels (1 pixel = 15 twips).
class PictureBox : public Control {
  public:
    PictureBox(Control* container, QString name, int index = -1);

    const BoxPicture& Picture() const { return picture_; }
    // With AutoSize on, the box takes the picture's size (a border adds to it) and runs
    // Resize if that changed the size.
    void setPicture(const BoxPicture& p);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    int Align() const { return align_; }
    // A docked box spans its container's client width (top, bottom) or height (left,
    // right) at that edge, and follows the container's resizes.
    void setAlign(int a);
    int BorderStyle() const { return border_; }  // 0 none, 1 fixed single (2 px in all)
    void setBorderStyle(int b);
    bool AutoRedraw() const { return autoRedraw_; }
    void setAutoRedraw(bool v);
    // Client area (inside the border), twips.
    float ScaleWidth() const;
    float ScaleHeight() const;

    // The persistent image: the client area in pixels, BackColor with the picture drawn at
    // (0, 0). Rebuilt from the picture when the size, colour or picture change; what was
    // drawn into it stays until then. Refresh() shows what was drawn.
    QImage& image();
    void Refresh();
    // Clears the persistent image to BackColor and drops the picture's copy in it.
    void Cls();

    void copyFrom(const Control& other) override;

    // Places the docked picture boxes of a container: in stacking order (back first), each
    // takes its edge of the client area that the ones before it left.
    static void layoutDocked(Control& container);

  protected:
    void sizeChanged() override;
    void visibilityChanged() override;

  private:
    void fitToPicture();
    void rebuildImage();

    BoxPicture picture_;
    bool autoSize_ = false;
    int align_ = AlignNone;
    int border_ = 1;
    bool autoRedraw_ = false;
    QImage image_;
    bool imageDirty_ = true;
};

}  // namespace tk
