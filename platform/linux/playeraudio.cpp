#include "platform/linux/playeraudio.h"

namespace platform {

void PlayerAudio::setLevel(AudioLevel l) {
    ++sets;
    level_ = l;
    if (changed) changed(l);
}

}  // namespace platform
