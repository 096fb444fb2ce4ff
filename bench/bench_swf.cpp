// The engine on a stress movie at 1280 x 720: a thousand shapes a frame, with solid,
// gradient and bitmap fills, all moving every frame. BM_PlayerFrame is what the player
// spends per frame (step and draw); BM_QPainterFloor draws the same paths with the same
// brushes straight through QPainter, the floor any renderer on Qt stands on.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "swf/movieparser.h"
#include "swf/player.h"
#include "tests/swfwriter/swfwriter.h"

using namespace swftest;

namespace {

constexpr int kW = 1280, kH = 720, kObjects = 1000, kFrames = 30, kShapes = 16;
constexpr double kPi = 3.14159265358979323846;

swf::Matrix placement(int i, int frame) {
    double a = i * 0.37 + frame * 0.05;
    double x = (i * 97 % kW) * 20.0, y = (i * 53 % kH) * 20.0;
    return scaleRotate(0.6 + (i % 5) * 0.2, 0.6 + (i % 3) * 0.3, a, x, y);
}

// Shape k: a 60 x 40 px rounded box; fills rotate through solid, linear, radial and bitmap.
ShapeBuilder shapeOf(int k) {
    ShapeBuilder s;
    swf::Rgba c{static_cast<uint8_t>(k * 40), static_cast<uint8_t>(255 - k * 12),
                static_cast<uint8_t>(k * 90), 220};
    swf::Matrix g = scaleRotate(60 * 20 / 32768.0, 40 * 20 / 32768.0, 0, 0, 0);
    Fill f = k % 4 == 0   ? Fill::solid(c)
             : k % 4 == 1 ? Fill::linear(g, {{0, c}, {255, {0, 0, 0, 255}}})
             : k % 4 == 2
                 ? Fill::radial(g, {{0, {255, 255, 255, 255}}, {128, c}, {255, {0, 0, 60, 200}}})
                 : Fill::bitmap(100, scaleRotate(20, 20, 0, -600, -400), Fill::RepeatingBitmap);
    s.fill1(s.addFill(f)).line(s.addLine(Line{20, {0, 0, 0, 255}}));
    s.moveTo(-600, -300)
        .lineTo(500, -300)
        .curveTo(600, -300, 600, -200)
        .lineTo(600, 300)
        .lineTo(-500, 300)
        .curveTo(-600, 300, -600, 200)
        .lineTo(-600, -300);
    return s;
}

std::vector<uint32_t> checker() {
    std::vector<uint32_t> px(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            px[static_cast<size_t>(y * 64 + x)] = ((x / 8 + y / 8) % 2) ? 0xffd04020u : 0xff2040d0u;
    return px;
}

Bytes stressMovie() {
    SwfWriter w(10, pxRect(0, 0, kW, kH), 30);
    w.setBackground({255, 255, 255, 255});
    w.defineBitsLossless2(100, 64, 64, checker());
    for (int k = 0; k < kShapes; ++k)
        w.defineShape(3, static_cast<uint16_t>(k + 1), pxRect(-30, -20, 60, 40), shapeOf(k));
    for (int f = 0; f < kFrames; ++f) {
        for (int i = 0; i < kObjects; ++i) {
            Place p = Place::at(static_cast<uint16_t>(i + 1),
                                static_cast<uint16_t>(i % kShapes + 1), placement(i, f));
            if (f > 0) p.move = true, p.charId = -1;
            w.place2(p);
        }
        w.showFrame();
    }
    w.end();
    return w.finish(Compression::Zlib);
}

const Bytes& movie() {
    static const Bytes m = stressMovie();
    return m;
}

void BM_PlayerFrame(benchmark::State& state) {
    swf::ManualClock clock;
    swf::Player player(&clock, [](const std::string&) {});
    player.setBGColor("-1");
    player.setMovieData(movie(), "stress.swf");
    player.waitUntilLoaded();
    player.play();
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        player.advance(34);
        player.render(img);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["objects"] = kObjects;
}

// Taking the frame apart into draw items, as the UI thread does when a render worker paints.
void BM_Snapshot(benchmark::State& state) {
    swf::ManualClock clock;
    swf::Player player(&clock, [](const std::string&) {});
    player.setMovieData(movie(), "stress.swf");
    player.waitUntilLoaded();
    player.play();
    for (auto _ : state) {
        player.advance(34);
        benchmark::DoNotOptimize(player.snapshot().items.size());
    }
}

void BM_Load(benchmark::State& state) {
    for (auto _ : state) {
        auto m = swf::parseMovie(
            movie(), std::make_shared<swf::Diagnostics>("stress.swf", [](const std::string&) {}));
        benchmark::DoNotOptimize(m->root()->framesLoaded());
    }
}

void BM_QPainterFloor(benchmark::State& state) {
    QPainterPath path;
    path.moveTo(-600, -300);
    path.lineTo(500, -300);
    path.quadTo(600, -300, 600, -200);
    path.lineTo(600, 300);
    path.lineTo(-500, 300);
    path.quadTo(-600, 300, -600, 200);
    path.closeSubpath();
    QImage tile(64, 64, QImage::Format_ARGB32_Premultiplied);
    std::vector<uint32_t> px = checker();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) tile.setPixel(x, y, px[static_cast<size_t>(y * 64 + x)]);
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
    QImage img(kW, kH, QImage::Format_ARGB32_Premultiplied);
    QTransform stage = QTransform::fromScale(1 / 20.0, 1 / 20.0);
    int frame = 0;
    for (auto _ : state) {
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
        ++frame;
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["objects"] = kObjects;
}

BENCHMARK(BM_PlayerFrame)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_QPainterFloor)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace
