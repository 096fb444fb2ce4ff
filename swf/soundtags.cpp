#include "swf/soundtags.h"

#include <algorithm>

#include "swf/bitreader.h"
#include "swf/mp3frames.h"
#include "swf/sounddecoder.h"

namespace swf {
namespace {

std::string kindOf(const SoundFormat& f) {
    return "sound-" + describe(f).substr(0, describe(f).find(' '));
}

// Drops the first `frames` of decoded output (the MP3 decoder's delay the file announces).
void dropFront(std::vector<int16_t>& s, int64_t frames) {
    const size_t n = static_cast<size_t>(std::clamp<int64_t>(frames, 0, s.size() / 2)) * 2;
    s.erase(s.begin(), s.begin() + static_cast<long>(n));
}

int64_t to44(int64_t sourceFrames, int rate) {
    return rate > 0 ? sourceFrames * Pcm::kRate / rate : 0;
}

}  // namespace

ParseResult parseSoundTag(std::span<const uint8_t> body, SoundBudget& budget, Diagnostics& diag) {
    ParseResult out;
    SoundDefinition def;
    if (!parseDefineSound(body, def, &out.error)) return out;
    const std::string name = "DefineSound " + std::to_string(def.id);
    if (!knownCodec(static_cast<int>(def.format.codec))) {
        diag.report("sound-codec", name + ": unknown sound format " +
                                       std::to_string(static_cast<int>(def.format.codec)) +
                                       "; it stays silent");
    }
    std::string error;
    bool limited = false;
    std::shared_ptr<Pcm> pcm;
    if (knownCodec(static_cast<int>(def.format.codec))) {
        pcm = decodeSound(def.format, def.data, std::max<int64_t>(0, budget.left.load()), &error,
                          &limited);
        if (def.format.codec == SoundCodec::Mp3)
            dropFront(pcm->samples, to44(def.seekSamples, def.format.rate));
        // Coders pad their last block: the sound is as long as the tag says.
        const int64_t declared = to44(def.sampleCount, def.format.rate);
        if (def.sampleCount > 0 && pcm->frames() > declared)
            pcm->samples.resize(static_cast<size_t>(declared) * 2);
        budget.left -= pcm->frames();
    } else {
        pcm = std::make_shared<Pcm>();
    }
    if (!error.empty()) diag.report(kindOf(def.format), name + ": " + error);
    if (limited)
        diag.report("limit-sound",
                    name +
                        ": the movie's sounds decode to more than 25 minutes; the rest is "
                        "silent");
    out.character = std::make_shared<SoundCharacter>(def.id, def.format, def.sampleCount, pcm);
    return out;
}

StreamBuilder::StreamBuilder(Diagnostics& diag, SoundBudget& budget)
    : diag_(diag), budget_(budget) {}

StreamBuilder::~StreamBuilder() = default;

bool StreamBuilder::handle(int code, std::span<const uint8_t> body, FrameDef& frame,
                           TimelineDef& timeline) {
    switch (code) {
        case soundtag::StartSound:
        case soundtag::StartSound2: {
            StartSound s;
            std::string error;
            if (parseStartSound(code, body, s, &error))
                frame.tags.emplace_back(std::move(s));
            else
                diag_.report("bad-StartSound", error);
            return true;
        }
        case soundtag::SoundStreamHead:
        case soundtag::SoundStreamHead2:
            head(body, timeline);
            return true;
        case soundtag::SoundStreamBlock:
            block(body, timeline.framesLoaded());
            return true;
        default:
            return false;
    }
}

void StreamBuilder::head(std::span<const uint8_t> body, TimelineDef& timeline) {
    if (stream_) return;  // one stream a timeline: a second head changes nothing
    StreamHead h;
    std::string error;
    if (!parseStreamHead(body, h, &error)) {
        diag_.report("bad-SoundStreamHead", error);
        return;
    }
    if (!knownCodec(static_cast<int>(h.format.codec))) {
        diag_.report("sound-codec", "SoundStreamHead: unknown sound format " +
                                        std::to_string(static_cast<int>(h.format.codec)) +
                                        "; the stream stays silent");
        return;
    }
    stream_ = std::make_shared<StreamSound>(h);
    decoder_ = std::make_unique<SoundDecoder>(h.format, std::max<int64_t>(0, budget_.left.load()));
    timeline.setStream(stream_);
}

void StreamBuilder::block(std::span<const uint8_t> body, int frame) {
    if (!stream_ || decoder_->limited()) return;
    const SoundFormat& f = stream_->head().format;
    BitReader r(body);
    int64_t seek = 0;
    if (f.codec == SoundCodec::Mp3) {
        r.u16();  // the samples of the frame's share, which the seek samples place
        seek = r.s16();
    }
    std::span<const uint8_t> data = r.rest();
    if (!r.ok()) {
        diag_.report("bad-SoundStreamBlock", "SoundStreamBlock is cut short");
        return;
    }
    std::vector<int16_t> pcm;
    std::string error;
    // MP3 frames are decoded once the next one is seen, so the track lags behind the
    // blocks: a block's place comes from the MP3 frames before it, and its own sound begins
    // `seek` samples into its first frame.
    const int64_t start =
        f.codec == SoundCodec::Mp3 ? to44(mp3Before_ + seek, f.rate) : stream_->length();
    if (f.codec == SoundCodec::Mp3) mp3Before_ += mp3Samples(data);
    if (!decoder_->decode(data, pcm, &error)) diag_.report(kindOf(f), "SoundStreamBlock: " + error);
    budget_.left -= static_cast<int64_t>(pcm.size() / 2);
    stream_->appendBlock(frame, start, pcm);
    if (decoder_->limited())
        diag_.report("limit-sound",
                     "the movie's sounds decode to more than 25 minutes; the rest is silent");
}

void StreamBuilder::finish() {
    if (!stream_) return;
    std::vector<int16_t> tail;
    decoder_->flush(tail);
    stream_->appendTail(tail);
}

}  // namespace swf
