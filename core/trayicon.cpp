#include "core/trayicon.h"

#include <QString>

#include "platform/services/reports.h"
#include "platform/services/trayservice.h"
#include "platform/toolkit/form.h"

TrayIcon::TrayIcon(platform::TrayService& tray, platform::Reports& reports, tk::Form& window)
    : tray_(tray), reports_(reports), window_(window) {
    tray_.activated = [this](int message) { click(message); };
}

TrayIcon::~TrayIcon() {
    tray_.activated = {};
    DeleteIcon();
}

void TrayIcon::AddIcon() {
    const bool put = tray_.available() && tray_.show(window_.Icon(), QStringLiteral("kvadrik"));
    if (!put) {
        if (!told_)
            reports_.report(
                QStringLiteral("tray"),
                QStringLiteral("the desktop has no tray; the player stays in the taskbar"));
        told_ = true;
        return;
    }
    window_.Hide();
}

void TrayIcon::DeleteIcon() {
    if (tray_.shown()) tray_.hide();
}

void TrayIcon::click(int message) {
    if (message == LeftPress) {
        DeleteIcon();
        window_.setWindowState(tk::StateNormal);
        window_.Show();
    }
    window_.setEnabled(false);
    window_.setEnabled(true);
    if (window_.Visible()) window_.SetFocus();
}

bool TrayIcon::shown() const {
    return tray_.shown();
}
