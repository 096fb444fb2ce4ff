#pragma once

#include "core/hotkeys.h"
#include "core/idletick.h"

class FrmGL;

// The controller window as the hotkeys and the idle tick see it: the other forms' operations
// and controls they use, reached through the program object.
class FrmGLTarget : public HotkeyTarget, public IdleTarget {
  public:
    explicit FrmGLTarget(FrmGL& gl) : gl_(gl) {}

    // HotkeyTarget
    QString keyCodeText(int n) const override;
    void closePlayer() override;
    void full() override;
    void Pause() override;
    void toggleOptions() override;
    void scrshot() override;
    void vispan() override;
    Decimal proz() const override;
    Decimal volume() const override;
    void vol(Decimal v) override;
    QString timeMessage() const override;
    void showMessage(const QString& text) override;
    std::optional<int32_t> PercentLoaded() override;
    std::optional<int32_t> TotalFrames() override;
    void GotoFrame(int32_t frame) override;
    void Play() override;
    bool paused() const override;

    // IdleTarget
    void TxtFunktion() override;
    QPoint cursorPos() override;
    void ShowCursor(bool show) override;
    void setSmlVisible(bool v) override;
    bool fullScreen() const override;
    QString cursorDelayText() const override;
    QString panelDelayText() const override;
    bool panelShown() const override;
    void messageTick() override;

  private:
    FrmGL& gl_;
};
