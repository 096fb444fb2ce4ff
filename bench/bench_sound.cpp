// Sound: what decoding and mixing cost per second of movie sound, beside the floor of only
// copying that second of ready samples; and how far a stream-sound movie's picture drifts
// from its sound over 60 s when the UI ticks late and unevenly.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "swf/movieparser.h"
#include "swf/player.h"
#include "swf/sounddecoder.h"
#include "swf/streamsound.h"
#include "tests/swfwriter/soundwriter.h"
#include "tests/swfwriter/videowriter.h"

namespace {

constexpr int kRate = 44100;

struct Coded {
    swf::SoundFormat format;
    swftest::Bytes data;
};

// One second of a 440 Hz sine in the format, coded once.
const Coded& coded(int which) {
    static std::vector<Coded> all = [] {
        std::vector<Coded> v;
        auto at = [](int rate) { return swftest::sine(440, 16000, rate, 1.0); };
        v.push_back({{swf::SoundCodec::PcmLittle, 44100, true, false}, swftest::pcm16(at(44100))});
        v.push_back({{swf::SoundCodec::Adpcm, 22050, true, false},
                     swftest::encode("adpcm_swf", at(22050), 22050, 1)});
        v.push_back({{swf::SoundCodec::Mp3, 44100, true, false},
                     swftest::encode("libmp3lame", at(44100), 44100, 1)});
        v.push_back({{swf::SoundCodec::Nelly, 22050, true, false},
                     swftest::encode("nellymoser", at(22050), 22050, 1)});
        v.push_back({{swf::SoundCodec::Speex, 16000, true, false},
                     swftest::encode("libspeex", at(16000), 16000, 1)});
        return v;
    }();
    return all[static_cast<size_t>(which)];
}

// Decoding one second of sound to 44.1 kHz stereo: PCM, ADPCM, MP3, Nellymoser, Speex.
void BM_DecodeSecond(benchmark::State& state) {
    const Coded& c = coded(static_cast<int>(state.range(0)));
    state.SetLabel(swf::describe(c.format));
    for (auto _ : state) {
        std::string error;
        bool limited = false;
        auto pcm = swf::decodeSound(c.format, c.data, 1 << 24, &error, &limited);
        benchmark::DoNotOptimize(pcm->samples.data());
    }
}
BENCHMARK(BM_DecodeSecond)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// Mixing one second of eight sounds at once, 10 ms at a time as the output pulls; each at
// its own level and pan as a script's sound transform sets it (argument 1), or as recorded.
void BM_MixSecondEightVoices(benchmark::State& state) {
    swf::SoundTransform transform;
    transform.volume = 70;
    transform.setPan(-30);
    const swf::Gain gain = state.range(0) ? transform.gain() : swf::Gain{};
    auto pcm = std::make_shared<swf::Pcm>();
    for (int16_t v : swftest::sine(440, 4000, kRate, 1.0))
        pcm->samples.insert(pcm->samples.end(), {v, v});
    std::vector<int16_t> out(441 * 2);
    for (auto _ : state) {
        swf::Mixer m;
        swf::SoundInfo loops;
        loops.loops = 2;
        for (int i = 0; i < 8; ++i) m.startEvent(1, pcm, loops, gain);
        m.setLevel(0.8, 0.8);
        for (int i = 0; i < 100; ++i) m.mix(out.data(), 441);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixSecondEightVoices)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The floor: one second of ready stereo samples copied into the output, 10 ms at a time.
void BM_CopySecondFloor(benchmark::State& state) {
    std::vector<int16_t> ready(kRate * 2, 1000), out(441 * 2);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            std::memcpy(out.data(), ready.data() + i * 882, 882 * sizeof(int16_t));
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_CopySecondFloor)->Unit(benchmark::kMicrosecond);

// A 12 fps movie with a stream of 60 s, on the root (argument 0) or in a sprite the root
// shows from its first frame (1). The output takes 10 ms of sound every 10 ms; the UI ticks
// every 10 to 60 ms at random (a loaded machine), and after each tick the frame shown is
// compared with the frame whose sound is heard. Reports the largest gap in frames.
void BM_StreamDriftSixtySeconds(benchmark::State& state) {
    constexpr int kFps = 12, kSeconds = 60, kPerFrame = kRate / kFps, kDelay = 6615;
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), kFps);
    swftest::TagList sprite;
    swftest::TagList& stream = state.range(0) ? sprite : w;
    swftest::soundStreamHead(stream, {3, 3, true, false}, kPerFrame);
    const auto block = swftest::pcm16(swftest::sine(441, 8000, kRate, 1.0 / kFps));
    for (int f = 0; f < kFps * kSeconds; ++f) {
        swftest::soundStreamBlock(stream, block);
        stream.showFrame();
    }
    if (state.range(0)) {
        sprite.end();
        w.defineSprite(1, sprite);
        w.place2(swftest::Place::at(1, 1));
        for (int f = 0; f < kFps * kSeconds; ++f) w.showFrame();
    }
    w.end();
    const auto file = w.finish();
    double worst = 0;
    for (auto _ : state) {
        swf::ManualClock clock;
        swf::Player player(&clock, [](const std::string&) {});
        player.setMovieData(file);
        player.waitUntilLoaded();
        auto& mixer = *player.mixer();
        mixer.setAttached(true);
        mixer.setOutputDelay(kDelay);  // 150 ms in the output's buffer
        player.play();
        player.tick();
        std::mt19937 rng(7);
        std::vector<int16_t> out(441 * 2);
        int64_t heard = 0, nextTick = 0;
        for (int64_t ms = 0; ms < kSeconds * 1000 - 100; ms += 10) {
            mixer.mix(out.data(), 441);
            heard += 441;
            clock.advance(10);
            if (ms < nextTick) continue;
            nextTick = ms + 10 + static_cast<int>(rng() % 50);
            player.tick();
            const double soundFrame = double(std::max<int64_t>(0, heard - kDelay)) / kPerFrame;
            worst = std::max(worst, std::abs(player.currentFrame() - soundFrame) - 0);
        }
    }
    state.counters["drift_frames"] = worst;
}
BENCHMARK(BM_StreamDriftSixtySeconds)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Video: a 640 x 480 Sorenson H.263 stream of moving bars, each frame decoded and drawn by
// the player into a 640 x 480 image, beside blitting a ready 640 x 480 frame (the floor).
constexpr int kVw = 640, kVh = 480, kVFrames = 48;

const swftest::Bytes& videoMovie() {
    static swftest::Bytes file = [] {
        std::vector<std::vector<uint32_t>> pics;
        for (int k = 0; k < kVFrames; ++k) {
            std::vector<uint32_t> px(kVw * kVh);
            for (int y = 0; y < kVh; ++y)
                for (int x = 0; x < kVw; ++x)
                    px[size_t(y) * kVw + size_t(x)] =
                        ((x + k * 8) / 40 % 2 ? 0xff8000u : 0x0040c0u) ^
                        static_cast<uint32_t>((y * 3) & 0xff);
            pics.push_back(std::move(px));
        }
        auto packets = swftest::encodeVideo("flv", kVw, kVh, pics, 12);
        swftest::SwfWriter w(8, swftest::pxRect(0, 0, kVw, kVh), 24);
        swftest::defineVideoStream(w, 1, kVFrames, kVw, kVh, 2, true);
        for (int k = 0; k < int(packets.size()); ++k) {
            swftest::videoFrame(w, 1, static_cast<uint16_t>(k), packets[size_t(k)]);
            swftest::Place p = swftest::Place::at(1, 1);
            p.move = k > 0;
            if (k > 0) p.charId = -1;
            p.ratio = k;
            w.place2(p);
            w.showFrame();
        }
        w.end();
        return w.finish();
    }();
    return file;
}

void BM_VideoFrame640x480(benchmark::State& state) {
    swf::ManualClock clock;
    swf::Player player(&clock, [](const std::string&) {});
    player.setMovieData(videoMovie());
    player.waitUntilLoaded();
    player.play();
    QImage img(kVw, kVh, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        clock.advance(42);
        player.tick();
        player.render(img);
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_VideoFrame640x480)->Unit(benchmark::kMillisecond);

void BM_BlitReadyFrame640x480(benchmark::State& state) {
    QImage ready(kVw, kVh, QImage::Format_ARGB32);
    ready.fill(0xff8040c0u);
    QImage img(kVw, kVh, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, kVw, kVh), ready);
        p.end();
        benchmark::DoNotOptimize(img.bits());
    }
}
BENCHMARK(BM_BlitReadyFrame640x480)->Unit(benchmark::kMillisecond);

}  // namespace
