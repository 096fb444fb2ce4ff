// Start-up and idle cost of the player against the barest Qt Widgets window (the anchor),
// both started in turn on an X server of the benchmark's own: the time from starting the
// process to its window's first painted pixels, the memory it holds once shown (resident
// set) and the threads it runs then, and the processor time it takes afterwards, in % of
// one core: sitting idle, with a movie paused or showing a still frame, or playing a demo movie
// in full screen against a window blitting ready frames at its rate. Skins of the most
// captions their count allows: the time to the first paint, and from SIGTERM to the end with
// the settings written.
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <string>

// Before Xlib, whose macros (None) would clash with its names.
#include "tests/swfwriter/swfwriter.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <benchmark/benchmark.h>

#include "skinfile/skinfile.h"

namespace {

constexpr int kIdleMs = 3000;

// An X server for the benchmark, black root, no window manager.
class Server {
  public:
    Server() {
        for (int n = 140 + getpid() % 200; n < 600; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) continue;
            name_ = QStringLiteral(":%1").arg(n);
            xvfb_.start(QStringLiteral("Xvfb"),
                        {name_, QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1024x768x24"), QStringLiteral("-br"),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp")});
            QElapsedTimer t;
            t.start();
            while (!display_ && t.elapsed() < 5000) {
                display_ = XOpenDisplay(name_.toLatin1().constData());
                if (!display_) QThread::msleep(20);
            }
            if (display_) return;
            xvfb_.kill();
            xvfb_.waitForFinished();
        }
    }
    ~Server() {
        if (display_) XCloseDisplay(display_);
        xvfb_.terminate();
        xvfb_.waitForFinished(3000);
    }
    Display* display() const { return display_; }
    const QString& name() const { return name_; }

    // True once any pixel on the screen is not black: a window has painted.
    bool painted() const {
        const Window root = DefaultRootWindow(display_);
        Window r, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(display_, root, &r, &parent, &children, &n)) return false;
        bool any = false;
        for (unsigned i = 0; i < n && !any; ++i) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(display_, children[i], &a) || a.map_state != IsViewable ||
                a.width < 8 || a.height < 8 || a.x < 0 || a.y < 0)
                continue;
            // A few lines through the middle of the window, read off the screen.
            XImage* img = XGetImage(display_, root, a.x, a.y + a.height / 2 - 2, unsigned(a.width),
                                    4, AllPlanes, ZPixmap);
            if (!img) continue;
            for (int y = 0; y < img->height && !any; ++y)
                for (int x = 0; x < img->width && !any; ++x)
                    any = (XGetPixel(img, x, y) & 0xffffff) != 0;
            XDestroyImage(img);
        }
        if (children) XFree(children);
        return any;
    }

    // The pixels of a band through the middle of the screen, to tell a still picture.
    QByteArray band() const {
        const Screen* s = DefaultScreenOfDisplay(display_);
        XImage* img = XGetImage(display_, DefaultRootWindow(display_), 0, s->height / 2 - 16,
                                unsigned(s->width), 32, AllPlanes, ZPixmap);
        if (!img) return {};
        const QByteArray pixels(img->data, img->bytes_per_line * img->height);
        XDestroyImage(img);
        return pixels;
    }

  private:
    QProcess xvfb_;
    QString name_;
    Display* display_ = nullptr;
};

Server& server() {
    static Server s;
    return s;
}

long pageKb() {
    return sysconf(_SC_PAGESIZE) / 1024;
}

// Resident memory in KiB and each thread's processor time in nanoseconds of a running
// process (its time on a processor, as the scheduler counts it: finer than clock ticks, which
// cannot tell a tenth of a per cent in a few seconds).
struct Usage {
    long rssKb = 0;
    std::map<QString, qint64> cpuNs;  // by thread id

    // The processor time taken since `before`: a thread that has come since counts whole, one
    // gone since is left out (its last part cannot be read any more).
    qint64 cpuSince(const Usage& before) const {
        qint64 ns = 0;
        for (const auto& [tid, t] : cpuNs) {
            const auto was = before.cpuNs.find(tid);
            ns += was == before.cpuNs.end() ? t : t - was->second;
        }
        return ns;
    }
};

Usage usageOf(qint64 pid) {
    Usage u;
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (statm.open(QIODevice::ReadOnly))
        u.rssKb = statm.readAll().split(' ').value(1).toLong() * pageKb();
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& t : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks + QLatin1Char('/') + t + QStringLiteral("/schedstat"));
        if (f.open(QIODevice::ReadOnly)) u.cpuNs[t] = f.readAll().split(' ').value(0).toLongLong();
    }
    return u;
}

// The machine's load average over the last minute, written beside every figure.
double loadAverage() {
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().split(' ').value(0).toDouble() : -1;
}

// What a row does to the shown program before it is measured: what went wrong, or nothing.
using Settle = std::function<std::string(Server&)>;

// Starts `program` in `folder`, waits for its first painted pixels, settles it, then measures
// it a while. The processor time is the mean over the iterations.
void measure(benchmark::State& state, const QString& program, const QStringList& args,
             const QString& folder, const Settle& settle = {}) {
    Server& x = server();
    if (!x.display()) {
        state.SkipWithError("no X server");
        return;
    }
    double rssMb = 0, idleCpu = 0, threads = 0;
    std::string failed;
    for (auto _ : state) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(folder);
        QElapsedTimer t;
        t.start();
        p.start(program, args);
        while (!x.painted() && t.elapsed() < 20000) QThread::usleep(500);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        QThread::msleep(1000);
        if (settle && failed.empty()) failed = settle(x);
        const Usage a = usageOf(p.processId());
        QThread::msleep(kIdleMs);
        const Usage b = usageOf(p.processId());
        rssMb = double(b.rssKb) / 1024;
        threads = double(b.cpuNs.size());
        idleCpu += double(b.cpuSince(a)) / 1e9 / (kIdleMs / 1000.0) * 100;
        p.terminate();
        if (!p.waitForFinished(5000)) p.kill();
        p.waitForFinished();
        while (x.painted()) QThread::msleep(10);
    }
    if (!failed.empty()) state.SkipWithError(failed.c_str());
    state.counters["rss_MiB"] = rssMb;
    state.counters["cpu_pct"] =
        idleCpu / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["threads"] = threads;
    state.counters["load"] = loadAverage();
}

void BM_StartAnchorWindow(benchmark::State& state) {
    measure(state, QStringLiteral(KVADRIK_ANCHOR_WINDOW), {}, QDir::tempPath());
}

// The bare window at the size of the default skin's window, which the player shows on its
// first run: what a window of that many pixels costs at the least.
void BM_StartAnchorWindowAtSkinSize(benchmark::State& state) {
    const auto skin = skin::SkinFile::read(QStringLiteral(KVADRIK_BUILD_DIR) +
                                           QStringLiteral("/skins/default.s2p"));
    if (!skin) {
        state.SkipWithError("no default skin");
        return;
    }
    measure(state, QStringLiteral(KVADRIK_ANCHOR_WINDOW),
            {QStringLiteral("%1x%2").arg(skin->width).arg(skin->height)}, QDir::tempPath());
}

// The bare window with a 30 ms timer reading the pointer: the idle floor of a player whose
// playback monitor runs all the time.
void BM_StartAnchorMonitor(benchmark::State& state) {
    measure(state, QStringLiteral(KVADRIK_ANCHOR_WINDOW), {QStringLiteral("monitor")},
            QDir::tempPath());
}

// The folder the player is copied from: the build's, or KVADRIK_BENCH_PLAYER_DIR (a copy of
// another build's player, its sound module, skins and icons, to run old code beside new).
QString playerBuild() {
    const QString other = qEnvironmentVariable("KVADRIK_BENCH_PLAYER_DIR");
    return other.isEmpty() ? QStringLiteral(KVADRIK_BUILD_DIR) : other;
}

// The player from a folder of its own, as installed by unpacking: its skins and icons, and
// no settings yet (the first run). With a movie, it plays it in full screen.
void runPlayer(benchmark::State& state, const QStringList& args, const Settle& settle = {}) {
    QTemporaryDir dir;
    const QString build = playerBuild();
    for (const char* file : {"kvadrik", "kvadrik-audio.so"})
        QFile::copy(build + QLatin1Char('/') + QLatin1String(file),
                    dir.path() + QLatin1Char('/') + QLatin1String(file));
    for (const char* sub : {"skins", "icons"}) {
        QProcess::execute(
            QStringLiteral("cp"),
            {QStringLiteral("-r"), build + QLatin1Char('/') + QLatin1String(sub), dir.path()});
    }
    measure(state, dir.path() + QStringLiteral("/kvadrik"), args, dir.path(), settle);
}

void BM_StartPlayer(benchmark::State& state) {
    runPlayer(state, {});
}

// Nothing when the middle of the screen shows the same pixels for half a second.
std::string standsStill(Server& x) {
    const QByteArray before = x.band();
    QThread::msleep(500);
    return !before.isEmpty() && x.band() == before ? std::string()
                                                   : "the picture did not stand still";
}

// A moving demo movie in full screen, paused with the pause key (Space) once shown.
void BM_PausedFullScreen(benchmark::State& state) {
    runPlayer(
        state, {QStringLiteral(KVADRIK_SOURCE_DIR "/demo/02-orbits.swf")},
        [](Server& x) -> std::string {
            QProcess key;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), x.name());
            key.setProcessEnvironment(env);
            key.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("space")});
            if (!key.waitForFinished(5000) || key.exitCode() != 0)
                return "xdotool could not press the key";
            QThread::msleep(200);
            return standsStill(x);
        });
}

// A movie of one frame, one rectangle on its background, playing on at 30 frames a second
// in full screen: a still picture whose frames keep coming.
void BM_StillFrameFullScreen(benchmark::State& state) {
    using namespace swftest;
    QTemporaryDir dir;
    const auto px = [](int v) { return v * 20; };
    SwfWriter w(8, swf::Rect{0, px(640), 0, px(480)}, 30);
    w.setBackground(swf::Rgba{40, 60, 90, 255});
    w.defineRect(1, swf::Rect{px(160), px(480), px(120), px(360)}, swf::Rgba{220, 180, 40, 255});
    w.place2(Place::at(1, 1));
    w.showFrame();
    w.end();
    const Bytes movie = w.finish(Compression::Zlib);
    const QString path = dir.path() + QStringLiteral("/still.swf");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(movie.data()),
                                                 qint64(movie.size())) != qint64(movie.size())) {
        state.SkipWithError("cannot write the movie");
        return;
    }
    f.close();
    runPlayer(state, {path}, standsStill);
}

// The default skin with its captions replaced: one, or 32767 (the most the count allows)
// spread over `spots` places of a 60 × 40 grid (1: all on one spot).
bool writeCaptionSkin(const QString& folder, int spots) {
    const QString path = folder + QStringLiteral("/skins/default.s2p");
    auto skin = skin::SkinFile::read(path);
    if (!skin) return false;
    skin->captions.clear();
    const int n = spots == 0 ? 1 : 32767;
    for (int i = 0; i < n; ++i) {
        const int spot = spots ? i % spots : 0;
        skin::CaptionRec c;
        c.caption = QStringLiteral("c%1").arg(i);
        c.left = static_cast<int16_t>(300 + (spot % 60) * 200);
        c.top = static_cast<int16_t>(300 + (spot / 60) % 40 * 150);
        c.fontName = QStringLiteral("DejaVu Sans");
        c.foreColor = 0x00FFFFFF;
        skin->captions.push_back(c);
    }
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           out.write(skin->records().bytes()) > 0;
}

// Time to the first paint; then SIGTERM, and the time until the player has ended, which it
// does only after writing its settings.
void BM_StartPlayerWithCaptions(benchmark::State& state) {
    Server& x = server();
    QTemporaryDir dir;
    const QString build = playerBuild();
    QFile::copy(build + QStringLiteral("/kvadrik"), dir.path() + QStringLiteral("/kvadrik"));
    for (const char* sub : {"skins", "icons"})
        QProcess::execute(
            QStringLiteral("cp"),
            {QStringLiteral("-r"), build + QLatin1Char('/') + QLatin1String(sub), dir.path()});
    if (!x.display() || !writeCaptionSkin(dir.path(), int(state.range(0)))) {
        state.SkipWithError("no X server or no skin");
        return;
    }
    double endMs = 0;
    bool saved = true;
    for (auto _ : state) {
        QFile::remove(dir.path() + QStringLiteral("/option.ini"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), x.name());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        QElapsedTimer t;
        t.start();
        p.start(dir.path() + QStringLiteral("/kvadrik"), {});
        while (!x.painted() && t.elapsed() < 600000) QThread::usleep(500);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        QElapsedTimer end;
        end.start();
        p.terminate();
        if (!p.waitForFinished(600000)) p.kill();
        p.waitForFinished();
        endMs = std::max(endMs, double(end.nsecsElapsed()) / 1e6);
        saved = saved && QFile::exists(dir.path() + QStringLiteral("/option.ini"));
        while (x.painted()) QThread::msleep(10);
    }
    if (!saved) state.SkipWithError("the settings were not written at the end");
    state.counters["end_ms"] = endMs;
    state.counters["load"] = loadAverage();
}

void BM_PlayFullScreen(benchmark::State& state, const char* movie) {
    runPlayer(state, {QStringLiteral(KVADRIK_SOURCE_DIR "/demo/") + movie});
}

void BM_BlitFullScreen(benchmark::State& state) {
    measure(state, QStringLiteral(KVADRIK_ANCHOR_WINDOW),
            {QStringLiteral("blit"), QString::number(state.range(0))}, QDir::tempPath());
}

// Windowed: the movie as the one entry of a playlist given on the command line, which plays
// it in the skin window's video pane.
void BM_PlayWindowed(benchmark::State& state, const char* movie) {
    QTemporaryDir dir;
    const QString list = dir.path() + QStringLiteral("/one.pln");
    QFile f(list);
    if (!f.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the playlist");
        return;
    }
    const QString path = QStringLiteral(KVADRIK_SOURCE_DIR "/demo/") + movie;
    f.write(QStringLiteral("0\r\n\"%1\"\r\n\"%2\"\r\n").arg(path, movie).toLocal8Bit());
    f.close();
    runPlayer(state, {list});
}

// The anchor windowed: ready frames blitted at the rate in a window of the movie's size.
void BM_BlitWindowed(benchmark::State& state) {
    measure(state, QStringLiteral(KVADRIK_ANCHOR_WINDOW),
            {QStringLiteral("blit"), QString::number(state.range(0)),
             QStringLiteral("%1x%2").arg(state.range(1)).arg(state.range(2))},
            QDir::tempPath());
}

void startup(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
}

void playing(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
}

BENCHMARK(BM_StartAnchorWindow)->Apply(startup);
BENCHMARK(BM_StartAnchorWindowAtSkinSize)->Apply(startup);
BENCHMARK(BM_StartPlayer)->Apply(startup);
BENCHMARK(BM_StartAnchorMonitor)->Apply(startup);
BENCHMARK(BM_PausedFullScreen)->Apply(startup);
BENCHMARK(BM_StillFrameFullScreen)->Apply(startup);
BENCHMARK(BM_StartAnchorMonitor)->Apply(startup);
BENCHMARK(BM_StartAnchorWindow)->Apply(startup);
BENCHMARK(BM_StartPlayerWithCaptions)->ArgName("spots")->Arg(0)->Arg(2400)->Arg(1)->Apply(startup);
BENCHMARK(BM_StartAnchorWindow)->Apply(startup);
BENCHMARK(BM_StartPlayer)->Apply(startup);
BENCHMARK(BM_StartAnchorWindowAtSkinSize)->Apply(startup);
BENCHMARK(BM_BlitFullScreen)->Arg(30)->Apply(playing);
BENCHMARK_CAPTURE(BM_PlayFullScreen, welcome, "01-welcome.swf")->Apply(playing);
BENCHMARK_CAPTURE(BM_PlayFullScreen, orbits, "02-orbits.swf")->Apply(playing);
BENCHMARK(BM_BlitFullScreen)->Arg(24)->Apply(playing);
BENCHMARK_CAPTURE(BM_PlayFullScreen, morph, "03-morph.swf")->Apply(playing);
BENCHMARK(BM_BlitWindowed)->Args({30, 640, 360})->Apply(playing);
BENCHMARK_CAPTURE(BM_PlayWindowed, welcome, "01-welcome.swf")->Apply(playing);
BENCHMARK_CAPTURE(BM_PlayWindowed, orbits, "02-orbits.swf")->Apply(playing);
BENCHMARK(BM_BlitWindowed)->Args({24, 480, 320})->Apply(playing);
BENCHMARK_CAPTURE(BM_PlayWindowed, morph, "03-morph.swf")->Apply(playing);

}  // namespace
