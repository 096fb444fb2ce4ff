#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/swfwriter/swfwriter.h"

// Video tags for test movies, with FFmpeg's encoders for their frames.
namespace swftest {

// DefineVideoStream: codec 2 Sorenson H.263, 3 screen video, 4 VP6, 5 VP6 with alpha,
// 6 screen video 2.
void defineVideoStream(TagList& t, uint16_t id, uint16_t frames, uint16_t width, uint16_t height,
                       uint8_t codec, bool smoothing = false, uint8_t deblocking = 0);
void videoFrame(TagList& t, uint16_t streamId, uint16_t frame, const Bytes& data);

// Encodes pictures of 0xRRGGBB pixels (`width` x `height` each) with "flv", "flashsv" or
// "flashsv2", one packet a picture; a key frame every `gop` pictures. Empty when the
// encoder is missing.
std::vector<Bytes> encodeVideo(const std::string& encoder, int width, int height,
                               const std::vector<std::vector<uint32_t>>& pictures, int gop = 12);

}  // namespace swftest
