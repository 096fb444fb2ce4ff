#pragma once

#include <vector>

#include "platform/services/cursorservice.h"

namespace platform {

// A pointer a test moves by hand; records the ShowCursor calls.
class FakeCursor : public CursorService {
  public:
    QPoint pos() const override { return pos_; }
    int ShowCursor(bool show) override {
        calls.push_back(show);
        counter_ += show ? 1 : -1;
        return counter_;
    }
    int counter() const override { return counter_; }

    void setPos(QPoint p) { pos_ = p; }
    std::vector<bool> calls;

  private:
    QPoint pos_;
    int counter_ = 0;
};

}  // namespace platform
