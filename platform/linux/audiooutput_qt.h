#pragma once

#include <QThread>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/linux/playeraudio.h"

namespace platform {

class AudioSink;

// The player's level as PlayerAudio keeps it, and the desktop's sound server through Qt
// Multimedia's audio output (PulseAudio or PipeWire). Nothing of the output is made before
// a movie first has sound: then its thread starts and loads the sink's module (audiosink.h),
// which pulls the source on that thread, so sound never waits on the UI thread nor the UI on
// it. With no device, no server or no module the source is never attached (movies play
// silently, paced by the clock) and one line says so on standard error. Once the source has
// had nothing to play for a second the output rests, pulling nothing and detached, until the
// source wakes it: an idle player costs the sound server nothing.
class QtAudioOutput : public PlayerAudio {
  public:
    // `report` receives the one-line problem reports, on the output's thread (default:
    // standard error). `module` is the sink's file; empty: the one installed beside the
    // program (the build folder, or its library folder once installed).
    using Report = std::function<void(const std::string& line)>;
    explicit QtAudioOutput(Report report = {}, std::string module = {});
    ~QtAudioOutput() override;
    void setSource(const std::shared_ptr<SoundSource>& source) override;

    // Whether the output has been made (a movie has had sound).
    bool begun() const;

  private:
    void begin();
    void beginLocked();
    void makeSink(const std::shared_ptr<SoundSource>& source);

    Report report_;
    std::string module_;
    mutable std::mutex mutex_;  // source_ and begun_, set from the UI thread and any wake
    std::shared_ptr<SoundSource> source_;
    bool begun_ = false;
    QThread thread_;
    std::unique_ptr<QObject> anchor_;  // lives on thread_: the sink's calls are queued to it
    AudioSink* sink_ = nullptr;        // made, used and destroyed on thread_
};

}  // namespace platform
