// Frame pacing of the Flash control on the program's real clock: a movie plays for a few
// seconds and the moments its painted frames are reported (what makes the video pane
// repaint) are taken down. Reported: the spread of the intervals between frames (p90 - p10)
// and the frames the movie stepped but never showed, and the processor time it took. The anchor,
// measured in the same run, is a bare precise Qt timer at the movie's interval: the least spread
// the event loop gives. Besides the demo movies, the heavy one: the engine's stress scene of a
// thousand moving shapes at 30 frames a second, at its own 1280 x 720 and in full screen.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/stressscene.h"
#include "platform/linux/flash_engine.h"
#include "platform/linux/playeraudio.h"
#include "platform/linux/qtclock.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/toolkit.h"

namespace {

constexpr int kPlayMs = 3000;

// Processor time of every thread of the process (the drawing runs on a pool), in ms.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Spread {
    double p10 = 0, p90 = 0;
};

Spread spreadOf(std::vector<double> stamps) {
    std::vector<double> gaps;
    for (size_t i = 1; i < stamps.size(); ++i) gaps.push_back(stamps[i] - stamps[i - 1]);
    if (gaps.size() < 10) return {};
    std::sort(gaps.begin(), gaps.end());
    auto at = [&](double q) { return gaps[static_cast<size_t>(q * double(gaps.size() - 1))]; };
    return {at(0.1), at(0.9)};
}

void report(benchmark::State& state, const std::vector<double>& stamps) {
    const Spread s = spreadOf(stamps);
    state.counters["p10_ms"] = s.p10;
    state.counters["p90_ms"] = s.p90;
    state.counters["spread_ms"] = s.p90 - s.p10;
    state.counters["frames"] = static_cast<double>(stamps.size());
    state.counters["fps"] = static_cast<double>(stamps.size()) * 1000.0 / kPlayMs;
}

void BM_BareTimer(benchmark::State& state) {
    const double interval = 1000.0 / static_cast<double>(state.range(0));
    for (auto _ : state) {
        std::vector<double> stamps;
        QElapsedTimer clock;
        clock.start();
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(static_cast<int>(std::lround(interval)));
        QObject::connect(&timer, &QTimer::timeout,
                         [&] { stamps.push_back(double(clock.nsecsElapsed()) / 1e6); });
        timer.start();
        QTimer::singleShot(kPlayMs, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
        report(state, stamps);
    }
}

struct PictureStamps : tk::Observer {
    tk::Control* target = nullptr;
    QElapsedTimer clock;
    std::vector<double> stamps;
    void created(tk::Control&) override {}
    void destroyed(tk::Control&) override {}
    void changed(tk::Control& c, unsigned props) override {
        if (&c == target && (props & tk::PropPicture))
            stamps.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
};

// A movie playing in a pane of `range(0)` x `range(1)` pixels.
void playMovie(benchmark::State& state, const QString& file) {
    for (auto _ : state) {
        platform::QtClock clock;
        platform::PlayerAudio audio;
        tk::Form form("FrmOBH");
        tk::PictureBox pane(&form, "VEKR");
        auto flash = platform::makeFlashEngine(clock, audio, &pane);
        flash->Move(0, 0, static_cast<float>(state.range(0) * 15),
                    static_cast<float>(state.range(1) * 15));
        tk::Toolkit::instance().flush();
        form.Show();
        flash->setMovie(file);
        QElapsedTimer wait;
        wait.start();
        while (flash->PercentLoaded() < 100 && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        PictureStamps watch;
        watch.target = flash.get();
        watch.clock.start();
        tk::Toolkit::instance().addObserver(&watch);
        const double cpuBefore = processCpuMs();
        flash->Play();
        const int first = *flash->CurrentFrame();
        int steps = 0, last = first;
        QTimer count;  // frames stepped, counted as they pass
        QObject::connect(&count, &QTimer::timeout, [&] {
            const int now = *flash->CurrentFrame();
            steps += now >= last ? now - last : now + 1;
            last = now;
        });
        count.start(5);
        QTimer::singleShot(kPlayMs, [] { QCoreApplication::quit(); });
        QCoreApplication::exec();
        tk::Toolkit::instance().removeObserver(&watch);
        report(state, watch.stamps);
        state.counters["cpu_pct"] = (processCpuMs() - cpuBefore) / kPlayMs * 100;
        state.counters["dropped"] = std::max(0.0, double(steps) - double(watch.stamps.size()) - 1);
    }
}

void BM_MovieFrames(benchmark::State& state, const char* movie) {
    playMovie(state, QString(KVADRIK_SOURCE_DIR "/demo/") + QLatin1String(movie));
}

void BM_HeavyMovieFrames(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stress.swf"));
    const swftest::Bytes movie = stressscene::stressMovie();
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(movie.data()), qint64(movie.size())) !=
            qint64(movie.size())) {
        state.SkipWithError("cannot write the stress movie");
        return;
    }
    out.close();
    playMovie(state, file);
}

BENCHMARK(BM_BareTimer)->Arg(30)->Arg(24)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MovieFrames, welcome, "01-welcome.swf")
    ->Args({640, 360})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MovieFrames, orbits, "02-orbits.swf")
    ->Args({480, 480})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MovieFrames, morph, "03-morph.swf")
    ->Args({480, 320})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyMovieFrames)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
