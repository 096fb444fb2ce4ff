#pragma once

#include <QPoint>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tk {
class Form;
}
namespace platform {
class Reports;
}

// The window shape: the outline of rgn.dat read at each skin load, re-anchored to the
// window's size on every change of it. Points are pixels.
class WindowShape {
  public:
    WindowShape(tk::Form& window, platform::Reports& reports);

    // Forgets the outline of the last skin (the window itself keeps its region until told).
    void reset();
    // Reads rgn.dat of the skin file `skinPath` and gives the window its outline; a file that
    // cannot be read is reported and leaves the window rectangular.
    void setrgn(const QString& skinPath);
    // Points left of splitX (above splitY) keep their place, the others their distance to the
    // right (bottom) edge of the window, whose design size was designW x designH twips.
    void reanchorShape(float designW, float designH, int16_t splitX, int16_t splitY);

    // Points in pixels of the design size as read (rgnN + 1 of them, none without a shape), and
    // re-anchored to the current size; rgnN vertices (0: no shape); rgnH the region last given.
    // Only the points read are held: a fixed table of the most an outline may have took 64 KiB
    // of the skin window's memory for a skin of a few dozen points.
    std::vector<QPoint> rgnPts, rgnCur;
    int32_t rgnN = 0;
    std::optional<QRegion> rgnH;

  private:
    tk::Form& window_;
    platform::Reports& reports_;
};
