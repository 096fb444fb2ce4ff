#pragma once

#include "platform/services/cursorservice.h"

namespace platform {

// The real pointer (QCursor::pos); a hidden cursor is an application-wide blank override
// cursor, so it covers every window of the player and nothing else.
class QtCursor : public CursorService {
  public:
    ~QtCursor() override;
    QPoint pos() const override;
    int ShowCursor(bool show) override;
    int counter() const override { return counter_; }

  private:
    int counter_ = 0;
    bool blank_ = false;
};

}  // namespace platform
