#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/services/audiooutput.h"

namespace platform {

// The sound server's side of QtAudioOutput: Qt Multimedia's audio output, which brings the
// sound server's client and some twenty libraries of its own. It is built as a module of
// its own (kvadrik-audio.so) that the program loads when a movie first has sound, so a
// player that shows no sound never maps them. Made, used and destroyed on the output's
// thread only, which must run an event loop.
class AudioSink {
  public:
    // Detaches the source (its wake dropped) and stops the sound.
    virtual ~AudioSink() = default;
    // Plays `source` (null: nothing); its wake is kept to resume the sink after a rest.
    virtual void setSource(std::shared_ptr<SoundSource> source) = 0;
};

using AudioReport = std::function<void(const std::string& line)>;

// The module's one entry point, looked up by this name: a sink on the calling thread, its
// one-line problem reports going to `report` on that thread.
using MakeAudioSink = AudioSink* (*)(const AudioReport* report);
inline constexpr const char* kMakeAudioSink = "kvadrik_make_audio_sink";
inline constexpr const char* kAudioModuleFile = "kvadrik-audio.so";

}  // namespace platform
