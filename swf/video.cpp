#include "swf/video.h"

#include <QPainter>
#include <algorithm>

#include "swf/avlibs.h"
#include "swf/bitreader.h"
#include "swf/diagnostics.h"
#include "swf/dictionary.h"

namespace swf {
namespace {

AVCodecID videoCodecId(int codec) {
    switch (static_cast<VideoCodec>(codec)) {
        case VideoCodec::SorensonH263:
            return AV_CODEC_ID_FLV1;
        case VideoCodec::ScreenVideo:
            return AV_CODEC_ID_FLASHSV;
        case VideoCodec::Vp6:
            return AV_CODEC_ID_VP6F;
        case VideoCodec::Vp6Alpha:
            return AV_CODEC_ID_VP6A;
        case VideoCodec::ScreenVideo2:
            return AV_CODEC_ID_FLASHSV2;
    }
    return AV_CODEC_ID_NONE;
}

}  // namespace

const char* videoCodecName(int n) {
    switch (n) {
        case 2:
            return "Sorenson H.263";
        case 3:
            return "Screen video";
        case 4:
            return "VP6";
        case 5:
            return "VP6 with alpha";
        case 6:
            return "Screen video 2";
        default:
            return nullptr;
    }
}

struct VideoCharacter::Decoder {
    explicit Decoder(const AvLibs& l) : lib(l) {}
    const AvLibs& lib;
    AVCodecContext* ctx = nullptr;
    AVPacket* packet = lib.av_packet_alloc();
    AVFrame* frame = lib.av_frame_alloc();
    SwsContext* sws = nullptr;
    int last = -1;  // frame number decoded last
    QImage image;
    std::map<int, bool> keys;  // frame numbers seen decoding to key frames

    ~Decoder() {
        lib.sws_freeContext(sws);
        lib.av_frame_free(&frame);
        lib.av_packet_free(&packet);
        lib.avcodec_free_context(&ctx);
    }
};

VideoCharacter::VideoCharacter(uint16_t id, int codec, int width, int height, int frames,
                               bool smoothing, int deblocking, std::shared_ptr<Diagnostics> diag)
    : Character(id),
      codec_(codec),
      width_(width),
      height_(height),
      declared_(frames),
      smoothing_(smoothing),
      deblocking_(deblocking),
      diag_(std::move(diag)) {}

VideoCharacter::~VideoCharacter() = default;

void VideoCharacter::addFrame(int number, std::span<const uint8_t> data) {
    std::lock_guard lock(mutex_);
    frames_[number].assign(data.begin(), data.end());
}

int VideoCharacter::framesLoaded() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(frames_.size());
}

QImage VideoCharacter::frame(int number) const {
    std::lock_guard lock(mutex_);
    return decodeTo(number);
}

// Decodes on from the frame shown last when the wanted one lies ahead; otherwise starts again
// at the last key frame before it (the first frame when none is known yet).
QImage VideoCharacter::decodeTo(int number) const {
    auto target = frames_.upper_bound(number);
    if (target == frames_.begin()) return {};
    --target;
    const std::string name = "video " + std::to_string(id()) + " (" +
                             (videoCodecName(codec_) ? videoCodecName(codec_) : "?") + ")";
    if (!decoder_ && !unplayable_) {
        std::string why;
        const AvLibs* lib = avLibs(&why);
        if (!lib) {
            unplayable_ = true;
            if (diag_) diag_->report("video-codec", name + ": " + why + "; not shown");
            return {};
        }
        decoder_ = std::make_unique<Decoder>(*lib);
        const AvLibs& av = *lib;
        const AVCodec* codec = av.avcodec_find_decoder(videoCodecId(codec_));
        if (codec) decoder_->ctx = av.avcodec_alloc_context3(codec);
        if (decoder_->ctx) {
            decoder_->ctx->max_pixels = int64_t{kMaxSide} * kMaxSide;
            decoder_->ctx->width = width_;
            decoder_->ctx->height = height_;
            if (deblocking_ == 1) decoder_->ctx->skip_loop_filter = AVDISCARD_ALL;
            // VP6 in a movie has no leading size-adjustment byte, as it has in FLV files.
            if (codec_ == 4 || codec_ == 5) {
                decoder_->ctx->extradata =
                    static_cast<uint8_t*>(av.av_mallocz(1 + AV_INPUT_BUFFER_PADDING_SIZE));
                decoder_->ctx->extradata_size = 1;
            }
            if (av.avcodec_open2(decoder_->ctx, codec, nullptr) < 0)
                av.avcodec_free_context(&decoder_->ctx);
        }
        if (!decoder_->ctx && diag_)
            diag_->report("video-codec", name + ": no decoder for this codec; not shown");
    }
    if (!decoder_) return {};
    Decoder& d = *decoder_;
    const AvLibs& av = d.lib;
    if (!d.ctx) return {};
    if (d.last == target->first) return d.image;
    auto from = frames_.upper_bound(d.last);
    if (d.last < 0 || d.last > target->first) {
        auto key = std::find_if(d.keys.rbegin(), d.keys.rend(),
                                [&](auto& k) { return k.first <= target->first; });
        from = key == d.keys.rend() ? frames_.begin() : frames_.find(key->first);
        if (from == frames_.end()) from = frames_.begin();
        av.avcodec_flush_buffers(d.ctx);
    }
    for (auto it = from; it != std::next(target); ++it) {
        if (av.av_new_packet(d.packet, static_cast<int>(it->second.size())) < 0) break;
        std::copy(it->second.begin(), it->second.end(), d.packet->data);
        int rc = av.avcodec_send_packet(d.ctx, d.packet);
        av.av_packet_unref(d.packet);
        if (rc >= 0) rc = av.avcodec_receive_frame(d.ctx, d.frame);
        d.last = it->first;
        if (rc < 0) {
            if (rc != AVERROR(EAGAIN) && diag_)
                diag_->report("video-decode", name +
                                                  ": a frame is not readable; the one "
                                                  "before stays");
            continue;
        }
        AVFrame* f = d.frame;
        if (f->width > 0 && f->height > 0 && f->width <= kMaxSide && f->height <= kMaxSide) {
            if (f->key_frame) d.keys[it->first] = true;
            d.sws = av.sws_getCachedContext(
                d.sws, f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
                f->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (d.sws) {
                QImage img(f->width, f->height, QImage::Format_ARGB32);
                uint8_t* dst[1] = {img.bits()};
                int stride[1] = {static_cast<int>(img.bytesPerLine())};
                av.sws_scale(d.sws, f->data, f->linesize, 0, f->height, dst, stride);
                d.image = img;
            }
        }
        av.av_frame_unref(f);
    }
    return d.image;
}

void VideoCharacter::draw(QPainter& p, const ColorTransform& cx, uint16_t ratio,
                          const DrawOptions& opt) const {
    QImage img = frame(ratio);
    if (img.isNull()) return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, smoothing_ && opt.quality != Quality::Low);
    if (cx.aMul < 256) p.setOpacity(std::clamp(cx.aMul / 256.0, 0.0, 1.0));
    p.drawImage(QRectF(0, 0, width_ * 20.0, height_ * 20.0), img);
    p.restore();
}

ParseResult parseVideoStream(std::span<const uint8_t> body, std::shared_ptr<Diagnostics> diag) {
    ParseResult out;
    BitReader r(body);
    uint16_t id = r.u16(), frames = r.u16(), w = r.u16(), h = r.u16();
    r.ub(4);
    int deblocking = static_cast<int>(r.ub(3));
    bool smoothing = r.ub(1) != 0;
    int codec = r.u8();
    if (!r.ok()) {
        out.error = "cut short";
        return out;
    }
    if (!videoCodecName(codec) && diag)
        diag->report("video-codec", "DefineVideoStream " + std::to_string(id) +
                                        ": unknown video codec " + std::to_string(codec) +
                                        "; not shown");
    out.character = std::make_shared<VideoCharacter>(id, codec, w, h, frames, smoothing, deblocking,
                                                     std::move(diag));
    return out;
}

bool applyVideoFrame(std::span<const uint8_t> body, const Dictionary& dict, std::string* error) {
    BitReader r(body);
    uint16_t id = r.u16(), number = r.u16();
    if (!r.ok()) {
        *error = "cut short";
        return false;
    }
    auto video = std::dynamic_pointer_cast<VideoCharacter>(dict.get(id));
    if (!video) {
        *error = "frame of video " + std::to_string(id) + ", which the movie does not define";
        return false;
    }
    video->addFrame(number, r.rest());
    return true;
}

}  // namespace swf
