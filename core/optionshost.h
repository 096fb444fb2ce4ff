#pragma once

#include "settings/optionshost.h"

class FrmGL;

// The controller window as the options dialog sees it.
class FrmGLOptionsHost : public OptionsHost {
  public:
    explicit FrmGLOptionsHost(FrmGL& gl) : gl_(gl) {}

    void sopt() override;
    void lopt() override;
    void focusController() override;
    void loadSkin(const QString& path) override;
    void SetAlpha(int alpha) override;
    void setMessageColor(uint32_t bgr) override;
    tk::Control* movie() override;
    QSizeF paneSize() const override;
    void setQuality(const QString& quality) override;
    void browseSkinsFolder() override;

  private:
    FrmGL& gl_;
};
