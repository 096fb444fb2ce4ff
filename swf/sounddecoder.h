#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "swf/sound.h"

namespace swf {

// Turns coded sound of one format into 44.1 kHz 16-bit stereo, through FFmpeg's decoders and
// resampler (the PCM formats are read directly, Speex by the Speex library). One decoder serves one
// sound or one stream: decoder state carries over from one feed to the next, as MP3 streams need.
class SoundDecoder {
  public:
    // `maxFrames` bounds the output of this decoder in all (44.1 kHz frames); beyond it the
    // rest is dropped and limited() holds.
    SoundDecoder(const SoundFormat& format, int64_t maxFrames);
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // Decodes `data` (a whole event sound, or one stream block's sound data) and appends the
    // samples to `out`. False with *error set when the data is not readable; what could be
    // read is appended all the same.
    bool decode(std::span<const uint8_t> data, std::vector<int16_t>& out, std::string* error);
    // The decoder's and resampler's held-back samples, at the end of the sound.
    void flush(std::vector<int16_t>& out);
    bool limited() const { return limited_; }
    // Source samples (at the source rate, per channel) decoded so far.
    int64_t sourceFrames() const { return sourceFrames_; }

  private:
    struct Av;
    bool decodePcm(std::span<const uint8_t> data, std::vector<int16_t>& out);
    bool decodeSpeex(std::span<const uint8_t> data, std::vector<int16_t>& out, std::string* error);
    bool sendPacket(std::span<const uint8_t> packet, std::vector<int16_t>& out, std::string* error);
    bool receive(std::vector<int16_t>& out, std::string* error);
    void resample(const uint8_t* const* planes, int frames, int channels, int format,
                  std::vector<int16_t>& out);
    void append(std::vector<int16_t>& out, const int16_t* stereo, int frames);

    SoundFormat format_;
    int64_t maxFrames_;
    int64_t produced_ = 0;
    int64_t sourceFrames_ = 0;
    bool limited_ = false;
    std::unique_ptr<Av> av_;
};

// Decodes a whole event sound. Errors as for SoundDecoder::decode; *limited is set when the
// sound was longer than `maxFrames`.
std::shared_ptr<Pcm> decodeSound(const SoundFormat& format, std::span<const uint8_t> data,
                                 int64_t maxFrames, std::string* error, bool* limited);

}  // namespace swf
