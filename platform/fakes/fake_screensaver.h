#pragma once

#include "platform/services/screensaver.h"

namespace platform {

class FakeScreenSaver : public ScreenSaver {
  public:
    void inhibit() override {
        ++inhibits;
        on_ = true;
    }
    void release() override {
        ++releases;
        on_ = false;
    }
    bool inhibited() const override { return on_; }
    int inhibits = 0;
    int releases = 0;

  private:
    bool on_ = false;
};

}  // namespace platform
