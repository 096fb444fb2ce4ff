#pragma once

#include "platform/services/trayservice.h"

namespace platform {

// A tray a test can make present or absent, and click on (press()).
class FakeTray : public TrayService {
  public:
    bool available() const override { return present; }
    bool show(const QImage&, const QString& t) override {
        ++shows;
        tip = t;
        shown_ = present;
        return shown_;
    }
    void hide() override { shown_ = false; }
    bool shown() const override { return shown_; }
    void press(int message) {
        if (shown_ && activated) activated(message);
    }

    bool present = true;
    int shows = 0;
    QString tip;

  private:
    bool shown_ = false;
};

}  // namespace platform
