// The engine on a stress movie at 1280 x 720: a thousand shapes a frame, with solid,
// gradient and bitmap fills, all moving every frame. BM_EngineFrame is what the player
// spends per frame (step, snapshot and draw) with 1, 2, 4 and 8 drawing threads;
// BM_QPainterFloor draws the same paths with the same brushes straight through QPainter on
// one thread, the floor any renderer on Qt stands on; BM_Blit copies a ready frame, what
// showing a frame costs at the least. Then one small object moving over a still scene,
// redrawn in part against in full, and how drawing, snapshots and loading grow with the
// number of objects. Times are wall-clock: the drawing runs on several threads.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <ctime>

#include "bench/stressscene.h"
#include "swf/framerenderer.h"
#include "swf/movieparser.h"
#include "swf/player.h"
#include "swf/renderpool.h"
#include "tests/swfwriter/swfwriter.h"

using namespace swftest;
using namespace stressscene;

namespace {

const Bytes& movie() {
    static const Bytes m = stressMovie();
    return m;
}

struct PlayedMovie {
    swf::ManualClock clock;
    swf::Player player{&clock, [](const std::string&) {}};
    explicit PlayedMovie(const Bytes& file) {
        player.setBGColor("-1");
        player.setMovieData(file, "stress.swf");
        player.waitUntilLoaded();
        player.play();
    }
};

// Processor time of every thread of the process, in ms.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double cpuPerIteration(const benchmark::State& state, double since) {
    const auto n = std::max<benchmark::IterationCount>(1, state.iterations());
    return (processCpuMs() - since) / static_cast<double>(n);
}

// A frame as the program makes one: step, snapshot, draw on `threads` threads. `cpu_ms` is
// the processor time of all threads a frame: what drawing in tiles costs beyond the floor.
void BM_EngineFrame(benchmark::State& state) {
    PlayedMovie m(movie());
    swf::RenderPool pool(static_cast<int>(state.range(0)));
    swf::FrameRenderer renderer(pool);
    const double cpu = processCpuMs();
    for (auto _ : state) {
        m.player.advance(34);
        QImage img = renderer.render(m.player.snapshot(), QSize(kW, kH), swf::Quality::High);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["threads"] = static_cast<double>(pool.threads());
    state.counters["cpu_ms"] = cpuPerIteration(state, cpu);
}

QPainterPath floorPath() {
    QPainterPath path;
    path.moveTo(-600, -300);
    path.lineTo(500, -300);
    path.quadTo(600, -300, 600, -200);
    path.lineTo(600, 300);
    path.lineTo(-500, 300);
    path.quadTo(-600, 300, -600, 200);
    path.closeSubpath();
    return path;
}

std::vector<QBrush> floorBrushes() {
    QImage tile(64, 64, QImage::Format_ARGB32_Premultiplied);
    std::vector<uint32_t> px = checker();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            tile.setPixel(x, y, px[static_cast<size_t>(y) * 64 + static_cast<size_t>(x)]);
    std::vector<QBrush> brushes;
    for (int k = 0; k < kShapes; ++k) {
        QColor c(k * 40 % 256, (255 - k * 12) % 256, k * 90 % 256, 220);
        if (k % 4 == 0) {
            brushes.emplace_back(c);
        } else if (k % 4 == 1) {
            QLinearGradient g(-600, 0, 600, 0);
            g.setColorAt(0, c);
            g.setColorAt(1, Qt::black);
            brushes.emplace_back(g);
        } else if (k % 4 == 2) {
            QRadialGradient g(0, 0, 600);
            g.setColorAt(0, Qt::white);
            g.setColorAt(0.5, c);
            g.setColorAt(1, QColor(0, 0, 60, 200));
            brushes.emplace_back(g);
        } else {
            QBrush b(tile);
            b.setTransform(QTransform::fromScale(20, 20).translate(-30, -20));
            brushes.push_back(b);
        }
    }
    return brushes;
}

// Drawn on one thread of Qt's pool, where QPainter stays on that one thread.
void BM_QPainterFloor(benchmark::State& state) {
    const QPainterPath path = floorPath();
    const std::vector<QBrush> brushes = floorBrushes();
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    QTransform stage = QTransform::fromScale(1 / 20.0, 1 / 20.0);
    const swf::RenderPool one(1);
    int frame = 0;
    const double cpu = processCpuMs();
    for (auto _ : state) {
        one.run(1, [&](int) {
            img.fill(Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            QPen pen(Qt::black, 20);
            for (int i = 0; i < kObjects; ++i) {
                swf::Matrix m = placement(i, frame % kFrames);
                p.setTransform(QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty) * stage);
                p.setPen(pen);
                p.setBrush(brushes[static_cast<size_t>(i % kShapes)]);
                p.drawPath(path);
            }
        });
        ++frame;
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["cpu_ms"] = cpuPerIteration(state, cpu);
}

// Showing a ready frame: one copy of its pixels into another image of its size.
void BM_Blit(benchmark::State& state) {
    PlayedMovie m(movie());
    QImage frame(kW, kH, QImage::Format_ARGB32_Premultiplied);
    m.player.render(frame);
    QImage screen(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&screen);
        p.drawImage(0, 0, frame);
        p.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
}

// The stress scene standing still, with one 20 x 20 px square crossing it.
Bytes stillSceneMovie() {
    SwfWriter w(10, pxRect(0, 0, kW, kH), 30);
    w.setBackground({255, 255, 255, 255});
    w.defineBitsLossless2(100, 64, 64, checker());
    for (int k = 0; k < kShapes; ++k)
        w.defineShape(3, static_cast<uint16_t>(k + 1), pxRect(-30, -20, 60, 40), shapeOf(k));
    w.defineRect(50, pxRect(0, 0, 20, 20), {255, 0, 0, 255});
    for (int i = 0; i < kObjects; ++i)
        w.place2(Place::at(static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i % kShapes + 1),
                           placement(i, 0)));
    for (int f = 0; f < kFrames; ++f) {
        Place p = Place::at(2000, 50, translate((100 + f * 7) * 20.0, (300 + f * 3) * 20.0));
        if (f > 0) p.move = true, p.charId = -1;
        w.place2(p);
        w.showFrame();
    }
    w.end();
    return w.finish(Compression::Zlib);
}

// One object moving over a still scene, on one thread: drawn in part (range 1) or whole.
void BM_OneObjectMoves(benchmark::State& state) {
    PlayedMovie m(stillSceneMovie());
    swf::RenderPool one(1);
    swf::FrameRenderer renderer(one);
    const bool partial = state.range(0) == 1;
    QImage whole(kW, kH, QImage::Format_ARGB32_Premultiplied);
    renderer.render(m.player.snapshot(), QSize(kW, kH), swf::Quality::High);
    for (auto _ : state) {
        m.player.advance(34);
        if (partial) {
            QImage img = renderer.render(m.player.snapshot(), QSize(kW, kH), swf::Quality::High);
            benchmark::DoNotOptimize(img.constBits());
        } else {
            m.player.render(whole);
            benchmark::DoNotOptimize(whole.constBits());
        }
    }
}

// A page of text: 40 lines across the whole frame, in a system font, all moving a pixel a
// frame, drawn on one thread. Each line crosses every column of tiles.
Bytes textMovie() {
    SwfWriter w(10, pxRect(0, 0, kW, kH), 30);
    w.setBackground({255, 255, 255, 255});
    w.defineDeviceFont(1, "_sans");
    std::string line;
    while (line.size() < 200) line += "The quick brown fox jumps over the lazy dog. ";
    constexpr int kLines = 40;
    for (int i = 0; i < kLines; ++i)
        w.defineEditText(static_cast<uint16_t>(10 + i), pxRect(0, 0, kW, 18), line, 1, 280,
                         {static_cast<uint8_t>(i * 6), 0, 0, 255});
    for (int f = 0; f < kFrames; ++f) {
        for (int i = 0; i < kLines; ++i) {
            Place p = Place::at(static_cast<uint16_t>(i + 1), static_cast<uint16_t>(10 + i),
                                translate((f - i % 7) * 20.0, (i * 18 + f % 3) * 20.0));
            if (f > 0) p.move = true, p.charId = -1;
            w.place2(p);
        }
        w.showFrame();
    }
    w.end();
    return w.finish(Compression::Zlib);
}

void BM_TextFrame(benchmark::State& state) {
    PlayedMovie m(textMovie());
    swf::RenderPool one(1);
    swf::FrameRenderer renderer(one);
    for (auto _ : state) {
        m.player.advance(34);
        QImage img = renderer.render(m.player.snapshot(), QSize(kW, kH), swf::Quality::High);
        benchmark::DoNotOptimize(img.constBits());
    }
}

const Bytes& movieOf(int objects) {
    static std::map<int, Bytes> movies;
    auto it = movies.find(objects);
    if (it == movies.end()) it = movies.emplace(objects, stressMovie(objects, 4)).first;
    return it->second;
}

// Growth with the number of objects, all moving: a whole frame drawn on one thread, the
// frame's snapshot, loading the movie.
void BM_DrawObjects(benchmark::State& state) {
    PlayedMovie m(movieOf(static_cast<int>(state.range(0))));
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        m.player.advance(34);
        m.player.render(img);
        benchmark::DoNotOptimize(img.constBits());
    }
}

void BM_SnapshotObjects(benchmark::State& state) {
    PlayedMovie m(movieOf(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        m.player.advance(34);
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.player.snapshot().items.size());
    }
}

void BM_LoadObjects(benchmark::State& state) {
    const Bytes& file = movieOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto movie = swf::parseMovie(
            file, std::make_shared<swf::Diagnostics>("stress.swf", [](const std::string&) {}));
        benchmark::DoNotOptimize(movie->root()->framesLoaded());
    }
}

void median5(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_QPainterFloor)->Apply(median5);
BENCHMARK(BM_EngineFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Apply(median5);
BENCHMARK(BM_Blit)->Apply(median5);
BENCHMARK(BM_OneObjectMoves)->Arg(0)->Arg(1)->Apply(median5);
BENCHMARK(BM_TextFrame)->Apply(median5);
BENCHMARK(BM_DrawObjects)->RangeMultiplier(10)->Range(10, 10000)->Apply(median5);
BENCHMARK(BM_SnapshotObjects)
    ->RangeMultiplier(10)
    ->Range(10, 10000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_LoadObjects)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMillisecond);

}  // namespace
