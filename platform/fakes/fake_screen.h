#pragma once

#include <QPainter>

#include "platform/services/screenservice.h"

namespace platform {

// A screen of a set size whose content is a test's picture (black by default).
class FakeScreen : public ScreenService {
  public:
    explicit FakeScreen(QSize s = {1024, 768}) : size_(s) {}
    QSize size() const override { return size_; }
    QImage grab(const QRect& r) const override {
        if (!readable) return {};
        QImage out(r.size(), QImage::Format_RGB32);
        out.fill(Qt::black);
        if (!content.isNull()) {
            QPainter p(&out);
            p.drawImage(-r.topLeft(), content);
        }
        return out;
    }

    void setSize(QSize s) { size_ = s; }
    QImage content;  // the screen from (0, 0)
    bool readable = true;

  private:
    QSize size_;
};

}  // namespace platform
