#pragma once

namespace platform {
class Reports;
class TrayService;
}  // namespace platform
namespace tk {
class Form;
}

// The tray icon that stands for the player while it is minimised, in place of the taskbar
// entry of the controller window.
class TrayIcon {
  public:
    static constexpr int LeftPress = 513;  // WM_LBUTTONDOWN

    // `window` is the controller window; its icon is the tray icon's picture.
    TrayIcon(platform::TrayService& tray, platform::Reports& reports, tk::Form& window);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Puts the icon with the tip "kvadrik" and hides the controller window, which takes its
    // taskbar entry away. Without a tray, or when the icon cannot be shown, the window stays
    // minimised with its taskbar entry, and that is reported once.
    void AddIcon();
    // Removes the icon if it is shown.
    void DeleteIcon();
    // A mouse event over the icon, as its Windows message number: a left press removes the
    // icon and brings the controller window back in its normal state.
    void click(int message);
    bool shown() const;

  private:
    platform::TrayService& tray_;
    platform::Reports& reports_;
    tk::Form& window_;
    bool told_ = false;
};
