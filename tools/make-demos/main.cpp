// Writes Kvadrik's demo movies into a folder: make-demos DIR
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/swfwriter/swfwriter.h"
#include "tools/make-demos/melody.h"

using namespace swftest;
using swf::ColorTransform;
using swf::Matrix;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int P = 20;  // twips per pixel

// A closed ring of 16 curves around (cx, cy): radius r(i) at anchor i, control points on the
// circle's tangents when `round`, else halfway (straight edges).
void ring(ShapeBuilder& s, double cx, double cy, double (*radius)(int), bool round) {
    auto pt = [&](double a, double r) {
        return std::pair<int32_t, int32_t>{static_cast<int32_t>(std::lround(cx + r * std::cos(a))),
                                           static_cast<int32_t>(std::lround(cy + r * std::sin(a)))};
    };
    const int n = 16;
    auto [x0, y0] = pt(0, radius(0));
    s.moveTo(x0, y0);
    for (int i = 1; i <= n; ++i) {
        double a0 = 2 * kPi * (i - 1) / n, a1 = 2 * kPi * i / n;
        auto [ax, ay] = pt(a1, radius(i % n));
        int32_t qx, qy;
        if (round) {
            auto q = pt((a0 + a1) / 2, radius(0) / std::cos(kPi / n));
            qx = q.first, qy = q.second;
        } else {
            auto [px, py] = pt(a0, radius(i - 1));
            qx = (px + ax) / 2, qy = (py + ay) / 2;
        }
        s.curveTo(qx, qy, ax, ay);
    }
}

void circle(ShapeBuilder& s, double cx, double cy, double r) {
    static double radius;
    radius = r;
    ring(
        s, cx, cy, [](int) { return radius; }, true);
}

Matrix gradientBox(double x, double y, double w, double h, double angle = 0) {
    // Gradient space is 32768 twips across, centred on the origin.
    Matrix m = scaleRotate(w / 32768.0, h / 32768.0, angle, x + w / 2, y + h / 2);
    return m;
}

// 01-welcome: a title fading in over a gradient and a ball bouncing across; stops at the end.
// Every demo is 4:3, the player's default aspect, so that none shows squashed.
Bytes welcome() {
    const int W = 640, H = 480, frames = 150;
    const int dy = 60;  // the scene, drawn for 640 x 360, in the middle of the frame
    SwfWriter w(8, pxRect(0, 0, W, H), 30);
    w.setBackground({12, 16, 40, 255});
    ShapeBuilder bg;
    bg.rect(pxRect(0, 0, W, H),
            bg.addFill(Fill::linear(
                gradientBox(0, 0, W * P, H * P, kPi / 2),
                {{0, {18, 24, 72, 255}}, {160, {54, 28, 96, 255}}, {255, {12, 10, 30, 255}}})));
    w.defineShape(3, 1, pxRect(0, 0, W, H), bg);

    ShapeBuilder ball;
    int ballFill = ball.addFill(Fill::radial(
        gradientBox(-40 * P, -40 * P, 70 * P, 70 * P),
        {{0, {255, 250, 220, 255}}, {90, {255, 170, 40, 255}}, {255, {150, 30, 10, 255}}}));
    ball.fill1(ballFill);
    circle(ball, 0, 0, 30 * P);
    w.defineShape(3, 2, pxRect(-30, -30, 60, 60), ball);

    ShapeBuilder shadow;
    shadow.fill1(shadow.addFill(Fill::radial(gradientBox(-30 * P, -8 * P, 60 * P, 16 * P),
                                             {{0, {0, 0, 0, 140}}, {255, {0, 0, 0, 0}}})));
    shadow.rect(pxRect(-30, -8, 60, 16), 1);
    w.defineShape(3, 3, pxRect(-30, -8, 60, 16), shadow);

    ShapeBuilder floor;
    floor.rect(pxRect(0, 300 + dy, W, 2), floor.addFill(Fill::solid({140, 150, 220, 120})));
    w.defineShape(3, 4, pxRect(0, 300 + dy, W, 2), floor);

    w.defineDeviceFont(5, "_sans", true);
    w.defineEditText(6, pxRect(0, 40 + dy, W, 90), "Kvadrik", 5, 64 * P, {255, 255, 255, 255}, 2);
    w.defineDeviceFont(7, "_sans");
    w.defineEditText(8, pxRect(0, 130 + dy, W, 40), "Flash movies, played on Linux", 7, 24 * P,
                     {170, 190, 255, 255}, 2);

    w.place2(Place::at(1, 1));
    w.place2(Place::at(2, 4));
    auto fade = [](int f) {
        ColorTransform cx;
        cx.aMul = static_cast<int16_t>(std::min(256, f * 256 / 30));
        return cx;
    };
    for (int f = 0; f < frames; ++f) {
        double t = f / double(frames - 1);
        double x = 60 + t * (W - 120);
        // Bounces that lose height: |cos| arches under a decaying envelope.
        double height = 200 * std::exp(-2.2 * t) * std::fabs(std::cos(t * kPi * 4.5));
        double y = 270 + dy - height;
        double squash = height < 12 ? 1.0 + (12 - height) / 40 : 1.0;
        Place title = Place::at(10, 6);
        Place sub = Place::at(11, 8);
        Place ballP = Place::at(
            21, 2, scaleRotate(squash, 1 / squash, 0, x * P, (y + 30 * (1 - 1 / squash)) * P));
        double shadowScale = 0.5 + 0.5 * (1 - height / 200);
        Place shadowP =
            Place::at(20, 3, scaleRotate(shadowScale, shadowScale, 0, x * P, (302 + dy) * P));
        for (Place* p : {&title, &sub, &ballP, &shadowP}) {
            if (f > 0) {
                p->move = true;
                p->charId = -1;
            }
        }
        title.hasCx = sub.hasCx = f <= 30;
        title.cx = fade(f);
        sub.cx = fade(std::max(0, f - 10));
        if (f <= 30) w.place2(title);
        if (f <= 40) {
            sub.hasCx = true;
            w.place2(sub);
        }
        w.place2(shadowP);
        w.place2(ballP);
        if (f == frames - 1) w.doAction(act::stop());
        w.showFrame();
    }
    w.end();
    return w.finish(Compression::Zlib);
}

// 02-orbits: six copies of a spinning sprite around a pulsing centre; loops for ever.
Bytes orbits() {
    const int W = 640, H = 480, frames = 90;
    SwfWriter w(8, pxRect(0, 0, W, H), 30);
    w.setBackground({8, 8, 16, 255});
    ShapeBuilder petal;
    int grad = petal.addFill(Fill::linear(gradientBox(-40 * P, -12 * P, 80 * P, 24 * P),
                                          {{0, {255, 255, 255, 255}}, {255, {255, 255, 255, 60}}}));
    int edge = petal.addLine(Line{2 * P, {255, 255, 255, 200}});
    petal.fill1(grad)
        .line(edge)
        .moveTo(-40 * P, 0)
        .curveTo(0, -24 * P, 40 * P, 0)
        .curveTo(0, 24 * P, -40 * P, 0);
    w.defineShape(3, 1, pxRect(-40, -12, 80, 24), petal);

    TagList spin;  // one petal turning once in 45 frames, at 60 px from the sprite's centre
    for (int f = 0; f < 45; ++f) {
        Place p = Place::at(1, 1, scaleRotate(1, 1, 2 * kPi * f / 45, 0, 0));
        if (f > 0) p.move = true, p.charId = -1;
        spin.place2(p);
        spin.showFrame();
    }
    spin.end();
    w.defineSprite(2, spin);

    ShapeBuilder core;
    core.fill1(core.addFill(Fill::radial(
        gradientBox(-50 * P, -50 * P, 100 * P, 100 * P),
        {{0, {255, 255, 200, 255}}, {120, {255, 140, 60, 230}}, {255, {120, 20, 80, 0}}})));
    circle(core, 0, 0, 50 * P);
    w.defineShape(3, 3, pxRect(-50, -50, 100, 100), core);

    const Rgba colours[6] = {{255, 90, 90, 255},  {255, 200, 60, 255},  {120, 255, 120, 255},
                             {80, 200, 255, 255}, {150, 120, 255, 255}, {255, 110, 220, 255}};
    for (int i = 0; i < 6; ++i) {
        double a = 2 * kPi * i / 6;
        Place p =
            Place::at(static_cast<uint16_t>(10 + i), 2,
                      scaleRotate(1, 1, a, (static_cast<double>(W / 2) + 130 * std::cos(a)) * P,
                                  (static_cast<double>(H / 2) + 130 * std::sin(a)) * P));
        p.hasCx = true;
        p.cx.rMul = static_cast<int16_t>(colours[i].r);
        p.cx.gMul = static_cast<int16_t>(colours[i].g);
        p.cx.bMul = static_cast<int16_t>(colours[i].b);
        w.place2(p);
    }
    for (int f = 0; f < frames; ++f) {
        double s = 1 + 0.25 * std::sin(2 * kPi * f / frames);
        Place c = Place::at(
            30, 3,
            scaleRotate(s, s, 0, static_cast<double>(W / 2 * P), static_cast<double>(H / 2 * P)));
        if (f > 0) c.move = true, c.charId = -1;
        w.place2(c);
        w.showFrame();
    }
    w.end();
    return w.finish(Compression::Zlib);
}

double starRadius(int i) {
    return (i % 2 ? 40 : 100) * P;
}
double roundRadius(int) {
    return 90 * P;
}

// 03-morph: a circle turning into a star and back, with stripes seen through a moving mask.
Bytes morph() {
    const int W = 480, H = 360, frames = 96;
    SwfWriter w(8, pxRect(0, 0, W, H), 24);
    w.setBackground({250, 248, 240, 255});
    ShapeBuilder stripes;
    int ink = stripes.addFill(Fill::solid({40, 60, 90, 255}));
    for (int x = 0; x < W; x += 24) stripes.rect(pxRect(x, 0, 12, H), ink);
    w.defineShape(3, 1, pxRect(0, 0, W, H), stripes);
    w.defineRect(2, pxRect(0, 0, 90, H), {0, 0, 0, 255});  // the mask band

    ShapeBuilder start, end;
    start.fill1(1);
    ring(start, 0, 0, roundRadius, true);
    ring(end, 0, 0, starRadius, false);
    Fill a = Fill::radial(gradientBox(-90 * P, -90 * P, 180 * P, 180 * P),
                          {{0, {120, 255, 230, 255}}, {255, {0, 120, 130, 255}}});
    Fill b = Fill::radial(gradientBox(-100 * P, -100 * P, 200 * P, 200 * P),
                          {{0, {255, 230, 120, 255}}, {255, {200, 30, 120, 255}}});
    w.defineMorphShape(3, pxRect(-95, -95, 190, 190), pxRect(-100, -100, 200, 200), {{a, b}}, {},
                       start, end);

    for (int f = 0; f < frames; ++f) {
        double t = 0.5 - 0.5 * std::cos(2 * kPi * f / frames);
        Place mask = Place::at(1, 2, translate((std::fmod(f * 6.0, W + 90) - 90) * P, 0));
        mask.clipDepth = 2;
        Place band = Place::at(2, 1);
        Place shape = Place::at(3, 3,
                                scaleRotate(1, 1, t * kPi / 4, static_cast<double>(W / 2 * P),
                                            static_cast<double>(H / 2 * P)));
        shape.ratio = static_cast<int>(std::lround(t * 65535));
        if (f > 0) {
            for (Place* p : {&mask, &shape}) p->move = true, p->charId = -1;
            mask.clipDepth = -1;
        }
        w.place2(mask);
        if (f == 0) w.place2(band);
        w.place2(shape);
        w.showFrame();
    }
    w.end();
    return w.finish(Compression::Lzma);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-demos DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = writeFile(dir + "/01-welcome.swf", welcome()) &&
              writeFile(dir + "/02-orbits.swf", orbits()) &&
              writeFile(dir + "/03-morph.swf", morph()) &&
              writeFile(dir + "/04-melody.swf", demos::melody());
    if (!ok) std::fprintf(stderr, "make-demos: cannot write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
