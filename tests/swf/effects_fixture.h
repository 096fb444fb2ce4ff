#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/swf/engine_fixture.h"
#include "tests/swfwriter/effects.h"

// Movies of one or two rectangles with effects on a white 100 x 100 px stage, and the
// reference values the tests compare pixels with, worked out directly from the definitions.
namespace effectstest {

using swftest::Bytes;
using swftest::pxRect;
using swftest::Rgba;

// A stage with rectangle character 1 (`color`, px rect x, y, w, h) placed at depth 1
// through PlaceObject3 with `place`'s effects.
inline Bytes rectMovie(Rgba color, int x, int y, int w, int h, swftest::Place3 place) {
    swftest::SwfWriter m(8, pxRect(0, 0, 100, 100), 10);
    m.setBackground({255, 255, 255, 255});
    m.defineRect(1, pxRect(x, y, w, h), color);
    place.depth = 1;
    place.charId = 1;
    swftest::place3(m, place);
    m.showFrame();
    m.end();
    return m.finish();
}

inline QImage show(const Bytes& movie, int w = 100, int h = 100) {
    enginetest::Playing p(movie);
    return p.render(w, h);
}

// Weight of offset k in a box `size` pixels wide: whole inside, the fraction at its ends.
inline double boxWeight(double size, int k) {
    return std::clamp(size / 2 - std::abs(k) + 0.5, 0.0, 1.0) / size;
}

// A 1-D coverage profile blurred by the box, by direct sums.
inline std::vector<double> blurred(const std::vector<double>& in, double size, int passes = 1) {
    std::vector<double> cur = in;
    for (int p = 0; p < passes; ++p) {
        std::vector<double> out(cur.size(), 0);
        for (int x = 0; x < int(cur.size()); ++x)
            for (int k = -int(size); k <= int(size); ++k)
                if (x + k >= 0 && x + k < int(cur.size()))
                    out[x] += boxWeight(size, k) * cur[x + k];
        cur = out;
    }
    return cur;
}

// Coverage of [from, to) along a row of `n` pixels.
inline std::vector<double> span(int n, int from, int to) {
    std::vector<double> v(size_t(n), 0);
    for (int x = from; x < to; ++x) v[size_t(x)] = 1;
    return v;
}

// `c` at opacity `a` over white.
inline QColor overWhite(QColor c, double a) {
    auto ch = [a](int v) { return int(std::lround(255 * (1 - a) + v * a)); };
    return QColor(ch(c.red()), ch(c.green()), ch(c.blue()));
}

}  // namespace effectstest
