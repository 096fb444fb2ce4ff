#pragma once

#include <QThread>
#include <functional>
#include <memory>
#include <string>

#include "platform/linux/playeraudio.h"

namespace platform {

class SinkWorker;

// The player's level as PlayerAudio keeps it, and the desktop's sound server through Qt
// Multimedia's audio output (PulseAudio or PipeWire). The output runs on a thread of its
// own and pulls the source there, so sound never waits on the UI thread nor the UI on it.
// With no device or no server the source is never attached (movies play silently, paced
// by the clock) and one line says so on standard error. Once the source has had nothing to
// play for a second the output rests, pulling nothing and detached, until the source wakes
// it: an idle player costs the sound server nothing.
class QtAudioOutput : public PlayerAudio {
  public:
    // `report` receives the one-line problem reports, on the output's thread (default:
    // standard error).
    using Report = std::function<void(const std::string& line)>;
    explicit QtAudioOutput(Report report = {});
    ~QtAudioOutput() override;
    void setSource(const std::shared_ptr<SoundSource>& source) override;

  private:
    QThread thread_;
    SinkWorker* worker_ = nullptr;  // lives on thread_
};

}  // namespace platform
