// The player on a Wayland compositor: weston drawing with its software renderer (so that
// its screenshooter has pictures to give), on its headless back end or, for pointer input,
// in a window of the test's X server; the player on Qt's Wayland platform.
#include <sys/prctl.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "e2e_fixture.h"
#include "tests/swfwriter/swfwriter.h"

namespace {

const QColor kBackground(0x40, 0x60, 0x80);
const QColor kTopLeft(0, 0, 255), kButton(255, 0, 255), kBottom(0, 160, 0), kCorner(200, 200, 0),
    kEdge(150, 40, 90);

void bmp(const QString& path, int w, int h, QColor c) {
    QDir().mkpath(QFileInfo(path).path());
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    ASSERT_TRUE(img.save(path, "BMP"));
}

void writeLines(const QString& path, const QStringList& items) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& i : items) f.write(i.toLatin1() + "\r\n");
}

// A 300 x 200 pixel skin: a blue top-left strip, one button on a green bottom strip, and
// its top-left corner cut off by a 20-pixel diagonal.
QString writeSkin(const QString& dir) {
    const QString folder = dir + QStringLiteral("/wl/");
    writeLines(dir + QStringLiteral("/wl.s2p"),
               {"300", "200", "1", "\"x\"", "1500", "2250", "0", "0", "0", "0", "0",
                "\"DejaVu Sans\"", "0", "0", "16777215", "0", "3000", "1500"});
    bmp(folder + QStringLiteral("BTN/1BTN1.bmp"), 24, 24, kButton);
    bmp(folder + QStringLiteral("4.bmp"), 220, 20, kTopLeft);
    bmp(folder + QStringLiteral("5.bmp"), 80, 20, kCorner);
    bmp(folder + QStringLiteral("6.bmp"), 300, 60, kBottom);
    for (int n : {2, 3}) bmp(folder + QStringLiteral("%1.bmp").arg(n), 4, 200, kEdge);
    writeLines(folder + QStringLiteral("rgn.dat"),
               {"5", "20", "0", "300", "0", "300", "200", "0", "200", "0", "20", "0", "0"});
    return dir + QStringLiteral("/wl.s2p");
}

QRect boxOf(const QImage& shot, const QColor& c) {
    QRect box;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixelColor(x, y) == c) box |= QRect(x, y, 1, 1);
    return box;
}

class Wayland : public E2eTest {
  protected:
    // The compositor's output: the whole screen of its headless back end.
    QSize output() const { return output_; }

    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
            GTEST_SKIP() << "weston is not installed";
        E2eTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        startWeston();
        if (HasFatalFailure()) return;
        setPlayerVariable(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        setPlayerVariable(QStringLiteral("WAYLAND_DISPLAY"), socket_);
        setPlayerVariable(QStringLiteral("DISPLAY"), {});
    }
    void TearDown() override {
        terminatePlayer(5000);
        if (weston_ && weston_->state() != QProcess::NotRunning) {
            weston_->terminate();
            if (!weston_->waitForFinished(3000)) weston_->kill();
            weston_->waitForFinished(3000);
        }
        E2eTest::TearDown();
    }

    // The compositor's whole output, through its screenshooter; null when it gave none.
    QImage shoot() {
        QTemporaryDir out;
        QProcess p;
        p.setProcessEnvironment(westonClientEnvironment());
        p.setWorkingDirectory(out.path());
        p.start(QStringLiteral("weston-screenshooter"), {});
        p.waitForFinished(15000);
        const QStringList shots = QDir(out.path()).entryList({QStringLiteral("*.png")});
        return shots.isEmpty() ? QImage() : QImage(out.path() + QLatin1Char('/') + shots.front());
    }
    QProcessEnvironment westonClientEnvironment() const {
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), socket_);
        if (!x11_) env.remove(QStringLiteral("DISPLAY"));
        return env;
    }

    // Before SetUp: weston shows its output in a window at the X server's top-left corner,
    // where xdotool's pointer reaches it (the rest of the X screen is for leaving it).
    void useX11Backend() {
        x11_ = true;
        setScreenSize(output_ + QSize(200, 200));
    }

  private:
    void startWeston() {
        // Each test's own socket in its own runtime folder.
        socket_ = QStringLiteral("kvadrik-wl-%1").arg(QCoreApplication::applicationPid());
        const QString config = home() + QStringLiteral("/weston.ini");
        QFile ini(config);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            "[shell]\nbackground-color=0xff406080\nanimation=none\n"
            "startup-animation=none\nlocking=false\n");
        ini.close();
        weston_ = std::make_unique<QProcess>();
        weston_->setProcessEnvironment(westonClientEnvironment());
        // It ends with the test, even when the test is killed.
        weston_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        const QString log = home() + QStringLiteral("/weston.log");
        weston_->setStandardOutputFile(log);
        weston_->setStandardErrorFile(log, QIODevice::Append);
        weston_->start(
            QStringLiteral("weston"),
            {x11_ ? QStringLiteral("--backend=x11-backend.so")
                  : QStringLiteral("--backend=headless-backend.so"),
             QStringLiteral("--use-pixman"), QStringLiteral("--debug"),
             QStringLiteral("--idle-time=0"), QStringLiteral("--width=%1").arg(output_.width()),
             QStringLiteral("--height=%1").arg(output_.height()),
             QStringLiteral("--socket=") + socket_, QStringLiteral("--config=") + config});
        ASSERT_TRUE(weston_->waitForStarted(5000)) << "weston could not be started";
        // The compositor is up once its screenshooter gets a picture of the output.
        const bool up = waitFor(
            [&] { return weston_->state() == QProcess::Running && !shoot().isNull(); }, 30000);
        QFile out(log);
        out.open(QIODevice::ReadOnly);
        ASSERT_TRUE(up) << "weston did not come up; it said: " << out.readAll().toStdString();
    }

    QString socket_;
    std::unique_ptr<QProcess> weston_;
    QSize output_{1024, 768};
    bool x11_ = false;
};

// The skin window shows its pictures inside the skin's outline and the desktop outside it.
TEST_F(Wayland, PlayerShowsItsSkinInItsOutline) {
    const QString skin = writeSkin(home());
    startPlayer({skin});
    QImage shot;
    QRect win;
    const bool shown = waitFor([&] {
        shot = shoot();
        const QRect bar = boxOf(shot, kTopLeft), bottom = boxOf(shot, kBottom);
        // The skin window: from the top strip's left and top to the bottom strip's end.
        win = QRect(bottom.left(), bar.top(), bottom.width(), bottom.bottom() - bar.top() + 1);
        return playerRunning() && win.size() == QSize(300, 200) &&
               shot.pixelColor(win.topLeft() + QPoint(112, 162)) == kButton;
    });
    ASSERT_TRUE(shown) << "skin window " << win.width() << "x" << win.height() << "; "
                       << playerErrors().toStdString();
    auto at = [&](int x, int y) { return shot.pixelColor(win.topLeft() + QPoint(x, y)); };
    EXPECT_EQ(at(100, 150), kButton);
    EXPECT_EQ(at(60, 5), kTopLeft);
    EXPECT_EQ(at(150, 195), kBottom);
    // Beyond the diagonal the desktop shows through.
    EXPECT_EQ(at(3, 3), kBackground);
    EXPECT_EQ(at(12, 3), kBackground);
    EXPECT_EQ(at(30, 3), kTopLeft);
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

// A movie given on the command line plays in full screen: over the whole output (the
// compositor's panel included), its frames changing at its rate; the player then closes in
// order, writing its settings.
TEST_F(Wayland, PlayerPlaysAMovieInFullScreen) {
    const QColor green(0x20, 0xC0, 0x40), red(0xE0, 0x30, 0x30);
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 400, 300), 12);
    w.defineRect(1, swftest::pxRect(0, 0, 400, 300), {0x20, 0xC0, 0x40, 255});
    w.defineRect(2, swftest::pxRect(0, 0, 400, 300), {0xE0, 0x30, 0x30, 255});
    w.place1(1, 1, swf::Matrix{});
    for (int i = 0; i < 6; ++i) w.showFrame();
    w.remove1(1, 1);
    w.place1(2, 1, swf::Matrix{});
    for (int i = 0; i < 6; ++i) w.showFrame();
    w.remove1(2, 1);
    w.end();
    const QString movie = folder() + QStringLiteral("/flip.swf");
    ASSERT_TRUE(swftest::writeFile(movie.toStdString(), w.finish()));
    startPlayer({movie});
    const QPoint centre(output().width() / 2, output().height() / 3);
    QRect box;
    bool sawGreen = false, sawRed = false;
    const bool played = waitFor([&] {
        const QImage shot = shoot();
        const QColor c = shot.isNull() ? QColor() : shot.pixelColor(centre);
        if (c == green) box = boxOf(shot, green);
        sawGreen = sawGreen || c == green;
        sawRed = sawRed || c == red;
        return playerRunning() && sawGreen && sawRed && !box.isEmpty();
    });
    ASSERT_TRUE(played) << "green " << sawGreen << ", red " << sawRed << "; "
                        << playerErrors().toStdString();
    // Full screen: the pane starts at the output's top and the movie (4:3) is centred on it.
    EXPECT_EQ(box.top(), 0);
    EXPECT_NEAR(box.left(), output().width() - 1 - box.right(), 2);
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("/option.ini")));
}

// Pointer input through weston's window on the X server. The compositor takes a drag when
// the player asks for it, after a press that the player may handle late on a loaded machine:
// the pointer goes on in equal steps until the window has followed enough of them, and from
// the step the drag was taken on, the window follows each step whole.
class WaylandPointer : public Wayland {
  protected:
    WaylandPointer() { useX11Backend(); }
    static constexpr int kWanted = 5;       // steps the window is to follow
    static constexpr int kMostSteps = 100;  // the pointer's steps before the test gives up
    // The skin's pieces on the output: its top strip, top-right piece, bottom strip (its
    // picture keeps its width) and left and right edges (docked, from edge to edge). Their
    // colours are none that weston's pointer, drawn into the output, can show over the
    // desktop (greys and the desktop's blues).
    struct Seen {
        QRect bar, corner, bottom, edges;
        bool button = false;  // the button's picture at its place over the bottom strip
        QRect window() const {
            return QRect(edges.left(), bar.top(), edges.width(), bottom.bottom() - bar.top() + 1);
        }
    };
    Seen look() {
        const QImage shot = shoot();
        Seen s{boxOf(shot, kTopLeft), boxOf(shot, kCorner), boxOf(shot, kBottom),
               boxOf(shot, kEdge)};
        s.button = shot.pixelColor(s.window().topLeft() + QPoint(112, 162)) == kButton;
        return s;
    }
    Seen shown() {
        Seen s;
        waitFor([&] {
            s = look();
            return s.window().size() == QSize(300, 200) && s.button;
        });
        return s;
    }
    // Steps the window followed: `change` (from the first look to this one) over `step`;
    // -1 for a change that is no whole number of steps, or a window drawn wrong.
    using Change = std::function<QPoint(const Seen& before, const Seen& now)>;
    static int stepsIn(QPoint d, QPoint step) {
        for (int k = 0; k <= kMostSteps; ++k)
            if (d == step * k) return k;
        return -1;
    }
    // A press at `from`, then pointer steps of `pointerStep` until the window followed at
    // least kWanted of them (`change` measured in `step`; a look may come several steps on),
    // then a release. The pointer makes at most `room` steps; the looks go on until the
    // window has caught up. The pointer first comes into weston's window from outside it, so
    // that weston takes its place. Returns the steps followed at the end; `wrong` tells of
    // any look that was no whole number of steps.
    int drag(QPoint from, QPoint pointerStep, QPoint step, const Change& change, QString& wrong,
             int room = kMostSteps) {
        const Seen before = look();
        moveMouse(screenSize().width() - 10, screenSize().height() - 10);
        for (int k = 4; k >= 0; --k) moveMouse(from.x() - 2 * k, from.y());
        mouseDown(1);
        int n = 0;
        QPoint p = from;
        for (int k = 0; k < kMostSteps && n < kWanted; ++k) {
            if (k < room) {
                p += pointerStep;
                moveMouse(p.x(), p.y());
            }
            const Seen now = look();
            const QPoint d = change(before, now);
            n = now.button ? stepsIn(d, step) : -1;
            if (n < 0 && wrong.isEmpty())
                wrong = QStringLiteral("after %1 steps: changed by %2,%3")
                            .arg(k + 1)
                            .arg(d.x())
                            .arg(d.y());
            n = std::max(n, 0);
        }
        mouseUp(1);
        return n;
    }
};

// No position of a window is known on Wayland: the top strip moves the window through the
// compositor's move, unchanged in size.
TEST_F(WaylandPointer, TopStripMovesTheWindowThroughTheCompositor) {
    startPlayer({writeSkin(home())});
    const Seen start = shown();
    ASSERT_EQ(start.window().size(), QSize(300, 200)) << playerErrors().toStdString();
    const QPoint from = start.window().topLeft() + QPoint(100, 10);
    const QPoint step = from.x() > output().width() / 2 ? QPoint(-3, -2) : QPoint(3, 2);
    QString wrong;
    const int n = drag(
        from, step, step,
        [](const Seen& a, const Seen& b) {
            return b.window().size() == a.window().size()
                       ? b.window().topLeft() - a.window().topLeft()
                       : QPoint(1, 1);
        },
        wrong);
    EXPECT_GE(n, kWanted) << playerErrors().toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

// The right edge resizes the window through the compositor's resize, which keeps the left
// edge where it is; the skin follows the new width as a drag of its own would: the top-right
// piece keeps to the right edge, the button to its place on the left.
TEST_F(WaylandPointer, RightEdgeResizesThroughTheCompositorAndTheFrameFollows) {
    startPlayer({writeSkin(home())});
    const Seen start = shown();
    ASSERT_EQ(start.window().size(), QSize(300, 200)) << playerErrors().toStdString();
    const QRect w = start.window();
    QString wrong;
    const int n = drag(
        QPoint(w.right() - 1, w.top() + 100), {3, 0}, {3, 0},
        [](const Seen& a, const Seen& b) {
            const QRect wa = a.window(), wb = b.window();
            const bool follows = b.corner.right() - wb.right() == a.corner.right() - wa.right() &&
                                 b.corner.top() == wb.top();
            return wb.left() == wa.left() && follows && wb.height() == wa.height()
                       ? QPoint(wb.width() - wa.width(), 0)
                       : QPoint(1, 1);
        },
        wrong);
    EXPECT_GE(n, kWanted) << playerErrors().toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

// The left edge resizes the window through the compositor too, which then keeps the right
// edge where it is: the window grows to the left by each step, the top-right piece stays at
// the right edge and the button at its place from the left edge.
TEST_F(WaylandPointer, LeftEdgeResizesThroughTheCompositorAndKeepsTheRightEdge) {
    startPlayer({writeSkin(home())});
    const Seen start = shown();
    ASSERT_EQ(start.window().size(), QSize(300, 200)) << playerErrors().toStdString();
    const QRect w = start.window();
    // The pointer stops short of the screen's edge, where a step would be cut.
    const int room = w.left() / 3 - 1;
    ASSERT_GE(room, 2 * kWanted) << "no room to the left of the window at " << w.left();
    QString wrong;
    const int n = drag(
        QPoint(w.left() + 1, w.top() + 100), {-3, 0}, {3, 0},
        [](const Seen& a, const Seen& b) {
            const QRect wa = a.window(), wb = b.window();
            const bool follows = b.corner.right() == wb.right() - (wa.right() - a.corner.right()) &&
                                 b.corner.top() == wb.top();
            return wb.right() == wa.right() && follows && wb.height() == wa.height()
                       ? QPoint(wb.width() - wa.width(), 0)
                       : QPoint(1, 1);
        },
        wrong, room);
    EXPECT_GE(n, kWanted) << playerErrors().toStdString();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.toStdString();
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

}  // namespace
