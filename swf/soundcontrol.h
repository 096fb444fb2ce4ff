#pragma once

#include <cstdint>
#include <functional>

#include "swf/sound.h"
#include "swf/soundtransform.h"

namespace swf {

// The engine's sound as scripts reach it (the ActionScript Sound class): start and stop a
// sound the movie defines (DefineSound; an exported sound is started by the id its export
// names), the volume and pan of the movie's whole sound, and a call when a started copy has
// played to its end. The player owns the one implementation (swf/moviesound.h) and hands it
// out with Player::sound(). Everything here runs on the UI thread.
class SoundControl {
  public:
    virtual ~SoundControl() = default;

    // Starts sound `soundId` with `info` (in and out points, loops, envelope, no-multiple;
    // info.stop stops it instead). Returns the playing copy's handle (> 0), or 0 when
    // nothing started (no such sound, no-multiple while one plays, nothing to play).
    virtual int startSound(uint16_t soundId, const SoundInfo& info = {}) = 0;
    virtual void stopSound(uint16_t soundId) = 0;  // every playing copy
    virtual void stopAllSounds() = 0;              // streams included
    virtual bool soundPlaying(uint16_t soundId) const = 0;

    // Volume in percent (100: as recorded, 0: silent, up to 200) and pan from -100 (left
    // only) to 100 (right only); both apply to all the movie's sound, as does the whole
    // transform they are part of.
    virtual void setVolume(int percent) = 0;
    virtual void setPan(int pan) = 0;
    virtual int volume() const = 0;
    virtual int pan() const = 0;
    virtual void setTransform(const SoundTransform& t) = 0;
    virtual const SoundTransform& transform() const = 0;

    // Called with the handle and sound of each copy started by startSound or a StartSound tag
    // that played to its end (not one that was stopped), during the player's tick. The
    // movie's own scripts hear of their sounds' ends apart from this.
    using Completion = std::function<void(int handle, uint16_t soundId)>;
    virtual void setCompletion(Completion callback) = 0;
};

}  // namespace swf
