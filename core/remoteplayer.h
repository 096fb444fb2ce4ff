#pragma once

#include "remote/mediaremote.h"

class FrmGL;
namespace platform {
class FlashControl;
}

// The running player as the desktop's media controls reach it: the skin window's playback
// operations, playlist and volume, and the controller window's start and shutdown.
class FrmGLRemote final : public MediaRemote::Player {
  public:
    explicit FrmGLRemote(FrmGL& gl) : gl_(gl) {}

    QString movie() override;
    bool payzed() const override;
    std::optional<bool> Playing() override;
    std::optional<int32_t> CurrentFrame() override;
    std::optional<int32_t> TotalFrames() override;
    std::optional<int32_t> PercentLoaded() override;
    int32_t fps() const override;
    int entries() const override;
    int current() const override;
    QString path(int entry) const override;
    QString name(int entry) const override;
    double volume() const override;

    void Pause() override;
    void Stopp() override;
    void nextt() override;
    void prevv() override;
    void playCurrent() override;
    void seekFrame(int32_t frame) override;
    QString addAndPlay(const QString& path) override;
    void vol(double v) override;
    void raise() override;
    void quit() override;

  private:
    platform::FlashControl* flash() const;
    bool hasPlaylist() const;

    FrmGL& gl_;
};
