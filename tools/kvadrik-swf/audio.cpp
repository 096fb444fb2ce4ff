#include "tools/kvadrik-swf/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "swf/movie.h"
#include "swf/player.h"
#include "swf/soundrender.h"
#include "swf/sprite.h"
#include "swf/streamsound.h"
#include "swf/video.h"
#include "tools/kvadrik-swf/commands.h"

namespace swftool {
namespace {

std::string seconds(int64_t frames44) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", double(frames44) / swf::Mixer::kRate);
    return buf;
}

void printStream(const std::string& owner, const swf::StreamSound& s) {
    std::printf("stream %s: %s, %d blocks, %s\n", owner.c_str(),
                swf::describe(s.head().format).c_str(), s.blocks(), seconds(s.length()).c_str());
}

void le(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

void wavHeader(std::ofstream& out, uint32_t dataBytes) {
    out.write("RIFF", 4);
    le(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    le(out, 16, 4);
    le(out, 1, 2);  // PCM
    le(out, 2, 2);
    le(out, swf::Mixer::kRate, 4);
    le(out, swf::Mixer::kRate * 4, 4);
    le(out, 4, 2);
    le(out, 16, 2);
    out.write("data", 4);
    le(out, dataBytes, 4);
}

// The name scripts attach a sound by, as it can be shown in a terminal.
std::string exportSuffix(const swf::Movie& movie, uint16_t id) {
    std::string name = movie.exportName(id).substr(0, 80);
    if (name.empty()) return {};
    for (char& ch : name)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ch = '?';
    return ", exported as \"" + name + "\"";
}

}  // namespace

void printMediaInfo(const swf::Movie& movie) {
    for (const auto& c : movie.dictionary().all()) {
        if (auto s = std::dynamic_pointer_cast<const swf::SoundCharacter>(c))
            std::printf("sound %d: %s, %u samples, %s%s\n", s->id(),
                        swf::describe(s->format()).c_str(), s->sampleCount(),
                        seconds(s->pcm()->frames()).c_str(), exportSuffix(movie, s->id()).c_str());
    }
    if (auto s = movie.root()->stream(); s && s->blocks() > 0) printStream("root", *s);
    for (const auto& c : movie.dictionary().all()) {
        if (auto v = std::dynamic_pointer_cast<const swf::VideoCharacter>(c)) {
            const char* codec = swf::videoCodecName(v->codec());
            std::printf("video %d: %s %dx%d, %d of %d frames\n", v->id(),
                        codec ? codec : ("codec " + std::to_string(v->codec())).c_str(), v->width(),
                        v->height(), v->framesLoaded(), v->declaredFrames());
        }
    }
    for (const auto& c : movie.dictionary().all()) {
        if (auto sprite = std::dynamic_pointer_cast<const swf::Sprite>(c))
            if (auto s = sprite->timeline()->stream(); s && s->blocks() > 0)
                printStream("sprite " + std::to_string(sprite->id()), *s);
    }
}

int audio(const Options& o) {
    if (o.output.empty()) {
        std::fprintf(stderr, "kvadrik-swf: audio needs -o OUT.wav\n");
        return 2;
    }
    swf::ManualClock clock;
    swf::Player player(&clock);
    player.setMovie(o.file);
    player.waitUntilLoaded(600000);
    if (!player.movieData() || !player.movieData()->headerReady() || player.totalFrames() == 0) {
        std::fprintf(stderr, "kvadrik-swf: %s: no frame to play\n", o.file.c_str());
        return 1;
    }
    // By default as long as the movie's frames take once through, at least a second.
    const double length = o.seconds > 0
                              ? o.seconds
                              : std::clamp(player.totalFrames() / player.frameRate(), 1.0, 3600.0);
    std::ofstream out(o.output, std::ios::binary | std::ios::trunc);
    const uint32_t frames = static_cast<uint32_t>(std::lround(length * swf::Mixer::kRate));
    wavHeader(out, frames * 4);
    swf::renderSound(player, clock, length, [&out](const int16_t* s, int n) {
        for (int i = 0; i < n * 2; ++i) le(out, static_cast<uint16_t>(s[i]), 2);
    });
    out.flush();
    if (!out) {
        std::fprintf(stderr, "kvadrik-swf: cannot write %s\n", o.output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace swftool
