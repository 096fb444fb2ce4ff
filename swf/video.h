#pragma once

#include <QImage>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "swf/character.h"

namespace swf {

class Diagnostics;

// Codecs of DefineVideoStream, by their number in the file.
enum class VideoCodec : uint8_t {
    SorensonH263 = 2,
    ScreenVideo = 3,
    Vp6 = 4,
    Vp6Alpha = 5,
    ScreenVideo2 = 6,
};
const char* videoCodecName(int number);  // null for numbers that name no codec

// DefineVideoStream with the VideoFrame tags that follow it. The loader adds frames while the
// render thread draws; a placed video shows the frame its placement's ratio names, decoded
// on demand through FFmpeg from the nearest key frame before it, at the stream's declared
// size in twips, smoothed when the stream asks for it.
class VideoCharacter : public Character {
  public:
    // Sides beyond this are not decoded.
    static constexpr int kMaxSide = 4096;

    VideoCharacter(uint16_t id, int codec, int width, int height, int frames, bool smoothing,
                   int deblocking, std::shared_ptr<Diagnostics> diag);
    ~VideoCharacter() override;

    void addFrame(int number, std::span<const uint8_t> data);
    int codec() const { return codec_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int declaredFrames() const { return declared_; }
    int framesLoaded() const;

    // The picture of frame `number` (or of the last frame before it that is there); null when
    // none can be decoded.
    QImage frame(int number) const;
    void draw(QPainter& p, const ColorTransform& cx, uint16_t ratio,
              const DrawOptions& opt) const override;
    Rect bounds() const override { return {0, width_ * 20, 0, height_ * 20}; }

  private:
    struct Decoder;
    QImage decodeTo(int number) const;

    int codec_, width_, height_, declared_;
    bool smoothing_;
    int deblocking_;
    std::shared_ptr<Diagnostics> diag_;
    mutable std::mutex mutex_;
    std::map<int, std::vector<uint8_t>> frames_;
    mutable std::unique_ptr<Decoder> decoder_;
    mutable bool unplayable_ = false;  // FFmpeg could not be loaded; said once
};

// DefineVideoStream: the character, or an error text.
ParseResult parseVideoStream(std::span<const uint8_t> body, std::shared_ptr<Diagnostics> diag);
// VideoFrame: adds the frame to its stream in `dict`; false with *error when there is none.
class Dictionary;
bool applyVideoFrame(std::span<const uint8_t> body, const Dictionary& dict, std::string* error);

}  // namespace swf
