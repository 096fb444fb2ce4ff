#include "swf/framerenderer.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "swf/renderpool.h"
#include "tests/swf/engine_fixture.h"
#include "tests/swfwriter/effects.h"

using namespace enginetest;
using swftest::Fill;
using swftest::Line;
using swftest::Place;

namespace {

constexpr int kW = 320, kH = 240;

std::vector<uint32_t> checker() {
    std::vector<uint32_t> px(16 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            px[static_cast<size_t>(y) * 16 + static_cast<size_t>(x)] =
                ((x / 4 + y / 4) % 2) ? 0xffd04020u : 0x802040d0u;
    return px;
}

// A rounded box with fill kind k and an outline: hairline, thick or mitred.
swftest::ShapeBuilder box(int k) {
    swftest::ShapeBuilder s;
    const swf::Rgba c{static_cast<uint8_t>(k * 50), 120, static_cast<uint8_t>(255 - k * 30), 200};
    const swf::Matrix g = swftest::scaleRotate(0.04, 0.03, 0.3, 0, 0);
    const Fill f = k % 5 == 0   ? Fill::solid(c)
                   : k % 5 == 1 ? Fill::linear(g, {{0, c}, {255, {0, 0, 0, 255}}})
                   : k % 5 == 2 ? Fill::radial(g, {{0, {255, 255, 255, 255}}, {255, c}})
                   : k % 5 == 3 ? Fill::bitmap(100, swftest::scaleRotate(40, 40, 0.2, -400, -300))
                                : Fill::bitmap(100, swftest::scaleRotate(30, 30, 0, 0, 0),
                                               Fill::RepeatingBitmap);
    Line line{static_cast<uint16_t>(k % 3 == 0 ? 10 : 60), {0, 0, 0, 255}};
    if (k % 4 == 1) {
        line.style2 = true;
        line.joint = 2;  // mitred corners reach beyond the path
        line.miterLimit = 4;
    }
    s.fill1(s.addFill(f)).line(s.addLine(line));
    s.moveTo(-600, -400)
        .lineTo(500, -400)
        .curveTo(600, -400, 600, -300)
        .lineTo(300, 400)
        .lineTo(-600, 400)
        .lineTo(-600, -400);
    return s;
}

swf::Matrix spot(int i, int frame) {
    const double a = i * 0.5 + frame * 0.09 * (i % 3);
    const double x = (i * 37 % kW) * 20.0 + (i % 4 == 0 ? frame * 61 : 0);
    const double y = (i * 23 % kH) * 20.0;
    return swftest::scaleRotate(0.7 + (i % 4) * 0.3, 0.6 + (i % 3) * 0.4, a, x, y);
}

// Twelve frames of a scene that exercises every reason to redraw: objects moving and still,
// colour transforms changing, a morph, a sprite turning, a moving mask, objects appearing,
// leaving and swapping their stacking order, filtered and blended layers, over bitmaps and
// gradients.
Bytes sceneMovie() {
    swftest::SwfWriter w(10, swftest::pxRect(0, 0, kW, kH), 12);
    w.setBackground({250, 250, 240, 255});
    w.defineBitsLossless2(100, 16, 16, checker());
    for (int k = 0; k < 5; ++k)
        w.defineShape(4, static_cast<uint16_t>(k + 1), swftest::pxRect(-35, -25, 70, 50), box(k));
    swftest::ShapeBuilder start, end;
    start.rect(swftest::pxRect(10, 10, 40, 30), 1, 1);
    end.moveTo(150 * 20, 100 * 20)
        .lineTo(230 * 20, 90 * 20)
        .lineTo(200 * 20, 160 * 20)
        .lineTo(140 * 20, 150 * 20)
        .lineTo(150 * 20, 100 * 20);
    w.defineMorphShape(10, swftest::pxRect(10, 10, 40, 30), swftest::pxRect(140, 90, 90, 70),
                       {{Fill::solid({255, 0, 0, 255}), Fill::solid({0, 0, 255, 128})}},
                       {{Line{40, {0, 0, 0, 255}}, Line{100, {0, 128, 0, 255}}}}, start, end);
    swftest::TagList spin;
    spin.place2(Place::at(1, 2, swftest::translate(400, 0)));
    spin.place2(Place::at(2, 3, swftest::translate(-400, 200)));
    spin.showFrame();
    for (int f = 1; f < 6; ++f) {
        spin.place2(Place::moveTo(1, swftest::scaleRotate(1, 1, f * 0.4, 400, 0)));
        spin.showFrame();
    }
    spin.end();
    w.defineSprite(20, spin);
    w.defineRect(30, swftest::pxRect(0, 0, 120, 90), {0, 0, 0, 255});

    const int objects = 40;
    for (int f = 0; f < 12; ++f) {
        for (int i = 0; i < objects; ++i) {
            const uint16_t depth = static_cast<uint16_t>(10 + i);
            if (i % 5 == 4 && f > 0) continue;  // these stay where they are
            Place p = Place::at(depth, static_cast<uint16_t>(i % 5 + 1), spot(i, f));
            if (f > 0) p.move = true, p.charId = -1;
            if (i % 7 == 3) {
                p.hasCx = true;
                p.cx.rMul = static_cast<int16_t>(256 - f * 15);
                p.cx.aMul = static_cast<int16_t>(200 + f * 4);
            }
            w.place2(p);
        }
        Place morph = Place::at(60, 10);
        morph.ratio = f * 5000;
        if (f > 0) morph.move = true, morph.charId = -1;
        w.place2(morph);
        if (f == 0) {
            w.place2(Place::at(70, 20, swftest::translate(200 * 20, 60 * 20)));
            Place mask = Place::at(2, 30, swftest::translate(0, 0));
            mask.clipDepth = 20;
            w.place2(mask);
        } else {
            w.place2(Place::moveTo(2, swftest::translate(f * 300, f * 100)));
        }
        // A blurred, shadowed object moving and a multiplied one standing still: drawn in
        // layers of their own.
        swftest::Place3 blurred;
        blurred.depth = 80;
        blurred.charId = 2;
        blurred.hasMatrix = true;
        blurred.matrix = swftest::translate((60 + f * 9) * 20.0, 170 * 20.0);
        swftest::filter::Shadow shadow;
        shadow.blurX = shadow.blurY = 4;
        shadow.distance = 4;
        blurred.filters = {swftest::filter::blur(3, 5, 2), swftest::filter::dropShadow(shadow)};
        if (f > 0) blurred.move = true, blurred.charId = -1;
        swftest::place3(w, blurred);
        if (f == 0) {
            swftest::Place3 multiplied;
            multiplied.depth = 81;
            multiplied.charId = 3;
            multiplied.hasMatrix = true;
            multiplied.matrix = swftest::translate(250 * 20.0, 40 * 20.0);
            multiplied.blend = 3;
            swftest::place3(w, multiplied);
        }
        if (f == 4) w.remove2(12);  // one leaves
        if (f == 6) w.place2(Place::at(12, 3, swftest::translate(100 * 20, 100 * 20)));
        if (f == 8) {  // two swap their places in the stacking order
            w.remove2(15);
            w.remove2(16);
            w.place2(Place::at(15, 2, spot(16, f)));
            w.place2(Place::at(16, 1, spot(15, f)));
        }
        w.showFrame();
    }
    w.end();
    return w.finish();
}

// Where two frames differ, if anywhere.
std::string difference(const QImage& got, const QImage& want) {
    if (got.size() != want.size()) return "sizes differ";
    int count = 0;
    QPoint first;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (got.pixel(x, y) != want.pixel(x, y) && count++ == 0) first = QPoint(x, y);
    if (!count) return {};
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first.x()) +
           "," + std::to_string(first.y()) + ")";
}

QImage reference(const swf::FrameSnapshot& snap, QSize size, swf::Quality q) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    swf::Stage::paint(snap, img, q);
    return img;
}

// Plays `frames` frames and checks each one drawn by the renderer against a whole
// single-threaded redraw.
void expectSameFrames(Playing& p, swf::RenderPool& pool, int frames, QSize size,
                      swf::Quality q = swf::Quality::High) {
    swf::FrameRenderer renderer(pool);
    p.player.play();
    for (int f = 0; f < frames; ++f) {
        const swf::FrameSnapshot snap = p.player.snapshot();
        const QImage got = renderer.render(snap, size, q);
        EXPECT_EQ(difference(got, reference(snap, size, q)), "")
            << "frame " << f << " with " << pool.threads() << " threads";
        p.frames(1);
    }
}

// Every frame, whether drawn whole in bands or in part, has the pixels of a whole redraw on
// one thread; with one thread and with several, at each quality, at two sizes.
TEST(FrameRenderer, BandsAndPartialRedrawsGiveTheFramesOfAWholeRedraw) {
    const Bytes movie = sceneMovie();
    for (int threads : {1, 2, 3, 4, 8}) {
        swf::RenderPool pool(threads);
        pool.setWorkPerThread(0);  // every thread, however light the frame
        Playing p(movie);
        ASSERT_TRUE(p.reports.lines->empty()) << p.reports.all();
        const auto items = p.player.snapshot().items;
        ASSERT_EQ(std::count_if(items.begin(), items.end(), [](auto& i) { return i.group; }), 2);
        expectSameFrames(p, pool, 12, QSize(kW, kH));
    }
    swf::RenderPool pool(4);
    pool.setWorkPerThread(0);
    for (swf::Quality q : {swf::Quality::Medium, swf::Quality::Low}) {
        Playing p(movie);
        expectSameFrames(p, pool, 12, QSize(kW, kH), q);
    }
    Playing stretched(movie);
    expectSameFrames(stretched, pool, 12, QSize(517, 133));
}

// Only what changed is drawn again: a still frame draws nothing and hands back the same
// image; one small object moving redraws the rows of the one tile it is on.
TEST(FrameRenderer, RedrawsOnlyWhatChanged) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 200, 200), 10);
    w.setBackground({255, 255, 255, 255});
    w.defineRect(1, swftest::pxRect(0, 0, 200, 200), {0, 0, 200, 255});
    w.defineRect(2, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    w.place2(Place::at(1, 1));
    w.place2(Place::at(2, 2, swftest::translate(20 * 20, 20 * 20)));
    w.showFrame();
    w.place2(Place::moveTo(2, swftest::translate(25 * 20, 20 * 20)));
    w.showFrame();
    w.showFrame();
    w.end();
    Playing p(w.finish());
    swf::RenderPool pool(4);
    swf::FrameRenderer renderer(pool);
    QRect changed;
    const QSize size(200, 200);
    QImage first = renderer.render(p.player.snapshot(), size, swf::Quality::High, &changed);
    EXPECT_EQ(changed, QRect(0, 0, 200, 200)) << "the first frame is drawn whole";
    QImage again = renderer.render(p.player.snapshot(), size, swf::Quality::High, &changed);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_EQ(again.cacheKey(), first.cacheKey()) << "a still frame is not drawn again";

    p.player.play();
    const uint64_t version = p.player.displayVersion();
    p.frames(1);
    EXPECT_NE(p.player.displayVersion(), version);
    const swf::FrameSnapshot moved = p.player.snapshot();
    QImage second = renderer.render(moved, size, swf::Quality::High, &changed);
    const QRect tile = swf::Stage::tiles(size).front();
    EXPECT_TRUE(tile.contains(changed)) << "the one tile under the square";
    EXPECT_EQ(changed.width(), tile.width()) << "its rows, all across";
    EXPECT_LT(changed.height(), 20) << "its rows only";
    EXPECT_TRUE(changed.contains(QRect(20, 20, 15, 10)));
    EXPECT_EQ(difference(second, reference(moved, size, swf::Quality::High)), "");

    const uint64_t still = p.player.displayVersion();
    p.frames(1);
    EXPECT_EQ(p.player.displayVersion(), still) << "a frame that changes nothing";
}

// Whatever a small change cuts across: scaled bitmaps drawn as images, gradients, bitmap
// brushes, thick and hairline strokes, text and antialiased edges, reaching into the second
// and third rows of tiles, while a small square moves over them. Only the
// upper part of a tile is drawn again, and its pixels must be those of the whole tile.
Bytes cutAcrossMovie() {
    swftest::SwfWriter w(10, swftest::pxRect(0, 0, kW, kH), 12);
    w.setBackground({255, 255, 255, 255});
    w.defineBitsLossless2(100, 16, 16, checker());
    swftest::ShapeBuilder image;  // exactly the bitmap's rectangle, scaled 3.3 times
    image.rect({0, 0, 16 * 66, 16 * 66},
               image.addFill(Fill::bitmap(100, swftest::scaleRotate(66, 66, 0, 0, 0))));
    w.defineShape(3, 1, {0, 0, 16 * 66, 16 * 66}, image);
    swftest::ShapeBuilder large;  // and 10.7 times, over two rows of tiles
    large.rect({0, 0, 16 * 214, 16 * 214},
               large.addFill(Fill::bitmap(100, swftest::scaleRotate(214, 214, 0, 0, 0))));
    w.defineShape(3, 11, {0, 0, 16 * 214, 16 * 214}, large);
    for (int k = 0; k < 5; ++k)
        w.defineShape(4, static_cast<uint16_t>(k + 2), swftest::pxRect(-35, -25, 70, 50), box(k));
    swftest::ShapeBuilder hairlines;  // slanted, one device pixel wide
    hairlines.line(hairlines.addLine(Line{10, {0, 90, 0, 255}}));
    for (int i = 0; i < 12; ++i)
        hairlines.moveTo(i * 540 + 13, 700 + i * 37).lineTo(i * 430 + 1700, 4300 - i * 61);
    w.defineShape(3, 12, swftest::pxRect(0, 30, 320, 190), hairlines);
    w.defineDeviceFont(8, "_sans");
    w.defineEditText(9, swftest::pxRect(0, 0, 200, 20), "Cut across the rows", 8, 300,
                     {0, 0, 0, 255});
    w.defineRect(10, swftest::pxRect(0, 0, 6, 3), {255, 0, 0, 255});
    w.place2(Place::at(1, 1, swftest::translate(20 * 20, 30 * 20)));
    for (int k = 0; k < 5; ++k)
        w.place2(Place::at(
            static_cast<uint16_t>(k + 2), static_cast<uint16_t>(k + 2),
            swftest::scaleRotate(0.8, 0.7, 0.2 * k, (90 + k * 45) * 20.0, (48 + k * 2) * 20.0)));
    w.place2(Place::at(7, 9, swftest::translate(60 * 20, 55 * 20)));
    w.place2(Place::at(8, 11, swftest::translate(150 * 20 + 7, 20 * 20 + 11)));
    w.place2(Place::at(9, 12, swftest::translate(3, 7)));
    for (int f = 0; f < 24; ++f) {
        Place square = Place::at(
            20, 10, swftest::translate((f * 37 % 300) * 20.0, (64 + f * 23 % 120) * 20.0));
        if (f > 0) square.move = true, square.charId = -1;
        w.place2(square);
        w.showFrame();
    }
    w.end();
    return w.finish();
}

TEST(FrameRenderer, APartOfATileHasTheWholeTilesPixels) {
    const Bytes movie = cutAcrossMovie();
    for (int threads : {1, 4}) {
        swf::RenderPool pool(threads);
        pool.setWorkPerThread(0);
        Playing p(movie);
        ASSERT_TRUE(p.reports.lines->empty()) << p.reports.all();
        expectSameFrames(p, pool, 24, QSize(kW, kH));
        for (swf::Quality q : {swf::Quality::Medium, swf::Quality::Low}) {
            Playing again(movie);
            expectSameFrames(again, pool, 24, QSize(kW, kH), q);
        }
    }
}

// A change of size, background or quality redraws everything.
TEST(FrameRenderer, ChangesOfTheWholeFrameRedrawItAll) {
    Playing p(sceneMovie());
    swf::RenderPool pool(2);
    swf::FrameRenderer renderer(pool);
    const swf::FrameSnapshot snap = p.player.snapshot();
    QRect changed;
    renderer.render(snap, QSize(kW, kH), swf::Quality::High, &changed);
    renderer.render(snap, QSize(kW, kH), swf::Quality::Low, &changed);
    EXPECT_EQ(changed, QRect(0, 0, kW, kH));
    p.player.setBGColor("102030");
    const swf::FrameSnapshot dark = p.player.snapshot();
    const QImage got = renderer.render(dark, QSize(kW, kH), swf::Quality::Low, &changed);
    EXPECT_EQ(changed, QRect(0, 0, kW, kH));
    EXPECT_EQ(difference(got, reference(dark, QSize(kW, kH), swf::Quality::Low)), "");
    EXPECT_TRUE(renderer.render(dark, QSize(), swf::Quality::Low).isNull());
}

// The movies of others and the demo movies, drawn by four threads in part, frame after
// frame, against whole redraws.
TEST(FrameRenderer, SampleMoviesGiveTheFramesOfAWholeRedraw) {
    QStringList files;
    for (const char* dir : {KVADRIK_SAMPLE_MOVIES, KVADRIK_SOURCE_DIR "/demo"})
        for (const QString& f : *dir ? QDir(dir).entryList({"*.swf"}, QDir::Files) : QStringList())
            files << QString(dir) + "/" + f;
    if (files.isEmpty()) GTEST_SKIP() << "no movies";
    swf::RenderPool pool(4);
    pool.setWorkPerThread(0);
    for (const QString& path : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        Playing p(Bytes(data.begin(), data.end()));
        SCOPED_TRACE(path.toStdString());
        expectSameFrames(p, pool, 40, QSize(400, 300));
    }
}

// A job wakes a thread for each share of its work, at least one and at most the pool's;
// given one thread, all its tasks run on that one.
TEST(RenderPool, ALightJobWakesFewThreads) {
    swf::RenderPool pool(4);
    const int most = pool.threads();
    pool.setWorkPerThread(1000);
    const std::pair<int64_t, int> cases[] = {
        {0, 1}, {999, 1}, {2000, std::min(2, most)}, {1000000, most}};
    for (auto [work, threads] : cases) EXPECT_EQ(pool.threadsFor(work), threads) << work;
    pool.setWorkPerThread(0);
    EXPECT_EQ(pool.threadsFor(1), most);

    std::mutex mutex;
    std::set<std::thread::id> ran;
    pool.run(64, 1, [&](int) {
        std::lock_guard lock(mutex);
        ran.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(ran.size(), 1u);
}

}  // namespace

namespace {

// Threads woken before a job's tasks are known take part in it, each task running once;
// a crew that is never run lets its threads go, and the pool goes on serving jobs.
TEST(RenderPool, ThreadsWokenEarlyJoinTheJobOrGoBack) {
    swf::RenderPool pool(4);
    { swf::RenderPool::Crew unused(pool, pool.threads()); }
    for (int early : {0, 1, pool.threads()}) {
        std::vector<std::atomic<int>> runs(100);
        swf::RenderPool::Crew crew(pool, early);
        crew.run(static_cast<int>(runs.size()), 2, [&](int i) { ++runs[static_cast<size_t>(i)]; });
        EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](auto& n) { return n == 1; }))
            << early << " woken early";
    }
    // More threads woken than there are tasks: the job is over once its tasks are.
    std::atomic<int> ran{0};
    swf::RenderPool::Crew crew(pool, pool.threads());
    crew.run(1, pool.threads(), [&](int) { ++ran; });
    EXPECT_EQ(ran, 1);
}

// Work shared before a job runs on the caller and on whichever threads are up, each task
// once, as often as it is shared; the job's own tasks never run on the caller, since Qt
// splits a large fill over its pool unless it runs there. A crew that only shared lets its
// threads go.
TEST(RenderPool, SharedWorkRunsOnceBeforeTheJobAndTheJobOnlyOnThePool) {
    swf::RenderPool pool(4);
    const std::thread::id caller = std::this_thread::get_id();
    for (bool run : {true, false}) {
        swf::RenderPool::Crew crew(pool, pool.threads());
        for (int round = 0; round < 3; ++round) {
            std::vector<std::atomic<int>> runs(200);
            crew.share(static_cast<int>(runs.size()),
                       [&](int i) { ++runs[static_cast<size_t>(i)]; });
            EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](auto& n) { return n == 1; }))
                << "round " << round;
        }
        if (!run) continue;
        std::vector<std::atomic<int>> runs(40);
        std::atomic<int> onCaller{0};
        crew.run(static_cast<int>(runs.size()), 2, [&](int i) {
            ++runs[static_cast<size_t>(i)];
            if (std::this_thread::get_id() == caller) ++onCaller;
        });
        EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](auto& n) { return n == 1; }));
        EXPECT_EQ(onCaller, 0);
    }
    std::atomic<int> after{0};
    pool.run(8, [&](int) { ++after; });
    EXPECT_EQ(after, 8);
}

// The program holds Qt's pool to one thread while it starts, and makes its players' pools
// then: once Qt's pool is let go, they draw on every core again.
TEST(RenderPool, TakesItsSizeFromQtsPoolAsItIsNow) {
    QThreadPool* qt = QThreadPool::globalInstance();
    const int cores = qt->maxThreadCount();
    struct Restore {
        QThreadPool* qt;
        int cores;
        ~Restore() { qt->setMaxThreadCount(cores); }
    } restore{qt, cores};
    qt->setMaxThreadCount(1);
    const swf::RenderPool perCore, four(4);
    EXPECT_EQ(perCore.threads(), 1);
    EXPECT_EQ(four.threads(), 1);
    qt->setMaxThreadCount(cores);
    EXPECT_EQ(perCore.threads(), cores);
    EXPECT_EQ(four.threads(), std::min(4, cores));
    EXPECT_EQ(perCore.threadsFor(int64_t{1} << 40), cores);
}

}  // namespace
