#pragma once

#include <QSizeF>
#include <QString>
#include <cstdint>

namespace tk {
class Control;
}

// What the options dialog asks of the rest of the program. The controller window provides
// it (core/optionshost.cpp); tests give their own.
class OptionsHost {
  public:
    virtual ~OptionsHost() = default;
    virtual void sopt() = 0;  // write option.ini and pl.plw from the dialog
    virtual void lopt() = 0;  // read option.ini back into the dialog and apply it
    virtual void focusController() = 0;
    // Loads the skin file at once (the caller has set namesk to it), showing the skin window.
    virtual void loadSkin(const QString& path) = 0;
    // The skin window's opacity, 0 (invisible) to 255 (opaque).
    virtual void SetAlpha(int alpha) = 0;
    // The on-screen message's back and text colour, 0x00BBGGRR.
    virtual void setMessageColor(uint32_t bgr) = 0;
    // The movie control, for its size and place (null without one), and the video pane's
    // size, twips.
    virtual tk::Control* movie() = 0;
    virtual QSizeF paneSize() const = 0;
    // The movie's rendering quality: "High", "Medium" or "low".
    virtual void setQuality(const QString& quality) = 0;
    // The folder browser for the skins folder; its choice goes into SkinPatch.
    virtual void browseSkinsFolder() = 0;
};
