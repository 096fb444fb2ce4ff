// Drawing 1000 parsed shapes a frame at 1280x720, against drawing the same paths with the
// same brushes and pens straight through QPainter: the engine's cost over Qt's own.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "swf/shapecharacter.h"
#include "swf/shapes.h"
#include "tests/swfwriter/swfwriter.h"

namespace {

constexpr int kShapes = 1000;
constexpr int P = swf::kTwipsPerPixel;

// A rounded twelve-point star, about 60 px across, with an outline; every fifth one has a
// radial gradient instead of a solid fill.
std::shared_ptr<swf::ShapeCharacter> makeShape(int i) {
    swftest::ShapeBuilder s;
    swftest::Fill fill = swftest::Fill::solid({uint8_t(i * 37), uint8_t(i * 11), 200, 255});
    if (i % 5 == 0)
        fill = swftest::Fill::radial({0.002, 0, 0, 0.002, 0, 0},
                                     {{0, {255, 255, 0, 255}}, {255, {0, 0, 128, 255}}});
    swftest::Line line;
    line.width = 2 * P;
    line.color = {0, 0, 0, 255};
    s.fill1(s.addFill(fill)).line(s.addLine(line));
    const int points = 12;
    auto at = [](int k, double r) {
        double a = k * M_PI / 12;
        return std::pair{int32_t(std::lround(std::cos(a) * r * P)),
                         int32_t(std::lround(std::sin(a) * r * P))};
    };
    auto [x0, y0] = at(0, 30);
    s.moveTo(x0, y0);
    for (int k = 1; k <= 2 * points; ++k) {
        auto [cx, cy] = at(2 * k - 1, k % 2 ? 18 : 34);
        auto [x, y] = at(2 * k, k % 2 ? 16 : 30);
        s.curveTo(cx, cy, x, y);
    }
    s.lineTo(x0, y0);
    swftest::BitWriter w;
    w.u16(static_cast<uint16_t>(i + 1));
    w.rect({-40 * P, 40 * P, -40 * P, 40 * P});
    w.bytes(s.shapeWithStyle(3));
    auto r = swf::parseShapeTag(32, w.data(), {});
    return std::static_pointer_cast<swf::ShapeCharacter>(r.character);
}

struct Scene {
    Scene() : frame(1280, 720, QImage::Format_ARGB32_Premultiplied) {
        for (int i = 0; i < kShapes; ++i) {
            shapes.push_back(makeShape(i));
            QTransform t;
            t.scale(1.0 / P, 1.0 / P);
            t.translate((i % 40) * 32 * P + 20 * P,
                        static_cast<double>((i / 40) * 28 * P + 20 * P));
            t.rotate(i * 7.0);
            placements.push_back(t);
        }
    }
    QImage frame;
    std::vector<std::shared_ptr<swf::ShapeCharacter>> shapes;
    std::vector<QTransform> placements;
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_DrawShapes(benchmark::State& state) {
    Scene& s = scene();
    swf::DrawOptions opt{static_cast<swf::Quality>(state.range(0))};
    for (auto _ : state) {
        s.frame.fill(Qt::white);
        QPainter p(&s.frame);
        for (int i = 0; i < kShapes; ++i) {
            p.setTransform(s.placements[i]);
            s.shapes[i]->draw(p, {}, 0, opt);
        }
    }
}
BENCHMARK(BM_DrawShapes)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_DrawSamePathsWithQPainter(benchmark::State& state) {
    Scene& s = scene();
    const bool aa = state.range(0) != 2;
    QPen pen(Qt::black, 2 * P, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (auto _ : state) {
        s.frame.fill(Qt::white);
        QPainter p(&s.frame);
        p.setRenderHint(QPainter::Antialiasing, aa);
        for (int i = 0; i < kShapes; ++i) {
            p.setTransform(s.placements[i]);
            for (const auto& layer : s.shapes[i]->layers()) {
                for (const auto& part : layer.fillParts)
                    p.fillPath(part.path, layer.fills[part.style].cachedBrush);
                for (const auto& part : layer.lineParts) p.strokePath(part.path, pen);
            }
        }
    }
}
BENCHMARK(BM_DrawSamePathsWithQPainter)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
