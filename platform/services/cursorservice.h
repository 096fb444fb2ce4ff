#pragma once

#include <QPoint>

namespace platform {

// The pointer: its global position in screen pixels, and the show counter of the Windows
// toolkit: ShowCursor(true) adds one, ShowCursor(false) takes one away, and the cursor is
// hidden (a blank cursor over the player's windows) while the counter is below 0.
class CursorService {
  public:
    virtual ~CursorService() = default;
    virtual QPoint pos() const = 0;
    // Returns the new counter.
    virtual int ShowCursor(bool show) = 0;
    virtual int counter() const = 0;
    bool hidden() const { return counter() < 0; }
};

}  // namespace platform
