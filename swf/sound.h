#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "swf/character.h"

namespace swf {

// Coding formats of DefineSound and SoundStreamHead, by their number in the file.
enum class SoundCodec : uint8_t {
    PcmNative = 0,  // uncompressed, the authoring machine's byte order (little-endian in practice)
    Adpcm = 1,
    Mp3 = 2,
    PcmLittle = 3,
    Nelly16k = 4,
    Nelly8k = 5,
    Nelly = 6,
    Speex = 11,
};

// How a sound's samples are stored: codec, rate in Hz, sample size and channels.
struct SoundFormat {
    SoundCodec codec = SoundCodec::PcmLittle;
    int rate = 44100;  // 5512, 11025, 22050 or 44100 as the two rate bits say
    bool is16 = true;
    bool stereo = false;
};

// "MP3 22050 Hz 16-bit stereo"; unknown codec numbers as "codec N".
std::string describe(const SoundFormat& f);
// Codec number known to the engine (0 to 6 and 11).
bool knownCodec(int number);
// The rate of the two rate bits.
int rateOfBits(unsigned bits);

// Decoded sound: 44.1 kHz, 16-bit, stereo interleaved (left, right).
struct Pcm {
    static constexpr int kRate = 44100;
    std::vector<int16_t> samples;
    int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

// DefineSound: an event sound, decoded when the movie is loaded. It is a character so that
// scripts and StartSound find it by id; it draws nothing.
class SoundCharacter : public Character {
  public:
    SoundCharacter(uint16_t id, SoundFormat format, uint32_t sampleCount,
                   std::shared_ptr<const Pcm> pcm)
        : Character(id), format_(format), sampleCount_(sampleCount), pcm_(std::move(pcm)) {}

    const SoundFormat& format() const { return format_; }
    uint32_t sampleCount() const { return sampleCount_; }  // as declared, at the source rate
    // Never null; empty when the data could not be decoded.
    const std::shared_ptr<const Pcm>& pcm() const { return pcm_; }
    void draw(QPainter&, const ColorTransform&, uint16_t, const DrawOptions&) const override {}

  private:
    SoundFormat format_;
    uint32_t sampleCount_;
    std::shared_ptr<const Pcm> pcm_;
};

// One point of a sound's volume envelope: at `pos44` samples of 44.1 kHz after the start,
// the levels 0..32768 of the left and right channel.
struct EnvelopePoint {
    uint32_t pos44 = 0;
    uint16_t left = 32768, right = 32768;
};

// SOUNDINFO of StartSound, StartSound2 and button sounds.
struct SoundInfo {
    bool stop = false;        // stop the sound's playing copies instead of starting one
    bool noMultiple = false;  // do not start while a copy already plays
    std::optional<uint32_t> inPoint, outPoint;  // 44.1 kHz samples into the sound
    uint16_t loops = 1;                         // plays at least once
    std::vector<EnvelopePoint> envelope;
};

// StartSound (the sound by id) and StartSound2 (by class name, which only scripts resolve).
struct StartSound {
    uint16_t soundId = 0;
    std::string className;  // StartSound2 only
    SoundInfo info;
};

// SoundStreamHead and SoundStreamHead2: the format of the timeline's stream blocks.
struct StreamHead {
    SoundFormat format;
    uint16_t samplesPerFrame = 0;  // average, at the stream's rate
    int16_t latencySeek = 0;       // MP3: samples the decoder delays the sound by
};

bool parseSoundInfo(std::span<const uint8_t> body, size_t& pos, SoundInfo& out);
bool parseStartSound(int code, std::span<const uint8_t> body, StartSound& out, std::string* error);
bool parseStreamHead(std::span<const uint8_t> body, StreamHead& out, std::string* error);

// DefineSound's fields; the data is the coded sound (for MP3 after its seek samples).
struct SoundDefinition {
    uint16_t id = 0;
    SoundFormat format;
    uint32_t sampleCount = 0;
    int16_t seekSamples = 0;  // MP3 only
    std::span<const uint8_t> data;
};
bool parseDefineSound(std::span<const uint8_t> body, SoundDefinition& out, std::string* error);

}  // namespace swf
