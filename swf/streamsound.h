#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <span>
#include <vector>

#include "swf/sound.h"

namespace swf {

// The decoded stream sound of one timeline (SoundStreamHead and its SoundStreamBlocks), as
// one continuous track of 44.1 kHz stereo. The loader appends block by block while the mixer
// reads, so it is locked; samples once appended never change.
class StreamSound {
  public:
    explicit StreamSound(StreamHead head) : head_(head) {}

    const StreamHead& head() const { return head_; }

    // Frame `frame` (0-based) begins at `start` (44.1 kHz frames into the track) and brings
    // `stereo` samples. Frames are appended in order.
    void appendBlock(int frame, int64_t start, std::span<const int16_t> stereo);
    // Samples that belong after the last block (decoder and resampler tails).
    void appendTail(std::span<const int16_t> stereo);

    // Copies up to `frames` stereo frames from `pos`; returns how many were there.
    int read(int64_t pos, int frames, int16_t* out) const;
    int64_t length() const;  // 44.1 kHz frames appended so far
    int blocks() const;
    bool hasBlock(int frame) const;
    // Where the sound of `frame` begins: that frame's block, or the next block after it;
    // -1 when no block follows.
    int64_t frameStart(int frame) const;
    // The frame whose sound plays at `pos`: the last frame with a block beginning at or
    // before it; -1 before the first.
    int frameAt(int64_t pos) const;

  private:
    StreamHead head_;
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
    std::map<int, int64_t> starts_;  // frame -> start
};

}  // namespace swf
