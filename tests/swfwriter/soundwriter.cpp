/*
 * Builds sound tags and the sample data that goes into them. A signal, for instance from sine,
 * becomes bytes through pcm16, pcm8 or encode, and those go to defineSound or soundStreamBlock,
 * with mp3Block adding the prefix that MP3 stream blocks need. Nothing compares the format fields
 * with the data, so the caller has to keep codec, rate, width and channel count in step with it.
 */
#include "tests/swfwriter/soundwriter.h"

#include <cmath>
#include <numbers>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
}

namespace swftest {
namespace {

// Packs one byte, codec in the high half: the default fields (3, 3, 16-bit, mono) give 0x3E.
void soundFormat(BitWriter& w, const SoundFields& f) {
    w.ub(static_cast<uint32_t>(f.codec), 4);
    w.ub(static_cast<uint32_t>(f.rateBits), 2);
    w.ub(f.is16, 1);
    w.ub(f.stereo, 1);
}

void soundInfo(BitWriter& w, const SoundInfoFields& i) {
    // The optionals are tested for presence, not value, so a loop count of 0 still sets its flag
    // and is written.
    uint8_t flags = (i.stop ? 0x20 : 0) | (i.noMultiple ? 0x10 : 0) |
                    (!i.envelope.empty() ? 0x08 : 0) | (i.loops ? 0x04 : 0) |
                    (i.outPoint ? 0x02 : 0) | (i.inPoint ? 0x01 : 0);
    w.u8(flags);
    if (i.inPoint) w.u32(*i.inPoint);
    if (i.outPoint) w.u32(*i.outPoint);
    if (i.loops) w.u16(*i.loops);
    if (!i.envelope.empty()) {
        w.u8(static_cast<uint8_t>(i.envelope.size()));
        for (const auto& p : i.envelope) {
            w.u32(p.pos44);
            w.u16(p.left);
            w.u16(p.right);
        }
    }
}

// The encoder gives each block of 4096 samples its own code-size bits and pads it to a byte;
// sound data has the code size once, then the blocks bit against bit.
Bytes adpcmStream(const Bytes& packets, int channels, int frameSize) {
    // A block starts with a 16-bit sample and a 6-bit step index per channel, then has 4 bits for
    // each further sample. Mono with 4096 samples makes 22 + 4 * 4095 = 16402 bits; with the 2
    // code-size bits that rounds up to 2051 bytes.
    const size_t blockBits = static_cast<size_t>(22 * channels + 4 * channels * (frameSize - 1));
    const size_t packetBytes = (2 + blockBits + 7) / 8;
    BitWriter w;
    // The code size is stored less 2, so this 2 stands for 4-bit codes.
    w.ub(2, 2);
    for (size_t p = 0; p + packetBytes <= packets.size(); p += packetBytes) {
        // Starting at bit 2 skips the packet's own code size, and stopping at the block's last bit
        // leaves out its padding. Bits are taken from the top of each byte down.
        for (size_t bit = 2; bit < 2 + blockBits; ++bit)
            w.ub((packets[p + bit / 8] >> (7 - bit % 8)) & 1u, 1);
    }
    w.align();
    return w.take();
}

}  // namespace

void defineSound(TagList& t, uint16_t id, const SoundFields& f, uint32_t sampleCount,
                 const Bytes& data) {
    BitWriter w;
    w.u16(id);
    soundFormat(w, f);
    w.u32(sampleCount);
    w.bytes(data);
    t.longTag(14, w.take());
}

void startSound(TagList& t, uint16_t id, const SoundInfoFields& info) {
    BitWriter w;
    w.u16(id);
    soundInfo(w, info);
    t.tag(15, w.take());
}

void startSound2(TagList& t, const std::string& className, const SoundInfoFields& info) {
    BitWriter w;
    w.string(className);
    soundInfo(w, info);
    t.tag(89, w.take());
}

void soundStreamHead(TagList& t, const SoundFields& f, uint16_t samplesPerFrame, bool head2,
                     int16_t latencySeek) {
    BitWriter w;
    // The first byte is the suggested playback format and the second the format of the stream;
    // both get the same rate, width and channels.
    w.ub(0, 4);
    w.ub(static_cast<uint32_t>(f.rateBits), 2);
    w.ub(f.is16, 1);
    w.ub(f.stereo, 1);
    soundFormat(w, f);
    w.u16(samplesPerFrame);
    // The latency field exists only for MP3 (codec 2); for other codecs a reader would take it for
    // extra data.
    if (f.codec == 2) w.u16(static_cast<uint16_t>(latencySeek));
    t.tag(head2 ? 45 : 18, w.take());
}

void soundStreamBlock(TagList& t, const Bytes& data) {
    t.longTag(19, data);
}

Bytes mp3Block(uint16_t sampleCount, int16_t seek, const Bytes& frames) {
    BitWriter w;
    w.u16(sampleCount);
    w.u16(static_cast<uint16_t>(seek));
    w.bytes(frames);
    return w.take();
}

std::vector<int16_t> sine(double hz, int amplitude, int rate, double seconds) {
    // The count is rounded to the nearest sample: 0.1 s at 44100 gives 4410. The phase starts at
    // 0, so the first sample is 0.
    std::vector<int16_t> s(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(
            std::lround(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / rate)));
    return s;
}

Bytes pcm16(const std::vector<int16_t>& samples) {
    Bytes out;
    for (int16_t v : samples) {
        out.push_back(static_cast<uint8_t>(v & 0xff));
        out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
    }
    return out;
}

Bytes pcm8(const std::vector<int16_t>& samples) {
    Bytes out;
    // Keeps the high byte and moves it to unsigned: -32768 gives 0, 0 gives 128 and 32767 gives
    // 255.
    for (int16_t v : samples) out.push_back(static_cast<uint8_t>((v >> 8) + 128));
    return out;
}

// Opens the encoder, feeds it the samples frame by frame and collects its packets, joined in the
// result and also one by one in `packets` if given. An encoder that will not open gives an empty
// result too.
Bytes encode(const std::string& encoder, const std::vector<int16_t>& samples, int rate,
             int channels, std::vector<Bytes>* packets, int* delay) {
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = avcodec_find_encoder_by_name(encoder.c_str());
    if (!codec) return {};
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->sample_rate = rate;
    av_channel_layout_default(&ctx->ch_layout, channels);
    ctx->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
    ctx->bit_rate = encoder == "libmp3lame" ? 64000 : 0;
    Bytes out;
    if (avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return out;
    }
    // The frame size and the padding are known only once the encoder is open. A frame size of 0
    // means any length is accepted, and 4096 is used.
    const int frameSize = ctx->frame_size > 0 ? ctx->frame_size : 4096;
    if (delay) *delay = ctx->initial_padding;
    AVFrame* frame = av_frame_alloc();
    AVPacket* pkt = av_packet_alloc();
    // Takes packets until the encoder wants more input or has ended. One frame may yield none or
    // several, so this runs after every send.
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, pkt) == 0) {
            out.insert(out.end(), pkt->data, pkt->data + pkt->size);
            if (packets) packets->emplace_back(pkt->data, pkt->data + pkt->size);
            av_packet_unref(pkt);
        }
    };
    const size_t total = samples.size() / static_cast<size_t>(channels);
    for (size_t at = 0; at < total; at += static_cast<size_t>(frameSize)) {
        // Encoders with a fixed frame size take whole frames: the last one is padded.
        const int n = ctx->frame_size > 0
                          ? frameSize
                          : static_cast<int>(std::min<size_t>(frameSize, total - at));
        // av_frame_unref resets these fields, so they are set again for each frame, and before
        // av_frame_get_buffer, which sizes the buffer from them.
        frame->nb_samples = n;
        frame->format = ctx->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &ctx->ch_layout);
        frame->sample_rate = rate;
        av_frame_get_buffer(frame, 0);
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                size_t src = (at + static_cast<size_t>(i)) * static_cast<size_t>(channels) +
                             static_cast<size_t>(c);
                // Past the end of the input the frame is filled with silence.
                int16_t v = src < samples.size() ? samples[src] : 0;
                if (ctx->sample_fmt == AV_SAMPLE_FMT_S16) {
                    reinterpret_cast<int16_t*>(frame->data[0])[i * channels + c] = v;
                } else if (ctx->sample_fmt == AV_SAMPLE_FMT_S16P) {
                    reinterpret_cast<int16_t*>(frame->data[c])[i] = v;
                } else if (ctx->sample_fmt == AV_SAMPLE_FMT_S32P) {
                    // Moves the sample to the upper half of 32 bits: 1 becomes 65536.
                    reinterpret_cast<int32_t*>(frame->data[c])[i] = v * 65536;
                } else if (ctx->sample_fmt == AV_SAMPLE_FMT_FLTP) {
                    reinterpret_cast<float*>(frame->data[c])[i] = v / 32768.0f;
                } else if (ctx->sample_fmt == AV_SAMPLE_FMT_FLT) {
                    reinterpret_cast<float*>(frame->data[0])[i * channels + c] = v / 32768.0f;
                }
            }
        }
        avcodec_send_frame(ctx, frame);
        av_frame_unref(frame);
        drain();
    }
    // A null frame tells the encoder that the input is over, so the next drain gets the packets it
    // was holding back.
    avcodec_send_frame(ctx, nullptr);
    drain();
    av_packet_free(&pkt);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    // Asking for packets leaves ADPCM in the encoder's own block form; otherwise the blocks are
    // repacked into one stream.
    return encoder == "adpcm_swf" && packets == nullptr ? adpcmStream(out, channels, frameSize)
                                                        : out;
}

}  // namespace swftest
