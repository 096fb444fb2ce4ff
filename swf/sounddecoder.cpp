#include "swf/sounddecoder.h"

#include <algorithm>
#include <cstring>

#include "swf/avlibs.h"
#include "swf/codeclibs.h"

namespace swf {
namespace {

constexpr int kMaxSourceRate = 192000;
constexpr double kMonoToStereo[2] = {1.0, 1.0};
constexpr size_t kNellyPacket = 64 * 64;  // 64 blocks of 256 samples a packet

AVCodecID codecId(SoundCodec c) {
    switch (c) {
        case SoundCodec::Adpcm:
            return AV_CODEC_ID_ADPCM_SWF;
        case SoundCodec::Mp3:
            return AV_CODEC_ID_MP3;
        case SoundCodec::Nelly16k:
        case SoundCodec::Nelly8k:
        case SoundCodec::Nelly:
            return AV_CODEC_ID_NELLYMOSER;
        default:
            return AV_CODEC_ID_NONE;
    }
}

bool isPcm(SoundCodec c) {
    return c == SoundCodec::PcmNative || c == SoundCodec::PcmLittle;
}

std::string avError(const AvLibs& av, int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, buf, sizeof buf);
    return buf;
}

}  // namespace

struct SoundDecoder::Av {
    const AvLibs* lib = nullptr;  // null when FFmpeg cannot be loaded: nothing decodes
    AVCodecContext* ctx = nullptr;
    AVCodecParserContext* parser = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwrContext* swr = nullptr;
    int swrRate = 0, swrChannels = 0, swrFormat = -1;
    std::string openError;
    const SpeexLib* sx = nullptr;  // loaded with the first Speex block
    void* speex = nullptr;         // the Speex decoder, whose state carries from block to block

    ~Av() {
        if (speex) sx->speex_decoder_destroy(speex);
        if (!lib) return;
        lib->swr_free(&swr);
        lib->av_frame_free(&frame);
        lib->av_packet_free(&packet);
        if (parser) lib->av_parser_close(parser);
        lib->avcodec_free_context(&ctx);
    }
};

SoundDecoder::SoundDecoder(const SoundFormat& format, int64_t maxFrames)
    : format_(format), maxFrames_(maxFrames), av_(std::make_unique<Av>()) {
    av_->lib = avLibs(&av_->openError);
    if (!av_->lib) return;
    const AvLibs& av = *av_->lib;
    av_->packet = av.av_packet_alloc();
    av_->frame = av.av_frame_alloc();
    if (isPcm(format.codec) || format.codec == SoundCodec::Speex) return;
    AVCodecID id = codecId(format.codec);
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : av.avcodec_find_decoder(id);
    if (!codec) {
        av_->openError = "no decoder for " + describe(format);
        return;
    }
    av_->ctx = av.avcodec_alloc_context3(codec);
    av_->ctx->sample_rate = format.rate;
    av.av_channel_layout_default(&av_->ctx->ch_layout, format.stereo ? 2 : 1);
    if (format.codec == SoundCodec::Mp3) av_->parser = av.av_parser_init(AV_CODEC_ID_MP3);
    int rc = av.avcodec_open2(av_->ctx, codec, nullptr);
    if (rc < 0) {
        av_->openError =
            "the decoder for " + describe(format) + " does not start: " + avError(av, rc);
        av.avcodec_free_context(&av_->ctx);
    }
}

SoundDecoder::~SoundDecoder() = default;

bool SoundDecoder::decode(std::span<const uint8_t> data, std::vector<int16_t>& out,
                          std::string* error) {
    if (limited_ || data.empty()) return true;
    if (!av_->lib) {
        *error = av_->openError;
        return false;
    }
    if (isPcm(format_.codec)) return decodePcm(data, out);
    if (format_.codec == SoundCodec::Speex) return decodeSpeex(data, out, error);
    if (!av_->ctx) {
        *error = av_->openError;
        return false;
    }
    bool ok = true;
    if (av_->parser) {
        while (!data.empty() && !limited_) {
            uint8_t* pkt = nullptr;
            int size = 0;
            int used =
                av_->lib->av_parser_parse2(av_->parser, av_->ctx, &pkt, &size, data.data(),
                                           static_cast<int>(std::min<size_t>(data.size(), 1 << 20)),
                                           AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
            if (used <= 0 && size == 0) break;
            data = data.subspan(static_cast<size_t>(std::max(used, 0)));
            if (size > 0) ok &= sendPacket({pkt, static_cast<size_t>(size)}, out, error);
        }
        return ok;
    }
    size_t step = data.size();
    if (format_.codec == SoundCodec::Nelly8k || format_.codec == SoundCodec::Nelly16k ||
        format_.codec == SoundCodec::Nelly)
        step = kNellyPacket;
    if (format_.codec == SoundCodec::Adpcm) {
        // The output is bounded before decoding: at the sound's own code size, the bytes
        // that can hold the allowed samples and no more.
        const int64_t bits = (data[0] >> 6) + 2, ch = format_.stereo ? 2 : 1;
        const int64_t srcMax = (maxFrames_ - produced_) * format_.rate / Pcm::kRate + 4096;
        const int64_t bytes = (srcMax * ch * bits + (srcMax / 4096 + 1) * 22 * ch + 2) / 8 + 1;
        if (static_cast<int64_t>(data.size()) > bytes) {
            data = data.first(static_cast<size_t>(bytes));
            step = data.size();
        }
    }
    for (size_t pos = 0; pos < data.size() && !limited_; pos += step)
        ok &= sendPacket(data.subspan(pos, std::min(step, data.size() - pos)), out, error);
    return ok;
}

bool SoundDecoder::decodePcm(std::span<const uint8_t> data, std::vector<int16_t>& out) {
    const int ch = format_.stereo ? 2 : 1;
    const size_t bytesPerFrame = static_cast<size_t>(ch) * (format_.is16 ? 2 : 1);
    size_t frames = data.size() / bytesPerFrame;
    const int64_t srcMax = (maxFrames_ - produced_) * format_.rate / Pcm::kRate + 1;
    if (static_cast<int64_t>(frames) > srcMax) frames = static_cast<size_t>(srcMax);
    std::vector<int16_t> s16(frames * static_cast<size_t>(ch));
    for (size_t i = 0; i < s16.size(); ++i) {
        s16[i] = format_.is16 ? static_cast<int16_t>(data[2 * i] | (data[2 * i + 1] << 8))
                              : static_cast<int16_t>((data[i] - 128) << 8);
    }
    const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(s16.data())};
    resample(planes, static_cast<int>(frames), ch, AV_SAMPLE_FMT_S16, out);
    return true;
}

// Speex frames lie bit against bit with no packets around them, which only the Speex library
// itself reads as they are (FFmpeg's decoders want one packet a frame).
bool SoundDecoder::decodeSpeex(std::span<const uint8_t> data, std::vector<int16_t>& out,
                               std::string* error) {
    if (!av_->speex) {
        if (!av_->sx && !(av_->sx = speexLib(error))) return false;
        // In parentheses: speex.h makes the plain name a macro over the library's own.
        av_->speex = av_->sx->speex_decoder_init((av_->sx->speex_lib_get_mode)(SPEEX_MODEID_WB));
        if (!av_->speex) {
            *error = "the Speex decoder does not start";
            return false;
        }
        int enhance = 1;
        av_->sx->speex_decoder_ctl(av_->speex, SPEEX_SET_ENH, &enhance);
    }
    const SpeexLib& sx = *av_->sx;
    void* state = av_->speex;
    int frameSize = 320;
    sx.speex_decoder_ctl(state, SPEEX_GET_FRAME_SIZE, &frameSize);
    // Read in place: copying into the library's own buffer makes it say so on stderr.
    SpeexBits bits;
    sx.speex_bits_set_bit_buffer(&bits, const_cast<uint8_t*>(data.data()),
                                 static_cast<int>(std::min<size_t>(data.size(), 1u << 30)));
    std::vector<int16_t> frame(static_cast<size_t>(std::clamp(frameSize, 1, 4096)));
    bool ok = true;
    while (!limited_ && sx.speex_bits_remaining(&bits) >= 5) {
        const int rc = sx.speex_decode_int(state, &bits, frame.data());
        if (rc == -1) break;  // the end-of-stream code
        if (rc < 0) {
            *error = describe(format_) + " data is not readable";
            ok = false;
            break;
        }
        const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(frame.data())};
        resample(planes, static_cast<int>(frame.size()), 1, AV_SAMPLE_FMT_S16, out);
        // Frames written one to a packet end with a terminator up to the byte's end: a zero
        // bit, then ones.
        const int pad = (8 - bits.bitPtr % 8) % 8;
        if (pad > 0 && sx.speex_bits_remaining(&bits) >= pad &&
            sx.speex_bits_peek_unsigned(&bits, pad) == (1u << (pad - 1)) - 1)
            sx.speex_bits_advance(&bits, pad);
    }
    return ok;
}

bool SoundDecoder::sendPacket(std::span<const uint8_t> bytes, std::vector<int16_t>& out,
                              std::string* error) {
    const AvLibs& av = *av_->lib;
    if (av.av_new_packet(av_->packet, static_cast<int>(bytes.size())) < 0) return false;
    std::copy(bytes.begin(), bytes.end(), av_->packet->data);
    int rc = av.avcodec_send_packet(av_->ctx, av_->packet);
    av.av_packet_unref(av_->packet);
    bool ok = true;
    if (rc < 0 && rc != AVERROR(EAGAIN)) {
        *error = describe(format_) + " data is not readable (" + avError(av, rc) + ")";
        ok = false;
    }
    return receive(out, error) && ok;
}

bool SoundDecoder::receive(std::vector<int16_t>& out, std::string* error) {
    const AvLibs& av = *av_->lib;
    for (;;) {
        int rc = av.avcodec_receive_frame(av_->ctx, av_->frame);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) {
            *error = describe(format_) + " data is not readable (" + avError(av, rc) + ")";
            return false;
        }
        AVFrame* f = av_->frame;
        const int ch = f->ch_layout.nb_channels;
        if (ch < 1 || ch > 2 || f->sample_rate <= 0 || f->sample_rate > kMaxSourceRate) {
            *error = describe(format_) + " decodes to " + std::to_string(ch) + " channels at " +
                     std::to_string(f->sample_rate) + " Hz; not played";
            av.av_frame_unref(f);
            return false;
        }
        const int oldRate = format_.rate;
        format_.rate = f->sample_rate;
        resample(f->extended_data, f->nb_samples, ch, f->format, out);
        format_.rate = oldRate;
        av.av_frame_unref(f);
    }
}

void SoundDecoder::resample(const uint8_t* const* planes, int frames, int channels, int format,
                            std::vector<int16_t>& out) {
    if (frames <= 0 || limited_) return;
    sourceFrames_ += frames;
    Av& a = *av_;
    const AvLibs& av = *a.lib;
    if (!a.swr || a.swrRate != format_.rate || a.swrChannels != channels || a.swrFormat != format) {
        av.swr_free(&a.swr);
        AVChannelLayout in, stereo;
        av.av_channel_layout_default(&in, channels);
        av.av_channel_layout_default(&stereo, 2);
        if (av.swr_alloc_set_opts2(&a.swr, &stereo, AV_SAMPLE_FMT_S16, Pcm::kRate, &in,
                                   static_cast<AVSampleFormat>(format), format_.rate, 0,
                                   nullptr) < 0 ||
            // A mono source plays at its full level on both sides, not 3 dB down.
            (channels == 1 && av.swr_set_matrix(a.swr, kMonoToStereo, 1) < 0) ||
            av.swr_init(a.swr) < 0) {
            av.swr_free(&a.swr);
            return;
        }
        a.swrRate = format_.rate;
        a.swrChannels = channels;
        a.swrFormat = format;
    }
    int room = av.swr_get_out_samples(a.swr, frames);
    if (room <= 0) return;
    std::vector<int16_t> buf(static_cast<size_t>(room) * 2);
    uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(buf.data())};
    int got = av.swr_convert(a.swr, outPlanes, room, const_cast<const uint8_t**>(planes), frames);
    if (got > 0) append(out, buf.data(), got);
}

void SoundDecoder::append(std::vector<int16_t>& out, const int16_t* stereo, int frames) {
    int64_t take = std::min<int64_t>(frames, maxFrames_ - produced_);
    if (take < frames) limited_ = true;
    if (take <= 0) return;
    out.insert(out.end(), stereo, stereo + take * 2);
    produced_ += take;
}

void SoundDecoder::flush(std::vector<int16_t>& out) {
    Av& a = *av_;
    if (!a.lib) return;
    const AvLibs& av = *a.lib;
    if (a.ctx && !limited_) {
        std::string ignored;
        if (a.parser) {
            uint8_t* pkt = nullptr;
            int size = 0;
            av.av_parser_parse2(a.parser, a.ctx, &pkt, &size, nullptr, 0, AV_NOPTS_VALUE,
                                AV_NOPTS_VALUE, 0);
            if (size > 0) sendPacket({pkt, static_cast<size_t>(size)}, out, &ignored);
        }
        if (av.avcodec_send_packet(a.ctx, nullptr) >= 0) receive(out, &ignored);
        av.avcodec_flush_buffers(a.ctx);
    }
    if (a.swr && !limited_) {
        int room = av.swr_get_out_samples(a.swr, 0);
        if (room > 0) {
            std::vector<int16_t> buf(static_cast<size_t>(room) * 2);
            uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(buf.data())};
            int got = av.swr_convert(a.swr, outPlanes, room, nullptr, 0);
            if (got > 0) append(out, buf.data(), got);
        }
    }
}

std::shared_ptr<Pcm> decodeSound(const SoundFormat& format, std::span<const uint8_t> data,
                                 int64_t maxFrames, std::string* error, bool* limited) {
    auto pcm = std::make_shared<Pcm>();
    SoundDecoder d(format, maxFrames);
    d.decode(data, pcm->samples, error);
    d.flush(pcm->samples);
    *limited = d.limited();
    pcm->samples.shrink_to_fit();
    return pcm;
}

}  // namespace swf
