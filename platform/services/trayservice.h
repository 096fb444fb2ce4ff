#pragma once

#include <QImage>
#include <QString>
#include <functional>

namespace platform {

// The tray icon. Mouse events over a shown icon are reported with the Windows message
// number of the event: 513 left press, 516 right press, 515 left double click.
class TrayService {
  public:
    static constexpr int LeftPress = 513;
    static constexpr int LeftDoubleClick = 515;
    static constexpr int RightPress = 516;

    virtual ~TrayService() = default;
    // Whether the desktop has a tray to show an icon in.
    virtual bool available() const = 0;
    // Puts the icon with its tip; false when it could not be shown.
    virtual bool show(const QImage& icon, const QString& tip) = 0;
    virtual void hide() = 0;
    virtual bool shown() const = 0;

    std::function<void(int message)> activated;
};

}  // namespace platform
