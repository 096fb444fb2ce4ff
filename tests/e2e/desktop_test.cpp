// The desktop around the player: the screenshot key, the wheel over its window, the folder
// browser opened from the playlist column's button, and minimising into a tray and back.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdlib>
#include <functional>

#include "e2e_fixture.h"
#include "skinfile/skinfile.h"
#include "tests/swfwriter/swfwriter.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Desktop : public E2eTest {
  protected:
    skin::SkinFile defaultSkin() {
        return skin::SkinFile::read(folder() + QStringLiteral("/skins/default.s2p")).value();
    }
    // The skin window once it has its size, in root pixels.
    QRect skinWindow(QString* id = nullptr) {
        QRect win;
        waitFor([&] {
            for (const QString& w : waitForWindows(QStringLiteral("^Kvadrik$"))) {
                const QRect g = windowGeometry(w);
                if (g.width() >= 400 && windowVisible(w)) {
                    win = g;
                    if (id) *id = w;
                }
            }
            return win.width() >= 400;
        });
        return win;
    }
    // Line n (1-based) of option.ini, as stored.
    QByteArray optionLine(int n) {
        const QList<QByteArray> lines =
            readAll(folder() + QStringLiteral("/option.ini")).split('\n');
        return lines.size() >= n ? lines[n - 1].trimmed() : QByteArray();
    }
    void setOptionLine(int n, const QByteArray& value) {
        QList<QByteArray> lines = readAll(folder() + QStringLiteral("/option.ini")).split('\n');
        ASSERT_GE(lines.size(), n);
        lines[n - 1] = value + (lines[n - 1].endsWith('\r') ? "\r" : "");
        QFile f(folder() + QStringLiteral("/option.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(lines.join('\n'));
    }
    QImage region(const QRect& r) { return screenshot().copy(r); }
};

// A movie given on the command line plays in full screen; S saves what the screen shows
// over the video pane into the pictures folder, as a bitmap of the pane's size.
TEST_F(Desktop, ScreenshotKeyWritesThePaneAsABitmap) {
    const QString pictures = home() + QStringLiteral("/Pictures");
    QDir().mkpath(pictures);
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 400, 300), 12);
    w.setBackground({0x20, 0xC0, 0x40, 255});
    for (int i = 0; i < 1200; ++i) w.showFrame();
    w.end();
    const QString movie = folder() + QStringLiteral("/green.swf");
    ASSERT_TRUE(swftest::writeFile(movie.toStdString(), w.finish()));
    const QColor green(0x20, 0xC0, 0x40);
    startPlayer({movie});
    // The pane: the bounding box of the movie's colour on the screen.
    QRect pane;
    ASSERT_TRUE(waitFor([&] {
        const QImage shot = screenshot();
        QRect box;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                if (shot.pixelColor(x, y) == green) box |= QRect(x, y, 1, 1);
        pane = box;
        return box.width() > 500 && box.height() > 300;
    })) << playerErrors().toStdString();
    key(QStringLiteral("s"));
    QStringList bmps;
    ASSERT_TRUE(waitFor([&] {
        bmps = QDir(pictures).entryList({QStringLiteral("*.bmp")}, QDir::Files);
        return !bmps.isEmpty() && QImage(pictures + QLatin1Char('/') + bmps.front()).width() > 0;
    })) << playerErrors().toStdString();
    // A movie from the command line is the selected playlist row: its display name, then the
    // seconds played.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^1\\. green\\.swf[0-9]+\\.bmp$"))
                    .match(bmps.front())
                    .hasMatch())
        << bmps.front().toStdString();
    const QImage bmp(pictures + QLatin1Char('/') + bmps.front());
    // The box was found on every second pixel: the pane's size within a pixel.
    EXPECT_NEAR(bmp.width(), pane.width(), 2);
    EXPECT_GE(bmp.height(), pane.height() - 1);
    EXPECT_EQ(bmp.pixelColor(bmp.width() / 2, bmp.height() / 4), green);
    EXPECT_EQ(bmp.pixelColor(2, 2), green);
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

// Each plain notch over the window is one step of 0.04: three notches down from the first
// start's volume 1 store 0.88. Each step is waited for on the volume thumb, at the place of
// its volume, before the next.
TEST_F(Desktop, WheelOverTheWindowStepsTheStoredVolume) {
    QRect track;
    QImage thumb;
    const skin::SkinFile skin = defaultSkin();
    for (size_t i = 0; i < skin.hSliders.size(); ++i)
        if (const skin::SliderRec& s = skin.hSliders[i]; s.cmd == QStringLiteral("Громкость")) {
            track = QRect(s.left / 15, s.top / 15, s.width / 15, s.height / 15);
            thumb = QImage(folder() + QStringLiteral("/skins/default/SCRG/%1GV.bmp").arg(i + 1));
        }
    ASSERT_GT(track.width(), 40);
    ASSERT_FALSE(thumb.isNull());
    startPlayer();
    const QRect win = skinWindow();
    ASSERT_GE(win.width(), 400) << playerErrors().toStdString();
    const QRect onScreen = track.translated(win.topLeft());
    // Where the thumb's centre is along the track, -1 while it is not shown.
    int at = -1;
    auto thumbAt = [&](double volume) {
        const QPoint p = findPicture(
            screenshot(), onScreen.adjusted(-thumb.width(), -4, thumb.width(), 4), thumb);
        at = p.x() < 0 ? -1 : p.x() + thumb.width() / 2 - onScreen.left();
        return p.x() >= 0 && std::abs(at - volume * track.width()) <= 1.0;
    };
    ASSERT_TRUE(waitFor([&] { return thumbAt(1.0); })) << "thumb at " << at;
    moveMouse(win.x() + win.width() / 3, win.y() + win.height() / 3);
    for (int notch = 1; notch <= 3; ++notch) {
        click(5);
        ASSERT_TRUE(waitFor([&] { return thumbAt(1.0 - 0.04 * notch); }))
            << "notch " << notch << ": thumb at " << at;
    }
    ASSERT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
    QByteArray v = optionLine(31);
    v.replace('"', "").replace(',', '.');
    EXPECT_DOUBLE_EQ(v.toDouble(), 0.88) << v.toStdString();
}

// The playlist column's "Загрузить_директорию" opens the folder browser on the player's
// working folder (the program folder here); its OK appends that folder's movies, in order.
TEST_F(Desktop, FolderButtonAddsTheMoviesOfAFolder) {
    QPoint button(-1, -1);
    for (const skin::ButtonRec& b : defaultSkin().buttons)
        if (b.cmd == QStringLiteral("Загрузить_директорию"))
            button = QPoint(b.left / 15, b.top / 15);
    ASSERT_GE(button.x(), 0);
    for (const char* name : {"b.avi", "a.swf", "notes.txt"}) {
        QFile f(folder() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    startPlayer();
    const QRect win = skinWindow();
    ASSERT_GE(win.width(), 400) << playerErrors().toStdString();
    moveMouse(win.x() + button.x() + 10, win.y() + button.y() + 10);
    click(1);
    const QString dir = waitForWindow(QStringLiteral("^Обзор$"));
    ASSERT_FALSE(dir.isEmpty()) << playerErrors().toStdString();
    QRect d;
    ASSERT_TRUE(
        waitFor([&] { return windowVisible(dir) && (d = windowGeometry(dir)).width() > 300; }));
    // OK at 1800, 4080 twips (1215 x 375).
    moveMouse(d.x() + 120 + 40, d.y() + 272 + 12);
    click(1);
    ASSERT_TRUE(waitFor([&] { return !windowVisible(dir); })) << "the browser stayed open";
    ASSERT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
    const QByteArray pl = readAll(folder() + QStringLiteral("/pl.plw"));
    const qsizetype a = pl.indexOf((folder() + QStringLiteral("/a.swf")).toUtf8());
    const qsizetype b = pl.indexOf((folder() + QStringLiteral("/b.avi")).toUtf8());
    EXPECT_GE(a, 0) << pl.toStdString();
    EXPECT_GT(b, a) << pl.toStdString();
    EXPECT_LT(pl.indexOf("notes.txt"), 0);
}

// With the tray option, minimising the player under a window manager puts its icon into the
// tray (trayer here) and takes the windows away; a click on the icon brings them back.
TEST_F(Desktop, MinimiseIntoTheTrayAndClickBack) {
    if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
        GTEST_SKIP() << "trayer is not installed";
    startPlayer();  // a first run writes option.ini; the tray option is then set in it
    ASSERT_GE(skinWindow().width(), 400) << playerErrors().toStdString();
    ASSERT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
    ASSERT_EQ(optionLine(39), "0");
    setOptionLine(39, "1");

    startWindowManager();
    QProcess trayer;
    trayer.setProcessEnvironment(environment());
    trayer.start(QStringLiteral("trayer"),
                 {"--edge", "top", "--align", "left", "--widthtype", "pixel", "--width", "120",
                  "--heighttype", "pixel", "--height", "32"});
    ASSERT_TRUE(trayer.waitForStarted(5000));
    startPlayer();
    QString skinId;
    ASSERT_GE(skinWindow(&skinId).width(), 400) << playerErrors().toStdString();
    ASSERT_FALSE(waitForWindow(QStringLiteral("^panel$")).isEmpty());
    const QRect tray(0, 0, 120, 32);
    // The empty tray once the panel has painted itself: its window is there before its
    // picture, and a tray taken while the root shows through never comes back.
    QImage emptyTray;
    ASSERT_TRUE(waitFor([&] {
        const QImage shot = screenshot();
        const QColor root = shot.pixelColor(screenSize().width() - 1, screenSize().height() - 1);
        emptyTray = shot.copy(tray);
        for (int y = 0; y < emptyTray.height(); ++y)
            for (int x = 0; x < emptyTray.width(); ++x)
                if (emptyTray.pixelColor(x, y) == root) return false;
        return !shot.isNull();
    })) << "the tray panel did not paint itself";
    const QString gl = waitForWindow(QStringLiteral("^Kvadrik4$"));
    ASSERT_FALSE(gl.isEmpty());
    xdotool({QStringLiteral("windowminimize"), gl});
    ASSERT_TRUE(waitFor([&] { return !windowVisible(skinId) && !windowVisible(gl); }))
        << playerErrors().toStdString();
    ASSERT_TRUE(waitFor([&] { return region(tray) != emptyTray; })) << "no icon in the tray";
    moveMouse(12, 16);
    click(1);
    EXPECT_TRUE(waitFor([&] { return windowVisible(skinId) && windowVisible(gl); }))
        << playerErrors().toStdString();
    EXPECT_TRUE(waitFor([&] { return region(tray) == emptyTray; })) << "the icon stayed";
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
    trayer.terminate();
    trayer.waitForFinished(5000);
}

// `cmake --install` with a prefix: the player and its data where the README says, and the
// installed copy, started from the menu's folder (HOME), keeps its settings in
// ~/.config/kvadrik and writes nothing under the prefix.
TEST_F(Desktop, InstalledCopyKeepsItsSettingsInTheConfigFolder) {
    const QString prefix = home() + QStringLiteral("/opt/kvadrik");
    QProcess install;
    install.start(QStringLiteral("cmake"),
                  {QStringLiteral("--install"), QStringLiteral(KVADRIK_BUILD_DIR),
                   QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    for (const char* f :
         {"bin/kvadrik", "share/kvadrik/skins/default.s2p", "share/kvadrik/icons/.swf.ico",
          "share/kvadrik/demo/01-welcome.swf", "share/applications/kvadrik.desktop",
          "share/mime/packages/kvadrik.xml", "share/icons/hicolor/64x64/apps/kvadrik.png",
          "share/icons/hicolor/64x64/mimetypes/kvadrik-pln.png"})
        EXPECT_TRUE(QFileInfo::exists(prefix + QLatin1Char('/') + QLatin1String(f))) << f;
    QProcess installed;
    installed.setProcessEnvironment(environment());
    installed.setWorkingDirectory(home());
    installed.start(prefix + QStringLiteral("/bin/kvadrik"), QStringList());
    ASSERT_TRUE(installed.waitForStarted(5000));
    EXPECT_GE(skinWindow().width(), 400) << installed.readAllStandardError().toStdString();
    installed.terminate();
    ASSERT_TRUE(installed.waitForFinished(60000));
    EXPECT_EQ(installed.exitCode(), 0);
    const QString config = home() + QStringLiteral("/.config/kvadrik");
    EXPECT_TRUE(QFileInfo::exists(config + QStringLiteral("/option.ini")));
    EXPECT_TRUE(QFileInfo::exists(config + QStringLiteral("/pl.plw")));
    EXPECT_EQ(QFileInfo(config + QStringLiteral("/skins")).symLinkTarget(),
              prefix + QStringLiteral("/share/kvadrik/skins"));
    EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/bin/option.ini")));
    EXPECT_FALSE(QFileInfo::exists(prefix + QStringLiteral("/bin/pl.plw")));
}

}  // namespace
