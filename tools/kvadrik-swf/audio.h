#pragma once

namespace swf {
class Movie;
}

namespace swftool {

// The sound and video lines of info: each event sound and each timeline's stream (one with
// blocks) with its format and length, and each video stream.
void printMediaInfo(const swf::Movie& movie);

}  // namespace swftool
