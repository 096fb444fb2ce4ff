#pragma once

#include <memory>

#include "platform/services/trayservice.h"

class QSystemTrayIcon;

namespace frontend {

// The tray icon through QSystemTrayIcon. A click is reported as a left press (the Qt tray
// does not report presses and releases apart), a context click as a right press, a double
// click as a left double click.
class QtTray : public platform::TrayService {
  public:
    QtTray();
    ~QtTray() override;

    bool available() const override;
    bool show(const QImage& icon, const QString& tip) override;
    void hide() override;
    bool shown() const override;

  private:
    QSystemTrayIcon& trayIcon();
    std::unique_ptr<QSystemTrayIcon> icon_;
};

}  // namespace frontend
