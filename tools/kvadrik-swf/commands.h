#pragma once

#include <string>
#include <vector>

// The subcommands of kvadrik-swf. Each returns the process exit code; results go to
// standard output, problems to standard error.
namespace swftool {

struct Options {
    std::string file;
    int frame = 0;
    int width = 0, height = 0;  // 0: the movie's own size
    std::string output;
    int steps = -1;      // render: frame steps played from the start; -1: go to --frame
    bool trace = false;  // trace() output of the movie's scripts to standard error
    double seconds = -1;  // audio: how long; below 0: the movie's own length
};

// Parses "FILE [--frame N | --steps N] [--size WxH] [--trace] [--seconds N] [-o OUT]"; false
// with *error set on bad arguments.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string* error);

int info(const Options& o);
int render(const Options& o);
int bench(const Options& o);
// The movie's mixed sound from frame 0 at full level, as 16-bit 44.1 kHz stereo WAV.
int audio(const Options& o);

}  // namespace swftool
