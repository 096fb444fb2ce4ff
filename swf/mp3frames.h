#pragma once

#include <cstdint>
#include <span>

namespace swf {

// The samples (per channel) that the whole MP3 frames in `data` decode to, read from their
// headers alone: where each stream block's sound begins in the decoded track. Bytes that
// are no frame header are stepped over one by one.
int64_t mp3Samples(std::span<const uint8_t> data);

}  // namespace swf
