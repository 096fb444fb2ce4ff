#pragma once

#include "platform/services/screenservice.h"

namespace platform {

// The primary screen through QScreen.
class QtScreen : public ScreenService {
  public:
    QSize size() const override;
    QImage grab(const QRect& r) const override;
};

}  // namespace platform
