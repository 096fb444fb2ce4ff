#pragma once

namespace swf {
class Movie;
}

namespace swftool {

// The sound lines of info: each event sound and each timeline's stream (one with blocks),
// with its format and length.
void printSoundInfo(const swf::Movie& movie);

}  // namespace swftool
