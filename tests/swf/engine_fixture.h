#pragma once

#include <QImage>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "swf/clock.h"
#include "swf/diagnostics.h"
#include "swf/movieparser.h"
#include "swf/player.h"
#include "tests/swfwriter/swfwriter.h"

// Helpers for the engine core's tests: movies built with the writer, parsed in memory or
// played by a Player on a manual clock, with the problem reports caught.
namespace enginetest {

using swftest::Bytes;

struct Reports {
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    swf::Diagnostics::Sink sink() const {
        auto l = lines;
        return [l](const std::string& s) { l->push_back(s); };
    }
    bool has(const std::string& part) const {
        for (auto& s : *lines)
            if (s.find(part) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string out;
        for (auto& s : *lines) out += s + "\n";
        return out;
    }
};

inline std::shared_ptr<swf::Movie> parse(const Bytes& file, const Reports& r,
                                         swf::LoadLimits limits = {}) {
    return swf::parseMovie(file, std::make_shared<swf::Diagnostics>("t.swf", r.sink()), limits);
}

// A player on a manual clock with a movie loaded from bytes, waited for.
struct Playing {
    swf::ManualClock clock;
    Reports reports;
    swf::Player player{&clock, reports.sink()};

    // As the program starts a movie: the movie's own background, then the movie.
    explicit Playing(const Bytes& file) {
        player.setBGColor("-1");
        player.setMovieData(file, "t.swf");
        EXPECT_TRUE(player.waitUntilLoaded());
    }
    // Frames at the movie's rate: `n` frame intervals of clock time.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance(std::lround(1000 / player.frameRate()));
            player.tick();
        }
    }
    QImage render(int w, int h) {
        QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
        player.render(img);
        return img;
    }
};

// A movie of `frames` frames at 10 fps on a 100 x 100 px stage, each frame showing one
// rectangle at depth 1 (character 1) moved right by 10 px a frame, then the End tag.
inline swftest::SwfWriter movingRect(int frames) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 10);
    w.setBackground({255, 255, 255, 255});
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    w.place2(swftest::Place::at(1, 1));
    w.showFrame();
    for (int f = 1; f < frames; ++f) {
        w.place2(swftest::Place::moveTo(1, swftest::translate(f * 200, 0)));
        w.showFrame();
    }
    w.end();
    return w;
}

inline bool near(QColor a, QColor b, int tol = 10) {
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

#define EXPECT_PIXEL(img, x, y, want)                               \
    EXPECT_TRUE(enginetest::near((img).pixelColor(x, y), want))     \
        << "pixel (" << (x) << "," << (y) << ") is "                \
        << (img).pixelColor(x, y).name().toStdString() << ", want " \
        << QColor(want).name().toStdString()

}  // namespace enginetest
