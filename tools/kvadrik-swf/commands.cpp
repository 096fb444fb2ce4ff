#include "tools/kvadrik-swf/commands.h"

#include <QElapsedTimer>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "swf/actions.h"
#include "swf/movieparser.h"
#include "swf/player.h"
#include "swf/tagreader.h"
#include "tools/kvadrik-swf/audio.h"

namespace swftool {
namespace {

constexpr int kMaxSide = 8192;  // an image of 8192 x 8192 already takes 256 MiB

bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find_first_of("xX");
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        if (a != x || b != s.size() - x - 1) return false;
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide;
}

bool parseSeconds(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && out > 0 && out <= 3600;
    } catch (...) {
        return false;
    }
}

std::string fileName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The movie loaded and played as the program's control would: its own background, every
// frame actions and all.
struct Session {
    swf::ManualClock clock;
    swf::Player player{&clock};

    // `playing`: started as the program starts a movie, playing from the moment it is set,
    // so that a stop in its first frame holds.
    bool open(const std::string& path, bool playing = false) {
        player.setBGColor("-1");
        player.setMovie(path);
        if (playing) player.play();
        player.waitUntilLoaded(600000);
        if (!player.movieData() || !player.movieData()->headerReady() ||
            player.totalFrames() == 0) {
            std::fprintf(stderr, "kvadrik-swf: %s: no frame to show\n", path.c_str());
            return false;
        }
        return true;
    }

    // Plays on to root frame `n`, one frame interval at a time. A movie that stops itself or
    // jumps elsewhere is sent on to the next frame, so that sprites have played as long as
    // they would have by the time the frame is reached.
    void playTo(int n) {
        player.gotoFrame(0);
        player.play();
        for (int f = 1; f <= n; ++f) step(f);
    }

    // Plays `n` frame steps from the start exactly as the player does: the movie's clock
    // moves one frame interval a step, so scripts, intervals and stops all take their course.
    void playSteps(int n) {
        double interval = 1000.0 / player.frameRate();
        int64_t start = clock.nowMs();
        for (int i = 1; i <= n; ++i) {
            int64_t due = start + static_cast<int64_t>(std::ceil(i * interval));
            clock.advance(due - clock.nowMs());
            player.tick();
        }
    }

    void step(int f) {
        player.advance(static_cast<int>(std::ceil(1000.0 / player.frameRate())));
        if (player.currentFrame() != f) {
            player.gotoFrame(f);
            player.play();
        }
    }

    QSize size(const Options& o) const {
        if (o.width > 0) return {o.width, o.height};
        const swf::Rect& r = player.movieData()->header.frame;
        int w = std::clamp(static_cast<int>(std::lround(r.width() / 20.0)), 1, kMaxSide);
        int h = std::clamp(static_cast<int>(std::lround(r.height() / 20.0)), 1, kMaxSide);
        return {w, h};
    }
};

std::string formatRate(double rate) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", rate);
    return buf;
}

}  // namespace

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string* error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--steps" && hasValue) {
            try {
                out.steps = std::stoi(args[++i]);
            } catch (...) {
                out.steps = -1;
            }
            if (out.steps < 0 || out.steps > 1000000) {
                *error = "bad step count \"" + args[i] + "\" (want 0 to 1000000)";
                return false;
            }
        } else if (a == "--trace") {
            out.trace = true;
        } else if (a == "--frame" && hasValue) {
            try {
                out.frame = std::stoi(args[++i]);
            } catch (...) {
                *error = "bad frame number \"" + args[i] + "\"";
                return false;
            }
            if (out.frame < 0) {
                *error = "the frame number must be 0 or more";
                return false;
            }
        } else if (a == "--seconds" && hasValue) {
            if (!parseSeconds(args[++i], out.seconds)) {
                *error = "bad length \"" + args[i] + "\" (want seconds, more than 0 up to 3600)";
                return false;
            }
        } else if (a == "--size" && hasValue) {
            if (!parseSize(args[++i], out.width, out.height)) {
                *error = "bad size \"" + args[i] + "\" (want WxH, 1 to 8192 pixels)";
                return false;
            }
        } else if (a == "-o" && hasValue) {
            out.output = args[++i];
        } else if (!a.empty() && a[0] == '-') {
            *error = "unknown or incomplete option \"" + a + "\"";
            return false;
        } else if (out.file.empty()) {
            out.file = a;
        } else {
            *error = "more than one file given";
            return false;
        }
    }
    if (out.file.empty()) {
        *error = "no file given";
        return false;
    }
    return true;
}

int info(const Options& o) {
    std::ifstream in(o.file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kvadrik-swf: %s: cannot open\n", o.file.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    auto diag = std::make_shared<swf::Diagnostics>(fileName(o.file));
    auto movie = swf::parseMovie(bytes, diag);
    if (!movie->headerReady()) return 1;  // the reason is on standard error already
    const swf::MovieHeader& h = movie->header;
    std::printf("signature: %s\n", movie->file.signature().c_str());
    std::printf("version: %d\n", movie->file.version);
    // Twips to pixels with the fraction kept: a 550.5 px stage is not a 551 px one.
    std::printf("size: %gx%g\n", h.frame.width() / 20.0, h.frame.height() / 20.0);
    std::printf("rate: %s\n", formatRate(h.frameRate).c_str());
    std::printf("frames: %d\n", h.frameCount);
    std::printf("loaded frames: %d\n", movie->root()->framesLoaded());
    std::string supported, unsupported, ignored;
    for (auto [code, n] : movie->tagCounts()) {
        std::string& list = swf::isSupportedTag(code) ? supported
                            : swf::isInertTag(code)   ? ignored
                                                      : unsupported;
        list += (list.empty() ? "" : ", ") + swf::tagName(code) + " " + std::to_string(n);
    }
    std::printf("supported: %s\n", supported.c_str());
    std::printf("unsupported: %s\n", unsupported.c_str());
    std::printf("ignored: %s\n", ignored.c_str());
    std::string actions, refused;
    swf::ActionCounts counts = movie->actionCounts();
    for (size_t code = 0; code < counts.size(); ++code) {
        if (!counts[code]) continue;
        std::string item =
            swf::actionName(static_cast<uint8_t>(code)) + " " + std::to_string(counts[code]);
        actions += (actions.empty() ? "" : ", ") + item;
        if (swf::isRefusedAction(static_cast<uint8_t>(code)))
            refused += (refused.empty() ? "" : ", ") + item;
    }
    std::printf("actions: %s\n", actions.c_str());
    std::printf("refused actions: %s\n", refused.c_str());
    printMediaInfo(*movie);
    return 0;
}

int render(const Options& o) {
    if (o.output.empty()) {
        std::fprintf(stderr, "kvadrik-swf: render needs -o OUT.png\n");
        return 2;
    }
    Session s;
    s.player.setTrace(o.trace);
    if (!s.open(o.file, o.steps >= 0)) return 1;
    int last = s.player.totalFrames() - 1;
    if (o.steps >= 0) {
        s.playSteps(o.steps);
    } else {
        if (o.frame > last)
            std::fprintf(stderr, "kvadrik-swf: %s has frames 0 to %d; showing %d\n", o.file.c_str(),
                         last, last);
        s.playTo(std::min(o.frame, last));
    }
    QImage img(s.size(o), QImage::Format_ARGB32_Premultiplied);
    s.player.render(img);
    if (!img.save(QString::fromStdString(o.output), "PNG")) {
        std::fprintf(stderr, "kvadrik-swf: cannot write %s\n", o.output.c_str());
        return 1;
    }
    return 0;
}

int bench(const Options& o) {
    Session s;
    if (!s.open(o.file)) return 1;
    QImage img(s.size(o), QImage::Format_ARGB32_Premultiplied);
    int total = s.player.totalFrames();
    std::vector<double> ms;
    s.playTo(0);
    for (int f = 0; f < total; ++f) {
        if (f > 0) s.step(f);
        QElapsedTimer t;
        t.start();
        s.player.render(img);
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted.size() % 2
                        ? sorted[sorted.size() / 2]
                        : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    std::printf("frames: %d\n", total);
    std::printf("size: %dx%d\n", img.width(), img.height());
    std::printf("median: %.3f ms\n", median);
    std::printf("worst: %.3f ms\n", sorted.back());
    return 0;
}

}  // namespace swftool
