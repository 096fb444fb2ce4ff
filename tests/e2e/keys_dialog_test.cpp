// The keyboard and the options dialog driven with real keys and clicks.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>
#include <functional>

#include "e2e_fixture.h"
#include "tests/swfwriter/swfwriter.h"

namespace {

constexpr int kFrames = 400;

// A movie of 400 frames at 4 frames a second, 400 x 300 pixels on dark blue: a green bar
// 20 pixels wide that moves one pixel to the right each frame.
QString movingBar(const QString& dir) {
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 400, 300), 4);
    w.setBackground({0, 0, 96, 255});
    w.defineRect(1, swftest::pxRect(0, 0, 20, 300), {0, 200, 0, 255});
    w.place2(swftest::Place::at(1, 1, swftest::translate(0, 0)));
    w.showFrame();
    for (int k = 1; k < kFrames; ++k) {
        w.place2(swftest::Place::moveTo(1, swftest::translate(k * 20.0, 0)));
        w.showFrame();
    }
    w.end();
    const QString path = dir + QStringLiteral("/bar.swf");
    const swftest::Bytes bytes = w.finish();
    EXPECT_TRUE(swftest::writeFile(path.toStdString(), bytes));
    return path;
}

bool green(QColor c) {
    return c.green() > 150 && c.red() < 80 && c.blue() < 80;
}

class KeysE2e : public E2eTest {
  protected:
    // Polls `ok` with a fresh screenshot until it holds or timeoutMs pass.
    bool waitFor(const std::function<bool()>& ok, int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        do {
            shot = screenshot();
            if (!shot.isNull() && ok()) return true;
            QThread::msleep(100);
        } while (t.elapsed() < timeoutMs);
        return false;
    }
    // The left edge of the green bar on screen row y, -1 without one.
    int bar(int y = 300) const {
        for (int x = 0; x < shot.width(); ++x)
            if (green(shot.pixelColor(x, y))) return x;
        return -1;
    }
    // Waits until the bar stands still (the movie is paused); returns its place.
    int stillBar() {
        int last = -2, place = -1;
        waitFor([&] {
            const int now = bar();
            const bool still = now >= 0 && now == last;
            last = now;
            place = now;
            if (!still) QThread::msleep(500);
            return still;
        });
        return place;
    }
    // Pixels of the message colour (white) and of its shadow in the top band of the screen.
    int count(QColor c) const {
        int n = 0;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < shot.width(); ++x) n += shot.pixelColor(x, y) == c;
        return n;
    }
    QRect bounds(QColor c) const {
        QRect r;
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (shot.pixelColor(x, y) == c) r |= QRect(x, y, 1, 1);
        return r;
    }
    bool dialogShown() {
        return !xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                         QStringLiteral("--name"), QStringLiteral("Настройки")})
                    .isEmpty();
    }
    bool waitForDialog(bool shown) {
        QElapsedTimer t;
        t.start();
        while (dialogShown() != shown && t.elapsed() < 10000) QThread::msleep(100);
        return dialogShown() == shown;
    }

    // The window's opacity as the window system holds it (1 without the property).
    double opacityOf(const QString& id) {
        QProcess xprop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display());
        xprop.setProcessEnvironment(env);
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_WINDOW_OPACITY")});
        xprop.waitForFinished(5000);
        const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
        if (!out.contains(QLatin1Char('='))) return 1.0;
        return out.section(QLatin1Char('='), 1).trimmed().toDouble() / 4294967295.0;
    }

    QImage shot;
};

}  // namespace

TEST_F(KeysE2e, KeysPauseShowTheTimeOpenTheDialogSeekAndClose) {
    startPlayer({movingBar(home())});
    // The movie plays in full screen: the bar moves.
    ASSERT_TRUE(waitFor([&] { return bar() >= 0; })) << playerErrors().toStdString();
    moveMouse(screenSize().width() - 2, screenSize().height() - 2);

    // Space pauses and resumes.
    key(QStringLiteral("space"));
    const int paused = stillBar();
    ASSERT_GE(paused, 0);
    key(QStringLiteral("space"));
    EXPECT_TRUE(waitFor([&] { return bar() != paused; }, 5000)) << "the movie did not resume";

    // T: the time as solid letters with their dark shadow, gone after about three seconds.
    const QColor white(255, 255, 255), shadow(0x40, 0x40, 0x40);
    // The start-up volume message goes first.
    ASSERT_TRUE(waitFor([&] { return count(white) == 0; }, 8000));
    // The message's life is timed from the key: the first screenshot that shows it may come
    // late on a loaded machine, the key never comes after the message.
    QElapsedTimer shown;
    shown.start();
    key(QStringLiteral("t"));
    ASSERT_TRUE(waitFor([&] { return count(white) > 150; }, 5000));
    const int letters = count(white);
    const QRect box = bounds(white);
    EXPECT_LT(letters, box.width() * box.height() * 6 / 10) << "a block, not letters";
    EXPECT_GT(box.width(), 80);
    EXPECT_GT(count(shadow), 40);
    EXPECT_NEAR(box.center().x(), static_cast<double>(screenSize().width() / 2), 40);
    ASSERT_TRUE(waitFor([&] { return count(white) == 0; }, 8000)) << "the message stayed";
    EXPECT_GT(shown.elapsed(), 1500);
    EXPECT_EQ(count(shadow), 0);

    // O opens and closes the dialog.
    key(QStringLiteral("o"));
    EXPECT_TRUE(waitForDialog(true));
    key(QStringLiteral("o"));
    EXPECT_TRUE(waitForDialog(false));

    // Ten steps to the right: a tenth of 400 frames, 2.56 pixels a frame on this screen. A
    // step goes from the place the player's monitor saw last, so each is waited for on the
    // screen before the next is sent; the movie stays paused.
    key(QStringLiteral("space"));
    const int before = stillBar();
    int after = before;
    for (int step = 1; step <= 10; ++step) {
        const int from = after;
        key(QStringLiteral("Right"));
        ASSERT_TRUE(waitFor([&] { return (after = bar()) - from >= 8; }, 5000))
            << "step " << step << ": " << from << " -> " << after;
    }
    // Ten steps, not a jump to somewhere else.
    EXPECT_LE(after - before, 120) << before << " -> " << after;

    // Esc closes the player, which writes its settings.
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(player()->waitForFinished(10000)) << "still running after Esc";
    EXPECT_EQ(player()->exitCode(), 0) << playerErrors().toStdString();
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/option.ini")));
}

// In the dialog: transparency, a skin loaded by a double click, a key captured in a row that
// works at once and is stored on OK.
TEST_F(KeysE2e, DialogTransparencySkinsAndHotkeyCapture) {
    // A second skin beside the default one, of another size.
    const QString skins = folder() + QStringLiteral("/skins");
    QFile def(skins + QStringLiteral("/default.s2p"));
    ASSERT_TRUE(def.open(QIODevice::ReadOnly));
    QByteArray s2p = def.readAll();
    ASSERT_TRUE(s2p.startsWith("860\r\n540\r\n"));
    s2p.replace(0, 10, "760\r\n500\r\n");
    QFile second(skins + QStringLiteral("/second.s2p"));
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.write(s2p);
    second.close();
    QProcess::execute(QStringLiteral("cp"),
                      {QStringLiteral("-r"), skins + QStringLiteral("/default"),
                       skins + QStringLiteral("/second")});

    startPlayer();
    QString skin;
    auto skinWindow = [&] {
        QRect best;
        for (const QString& id : waitForWindows(QStringLiteral("^Kvadrik$"))) {
            const QRect r = windowGeometry(id);
            if (windowVisible(id) && r.width() * r.height() > best.width() * best.height()) {
                best = r;
                skin = id;
            }
        }
        return best;
    };
    QElapsedTimer t;
    t.start();
    while (skinWindow().size() != QSize(860, 540) && t.elapsed() < 10000) QThread::msleep(100);
    const QRect win = skinWindow();
    ASSERT_EQ(win.size(), QSize(860, 540)) << playerErrors().toStdString();
    moveMouse(win.left() + 300, win.top() + 240);
    key(QStringLiteral("o"));
    ASSERT_TRUE(waitForDialog(true));
    const QString dlg = waitForWindow(QStringLiteral("Настройки"));
    const QPoint d = windowGeometry(dlg).topLeft();
    auto clickAt = [&](int x, int y, int times = 1) {
        moveMouse(d.x() + x, d.y() + y);
        times == 2 ? doubleClick(1) : click(1);
    };
    // A click on a page's button, then the wait for the page to show: a click on what the page
    // holds must not reach the player before the page's controls are in place.
    const QRect page(d + QPoint(100, 30), QSize(340, 200));
    auto showPage = [&](int x, int y) {
        const QImage before = screenshot().copy(page);
        clickAt(x, y);
        t.restart();
        while (screenshot().copy(page) == before && t.elapsed() < 10000) QThread::msleep(100);
        return screenshot().copy(page) != before;
    };

    // "Вид": the transparency box applies the slider's 200, dragging the slider to its right
    // end gives 10, clearing the box makes the window opaque.
    ASSERT_TRUE(showPage(48, 60)) << "no page \"Вид\"";
    clickAt(120, 70);
    auto opacityNear = [&](double want) {
        t.restart();
        while (std::abs(opacityOf(skin) - want) > 0.003 && t.elapsed() < 10000)
            QThread::msleep(100);
        return std::abs(opacityOf(skin) - want) <= 0.003;
    };
    EXPECT_TRUE(opacityNear(200 / 255.0)) << opacityOf(skin);
    moveMouse(d.x() + 148, d.y() + 86);  // the slider's thumb at 200
    mouseDown(1);
    for (int step = 1; step <= 6; ++step) moveMouse(d.x() + 148 + 25 * step, d.y() + 86);
    mouseUp(1);
    EXPECT_TRUE(opacityNear(10 / 255.0)) << opacityOf(skin);
    clickAt(120, 70);
    EXPECT_TRUE(opacityNear(1.0)) << opacityOf(skin);

    // A double click on "second.s2p" (the list's second row) loads it at once.
    clickAt(300, 56, 2);
    t.restart();
    while (skinWindow().size() != QSize(760, 500) && t.elapsed() < 10000) QThread::msleep(100);
    EXPECT_EQ(skinWindow().size(), QSize(760, 500));

    // "Управление": K captured in the row "Настройки"; OK stores it and gives the keys back
    // to the player, where K now toggles the dialog and O does nothing.
    ASSERT_TRUE(showPage(48, 156)) << "no page \"Управление\"";
    clickAt(321, 168);
    key(QStringLiteral("k"));
    clickAt(5280 / 15 + 44, 4080 / 15 + 12);  // OK
    EXPECT_TRUE(waitForDialog(false));
    // Without a window manager nobody gives the skin window the focus back: keys go to the
    // window under the pointer, and OK may lie beside the smaller skin.
    moveMouse(win.left() + 300, win.top() + 240);
    key(QStringLiteral("k"));
    ASSERT_TRUE(waitForDialog(true));
    key(QStringLiteral("k"));
    EXPECT_TRUE(waitForDialog(false));
    key(QStringLiteral("o"));
    key(QStringLiteral("k"));  // keys are handled in order: O has been seen when K shows it
    ASSERT_TRUE(waitForDialog(true));
    QFile ini(folder() + QStringLiteral("/option.ini"));
    t.restart();
    while (!ini.exists() && t.elapsed() < 5000) QThread::msleep(100);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = ini.readAll().split('\n');
    ASSERT_GT(lines.size(), 23);
    EXPECT_EQ(lines[2 + 8].trimmed(), "\"K\"");    // hk9
    EXPECT_EQ(lines[15 + 8].trimmed(), "\"75\"");  // AK9
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

// The default skin's "00:00" field is a clock: its pixels change from second to second.
TEST_F(KeysE2e, DefaultSkinClockTicks) {
    startPlayer();
    QRect win;
    QElapsedTimer t;
    t.start();
    while (win.size() != QSize(860, 540) && t.elapsed() < 10000) {
        for (const QString& id : waitForWindows(QStringLiteral("^Kvadrik$")))
            if (windowGeometry(id).size() == QSize(860, 540)) win = windowGeometry(id);
        QThread::msleep(100);
    }
    ASSERT_EQ(win.size(), QSize(860, 540)) << playerErrors().toStdString();
    // The field: 534, 460 in the window, 80 x 20 pixels.
    const QRect field(win.left() + 534, win.top() + 460, 80, 20);
    auto fieldImage = [&] { return screenshot().copy(field); };
    QImage last = fieldImage();
    int changes = 0;
    for (t.restart(); changes < 2 && t.elapsed() < 10000; QThread::msleep(200)) {
        const QImage now = fieldImage();
        if (!now.isNull() && now != last) ++changes;
        last = now;
    }
    EXPECT_GE(changes, 2) << "the clock did not tick";
    // Text is drawn there: more than one colour.
    QSet<QRgb> colours;
    for (int y = 0; y < last.height(); ++y)
        for (int x = 0; x < last.width(); ++x) colours.insert(last.pixel(x, y));
    EXPECT_GT(colours.size(), 2);
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}
