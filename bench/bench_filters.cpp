// Filters at 1280 x 720. BM_FilteredFrame: a frame of 100 objects, each blurred and
// drop-shadowed, stepped and drawn by the player; BM_PlainFrame the same frame without the
// filters, and BM_QPainterFloor its rectangles drawn straight through QPainter, the anchors.
// BM_BoxBlur: one two-pass blur over a whole 1280 x 720 frame at radius 2, 8 and 32 (the
// cost must not grow with the radius), beside BM_Blit, copying a ready frame of that size.
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "swf/boxblur.h"
#include "swf/player.h"
#include "tests/swfwriter/effects.h"

using namespace swftest;

namespace {

constexpr int kW = 1280, kH = 720, kObjects = 100;

QRect objectRect(int i) {
    return QRect((i % 10) * 124 + 10, (i / 10) * 70 + 8, 80, 50);
}

Bytes frameMovie(bool filtered) {
    SwfWriter w(8, pxRect(0, 0, kW, kH), 30);
    w.setBackground({255, 255, 255, 255});
    for (int i = 0; i < kObjects; ++i) {
        QRect r = objectRect(i);
        w.defineRect(static_cast<uint16_t>(i + 1), pxRect(r.x(), r.y(), r.width(), r.height()),
                     {static_cast<uint8_t>(i * 23), static_cast<uint8_t>(200 - i),
                      static_cast<uint8_t>(i * 7), 255});
        Place3 p;
        p.depth = static_cast<uint16_t>(i + 1);
        p.charId = i + 1;
        if (filtered) {
            filter::Shadow s;
            s.blurX = s.blurY = 8;
            s.distance = 6;
            s.angle = 0.785;
            s.color = {0, 0, 0, 160};
            s.passes = 2;
            p.filters = {filter::blur(4, 4, 2), filter::dropShadow(s)};
        }
        place3(w, p);
    }
    w.showFrame();
    w.end();
    return w.finish();
}

void playFrame(benchmark::State& state, bool filtered) {
    const Bytes movie = frameMovie(filtered);
    swf::ManualClock clock;
    swf::Player player(&clock, [](const std::string&) {});
    player.setBGColor("-1");
    player.setMovieData(movie, "filters.swf");
    player.waitUntilLoaded();
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        player.render(img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["objects"] = kObjects;
}

void BM_FilteredFrame(benchmark::State& state) {
    playFrame(state, true);
}

void BM_PlainFrame(benchmark::State& state) {
    playFrame(state, false);
}

void BM_QPainterFloor(benchmark::State& state) {
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < kObjects; ++i)
            p.fillRect(objectRect(i), QColor(i * 23 % 256, 200 - i, i * 7));
        benchmark::DoNotOptimize(img.constBits());
    }
}

QImage noise() {
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    uint32_t v = 12345;
    for (int y = 0; y < kH; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < kW; ++x) {
            v = v * 1664525u + 1013904223u;
            uint8_t a = static_cast<uint8_t>(v >> 24);
            row[x] = qPremultiply(qRgba(int(v >> 8) & 255, int(v >> 16) & 255, int(v) & 255, a));
        }
    }
    return img;
}

void BM_BoxBlur(benchmark::State& state) {
    const double size = 2.0 * static_cast<double>(state.range(0)) + 1;
    QImage src = noise();
    QImage img = src;
    for (auto _ : state) {
        img = src.copy();
        swf::boxBlur(img.bits(), kW, kH, 4, static_cast<int>(img.bytesPerLine()), size, size, 2);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

void BM_Blit(benchmark::State& state) {
    QImage src = noise();
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&img);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, src);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}

BENCHMARK(BM_FilteredFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_QPainterFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BoxBlur)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blit)->Unit(benchmark::kMillisecond);

}  // namespace
