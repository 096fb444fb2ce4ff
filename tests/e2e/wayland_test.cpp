// The player on a Wayland compositor: weston on its headless back end (drawing with its
// software renderer, so that its screenshooter has pictures to give), the player on Qt's
// Wayland platform.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "e2e_fixture.h"
#include "tests/swfwriter/swfwriter.h"

namespace {

const QColor kBackground(0x40, 0x60, 0x80);
const QColor kTopLeft(0, 0, 255), kButton(255, 0, 255), kBottom(0, 160, 0);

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
    bmp(folder + QStringLiteral("5.bmp"), 80, 20, QColor(200, 200, 0));
    bmp(folder + QStringLiteral("6.bmp"), 300, 60, kBottom);
    for (int n : {2, 3}) bmp(folder + QStringLiteral("%1.bmp").arg(n), 4, 200, QColor(90, 90, 90));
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
        env.remove(QStringLiteral("DISPLAY"));
        return env;
    }
    bool playerRunning() { return player() && player()->state() == QProcess::Running; }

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
        const QString log = home() + QStringLiteral("/weston.log");
        weston_->setStandardOutputFile(log);
        weston_->setStandardErrorFile(log, QIODevice::Append);
        weston_->start(
            QStringLiteral("weston"),
            {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
             QStringLiteral("--debug"), QStringLiteral("--idle-time=0"),
             QStringLiteral("--width=%1").arg(screenSize().width()),
             QStringLiteral("--height=%1").arg(screenSize().height()),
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
    const QPoint centre(screenSize().width() / 2, screenSize().height() / 3);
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
    EXPECT_NEAR(box.left(), screenSize().width() - 1 - box.right(), 2);
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("/option.ini")));
}

}  // namespace
