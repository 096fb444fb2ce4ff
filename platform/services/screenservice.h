#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

namespace platform {

// The screen: its size and a grab of what it shows, in pixels.
class ScreenService {
  public:
    virtual ~ScreenService() = default;
    virtual QSize size() const = 0;
    // What the screen shows in r (screen pixels); parts outside the screen are black. The
    // image has r's size. A null image when the screen cannot be read (a Wayland desktop).
    virtual QImage grab(const QRect& r) const = 0;
};

}  // namespace platform
