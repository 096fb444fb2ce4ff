#include "swf/sound.h"

#include "swf/bitreader.h"

namespace swf {
namespace {

// A declared envelope longer than this is not a real one: the rest is ignored.
constexpr unsigned kMaxEnvelopePoints = 255;

SoundFormat readFormat(BitReader& r) {
    SoundFormat f;
    unsigned codec = r.ub(4);
    f.codec = static_cast<SoundCodec>(codec);
    f.rate = rateOfBits(r.ub(2));
    f.is16 = r.ub(1) != 0;
    f.stereo = r.ub(1) != 0;
    // These codecs have one rate whatever the rate bits say.
    if (f.codec == SoundCodec::Nelly16k || f.codec == SoundCodec::Speex) f.rate = 16000;
    if (f.codec == SoundCodec::Nelly8k) f.rate = 8000;
    if (f.codec == SoundCodec::Speex || f.codec == SoundCodec::Nelly16k ||
        f.codec == SoundCodec::Nelly8k || f.codec == SoundCodec::Nelly)
        f.stereo = false;
    return f;
}

}  // namespace

int rateOfBits(unsigned bits) {
    static const int rates[4] = {5512, 11025, 22050, 44100};
    return rates[bits & 3];
}

bool knownCodec(int n) {
    return (n >= 0 && n <= 6) || n == 11;
}

std::string describe(const SoundFormat& f) {
    static const char* names[] = {"PCM",        "ADPCM",      "MP3",       "PCM-LE",
                                  "Nellymoser", "Nellymoser", "Nellymoser"};
    int n = static_cast<int>(f.codec);
    std::string codec = n <= 6 ? names[n] : n == 11 ? "Speex" : "codec " + std::to_string(n);
    return codec + " " + std::to_string(f.rate) + " Hz " + (f.is16 ? "16-bit " : "8-bit ") +
           (f.stereo ? "stereo" : "mono");
}

bool parseSoundInfo(std::span<const uint8_t> body, size_t& pos, SoundInfo& out) {
    BitReader r(body.subspan(std::min(pos, body.size())));
    uint8_t flags = r.u8();
    out.stop = flags & 0x20;
    out.noMultiple = flags & 0x10;
    if (flags & 0x01) out.inPoint = r.u32();
    if (flags & 0x02) out.outPoint = r.u32();
    if (flags & 0x04) out.loops = r.u16();
    if (flags & 0x08) {
        unsigned n = r.u8();
        for (unsigned i = 0; i < n && r.ok(); ++i) {
            EnvelopePoint p;
            p.pos44 = r.u32();
            p.left = r.u16();
            p.right = r.u16();
            if (r.ok() && out.envelope.size() < kMaxEnvelopePoints) out.envelope.push_back(p);
        }
    }
    pos += r.pos();
    return r.ok();
}

bool parseStartSound(int code, std::span<const uint8_t> body, StartSound& out, std::string* error) {
    BitReader r(body);
    if (code == 15)
        out.soundId = r.u16();
    else
        out.className = r.cstring();
    size_t pos = r.pos();
    if (!r.ok() || !parseSoundInfo(body, pos, out.info)) {
        *error = (code == 15 ? "StartSound" : "StartSound2") + std::string(" is cut short");
        return false;
    }
    return true;
}

bool parseStreamHead(std::span<const uint8_t> body, StreamHead& out, std::string* error) {
    BitReader r(body);
    r.ub(8);  // reserved bits and the playback format, a hint only
    out.format = readFormat(r);
    out.samplesPerFrame = r.u16();
    if (out.format.codec == SoundCodec::Mp3 && r.remaining() >= 2) out.latencySeek = r.s16();
    if (!r.ok()) {
        *error = "SoundStreamHead is cut short";
        return false;
    }
    return true;
}

bool parseDefineSound(std::span<const uint8_t> body, SoundDefinition& out, std::string* error) {
    BitReader r(body);
    out.id = r.u16();
    out.format = readFormat(r);
    out.sampleCount = r.u32();
    if (out.format.codec == SoundCodec::Mp3) out.seekSamples = r.s16();
    if (!r.ok()) {
        *error = "cut short";
        return false;
    }
    out.data = r.rest();
    return true;
}

}  // namespace swf
