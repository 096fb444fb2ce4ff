#include "tests/swfwriter/videowriter.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
}

namespace swftest {

void defineVideoStream(TagList& t, uint16_t id, uint16_t frames, uint16_t width, uint16_t height,
                       uint8_t codec, bool smoothing, uint8_t deblocking) {
    BitWriter w;
    w.u16(id);
    w.u16(frames);
    w.u16(width);
    w.u16(height);
    w.ub(0, 4);
    w.ub(deblocking, 3);
    w.ub(smoothing, 1);
    w.u8(codec);
    t.tag(60, w.take());
}

void videoFrame(TagList& t, uint16_t streamId, uint16_t frame, const Bytes& data) {
    BitWriter w;
    w.u16(streamId);
    w.u16(frame);
    w.bytes(data);
    t.longTag(61, w.take());
}

namespace {

void fill(AVFrame* f, const std::vector<uint32_t>& px, int width, int height) {
    auto rgb = [&](int x, int y, int shift) { return (px[size_t(y * width + x)] >> shift) & 0xff; };
    if (f->format == AV_PIX_FMT_YUV420P) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                double r = rgb(x, y, 16), g = rgb(x, y, 8), b = rgb(x, y, 0);
                f->data[0][y * f->linesize[0] + x] = static_cast<uint8_t>(
                    std::clamp(16 + 0.257 * r + 0.504 * g + 0.098 * b, 0.0, 255.0));
                if (x % 2 == 0 && y % 2 == 0) {
                    f->data[1][y / 2 * f->linesize[1] + x / 2] = static_cast<uint8_t>(
                        std::clamp(128 - 0.148 * r - 0.291 * g + 0.439 * b, 0.0, 255.0));
                    f->data[2][y / 2 * f->linesize[2] + x / 2] = static_cast<uint8_t>(
                        std::clamp(128 + 0.439 * r - 0.368 * g - 0.071 * b, 0.0, 255.0));
                }
            }
        return;
    }
    for (int y = 0; y < height; ++y)  // BGR24
        for (int x = 0; x < width; ++x) {
            uint8_t* d = f->data[0] + y * f->linesize[0] + x * 3;
            d[0] = static_cast<uint8_t>(rgb(x, y, 0));
            d[1] = static_cast<uint8_t>(rgb(x, y, 8));
            d[2] = static_cast<uint8_t>(rgb(x, y, 16));
        }
}

}  // namespace

std::vector<Bytes> encodeVideo(const std::string& encoder, int width, int height,
                               const std::vector<std::vector<uint32_t>>& pictures, int gop) {
    av_log_set_level(AV_LOG_ERROR);
    std::vector<Bytes> out;
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.c_str());
    if (!codec) return out;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = width;
    ctx->height = height;
    ctx->time_base = {1, 10};
    ctx->framerate = {10, 1};
    ctx->gop_size = gop;
    ctx->pix_fmt = codec->pix_fmts ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    ctx->bit_rate = 400000;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return out;
    }
    AVFrame* f = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, pkt) == 0) {
            out.emplace_back(pkt->data, pkt->data + pkt->size);
            av_packet_unref(pkt);
        }
    };
    for (size_t i = 0; i < pictures.size(); ++i) {
        f->format = ctx->pix_fmt;
        f->width = width;
        f->height = height;
        f->pts = static_cast<int64_t>(i);
        av_frame_get_buffer(f, 0);
        fill(f, pictures[i], width, height);
        avcodec_send_frame(ctx, f);
        av_frame_unref(f);
        drain();
    }
    avcodec_send_frame(ctx, nullptr);
    drain();
    av_packet_free(&pkt);
    av_frame_free(&f);
    avcodec_free_context(&ctx);
    return out;
}

}  // namespace swftest
