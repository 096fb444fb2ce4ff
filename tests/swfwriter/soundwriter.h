#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/swfwriter/swfwriter.h"

// Sound and video tags for test movies, and the encoders that make their data: PCM by hand,
// the compressed formats through FFmpeg's encoders (so tests carry signals they know).
namespace swftest {

// DefineSound's and SoundStreamHead's format fields: codec number, rate bits (0: 5.5 kHz,
// 1: 11 kHz, 2: 22 kHz, 3: 44 kHz), 16-bit, stereo.
struct SoundFields {
    int codec = 3;
    int rateBits = 3;
    bool is16 = true;
    bool stereo = false;
};

void defineSound(TagList& t, uint16_t id, const SoundFields& f, uint32_t sampleCount,
                 const Bytes& data);

// SOUNDINFO fields; unset ones are left out of the flags.
struct SoundInfoFields {
    bool stop = false, noMultiple = false;
    std::optional<uint32_t> inPoint, outPoint;
    std::optional<uint16_t> loops;
    struct Point {
        uint32_t pos44;
        uint16_t left, right;
    };
    std::vector<Point> envelope;
};
void startSound(TagList& t, uint16_t id, const SoundInfoFields& info = {});
void startSound2(TagList& t, const std::string& className, const SoundInfoFields& info = {});

// SoundStreamHead (or SoundStreamHead2) and one SoundStreamBlock; an MP3 block's data
// starts with its sample count and seek samples, which mp3Block writes.
void soundStreamHead(TagList& t, const SoundFields& f, uint16_t samplesPerFrame, bool head2 = false,
                     int16_t latencySeek = 0);
void soundStreamBlock(TagList& t, const Bytes& data);
Bytes mp3Block(uint16_t sampleCount, int16_t seek, const Bytes& frames);

// Signals: `seconds` of a sine of `hz` at peak `amplitude` (0..32767), as 16-bit samples at
// `rate`, one channel.
std::vector<int16_t> sine(double hz, int amplitude, int rate, double seconds);

// Little-endian 16-bit or unsigned 8-bit PCM bytes of interleaved samples.
Bytes pcm16(const std::vector<int16_t>& samples);
Bytes pcm8(const std::vector<int16_t>& samples);

// FFmpeg's encoders: "adpcm_swf", "libmp3lame", "nellymoser", "libspeex". `samples` are
// interleaved for `channels`. MP3 gives its frames back one by one in `frames` when asked
// (stream blocks are cut at frame boundaries), and `delay` the samples the decoded sound
// lies behind (the encoder's padding). Empty when the encoder is missing.
Bytes encode(const std::string& encoder, const std::vector<int16_t>& samples, int rate,
             int channels, std::vector<Bytes>* packets = nullptr, int* delay = nullptr);

}  // namespace swftest
