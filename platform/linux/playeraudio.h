#pragma once

#include <functional>

#include "platform/services/audiooutput.h"

namespace platform {

// The player's own output level, kept by the player itself (full at start-up); an optional
// listener hears every change. Used in the program and in tests alike.
class PlayerAudio : public AudioOutput {
  public:
    explicit PlayerAudio(AudioLevel start = {}) : level_(start) {}
    AudioLevel level() const override { return level_; }
    void setLevel(AudioLevel l) override;

    std::function<void(AudioLevel)> changed;
    int sets = 0;  // number of setLevel calls

  private:
    AudioLevel level_;
};

}  // namespace platform
