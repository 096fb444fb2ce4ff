#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

#include "swf/character.h"
#include "swf/diagnostics.h"
#include "swf/sound.h"
#include "swf/streamsound.h"
#include "swf/timelinedef.h"

namespace swf {

class SoundDecoder;

// Tag codes of sound.
namespace soundtag {
enum : int {
    DefineSound = 14,
    StartSound = 15,
    SoundStreamHead = 18,
    SoundStreamBlock = 19,
    SoundStreamHead2 = 45,
    StartSound2 = 89,
};
}

// Decoded sound a movie may hold in all (event sounds and streams), in 44.1 kHz stereo
// frames: 256 MiB of samples, about 25 minutes. Shared by the parsers of one movie.
struct SoundBudget {
    explicit SoundBudget(int64_t frames) : left(frames) {}
    std::atomic<int64_t> left;
};

// DefineSound, decoded at once. Problems are reported under kinds of their own.
ParseResult parseSoundTag(std::span<const uint8_t> body, SoundBudget& budget, Diagnostics& diag);

// The stream sound of one timeline as the parser reads it: the head makes the track, each
// block is decoded onto its end at the frame being read.
class StreamBuilder {
  public:
    StreamBuilder(Diagnostics& diag, SoundBudget& budget);
    ~StreamBuilder();

    // True when `code` is a sound tag of a timeline (the stream tags and StartSound, which
    // goes into `frame`); it has then been dealt with.
    bool handle(int code, std::span<const uint8_t> body, FrameDef& frame, TimelineDef& timeline);
    // The timeline has ended: the decoder's last samples go onto the track.
    void finish();

  private:
    void head(std::span<const uint8_t> body, TimelineDef& timeline);
    void block(std::span<const uint8_t> body, int frame);

    Diagnostics& diag_;
    SoundBudget& budget_;
    std::shared_ptr<StreamSound> stream_;
    std::unique_ptr<SoundDecoder> decoder_;
    int64_t mp3Before_ = 0;  // MP3: source samples of the blocks read so far
};

}  // namespace swf
