// The default skin's play, next and previous buttons clicked with the real pointer.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "e2e_fixture.h"

namespace {

// A movie of 200 frames at 1 frame a second whose only content is its background colour.
QByteArray colourMovie(QColor c) {
    QByteArray bits;
    int acc = 0, n = 0;
    auto put = [&](uint32_t v, int width) {
        for (int i = width - 1; i >= 0; --i) {
            acc = (acc << 1) | ((v >> i) & 1);
            if (++n == 8) {
                bits.append(static_cast<char>(acc));
                acc = n = 0;
            }
        }
    };
    put(15, 5);  // frame rectangle 0..11000 x 0..8000 twips, 15 bits a value
    for (uint32_t v : {0u, 11000u, 0u, 8000u}) put(v, 15);
    if (n) put(0, 8 - n);
    QByteArray body = bits;
    body.append("\x00\x01", 2);  // 1.0 frames per second (8.8)
    body.append("\xC8\x00", 2);  // 200 frames
    body.append("\x43\x02", 2);  // SetBackgroundColor, 3 bytes
    body.append(static_cast<char>(c.red()));
    body.append(static_cast<char>(c.green()));
    body.append(static_cast<char>(c.blue()));
    for (int i = 0; i < 200; ++i) body.append("\x40\x00", 2);  // ShowFrame
    body.append("\x00\x00", 2);                                // End
    QByteArray swf("FWS\x06", 4);
    const uint32_t len = 8 + body.size();
    for (int i = 0; i < 4; ++i) swf.append(static_cast<char>((len >> (8 * i)) & 0xFF));
    return swf + body;
}

// Cyrillic text in the skin file's code page.
QByteArray cp1251(const QString& s) {
    QByteArray out;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        out.append(u >= 0x410 && u <= 0x44F ? static_cast<char>(u - 0x410 + 0xC0)
                                            : static_cast<char>(u));
    }
    return out;
}

// Left and top (pixels) of the first button of a skin file with the given word.
QPoint buttonPlace(const QString& s2p, const QString& word) {
    QFile f(s2p);
    if (!f.open(QIODevice::ReadOnly)) return {-1, -1};
    const QList<QByteArray> lines = f.readAll().split('\n');
    const QByteArray quoted = '"' + cp1251(word) + '"';
    for (int i = 0; i + 2 < lines.size(); ++i)
        if (lines[i].trimmed() == quoted)
            return {lines[i + 1].trimmed().toInt() / 15, lines[i + 2].trimmed().toInt() / 15};
    return {-1, -1};
}

// The track of the first slider of a skin file with the given word, in pixels: its four
// numbers (left, top, height, width, twips) come before the word.
QRect sliderTrack(const QString& s2p, const QString& word) {
    QFile f(s2p);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> lines = f.readAll().split('\n');
    const QByteArray quoted = '"' + cp1251(word) + '"';
    for (int i = 4; i < lines.size(); ++i)
        if (lines[i].trimmed() == quoted) {
            auto v = [&](int k) { return lines[i - k].trimmed().toInt() / 15; };
            return {v(4), v(3), v(1), v(2)};
        }
    return {};
}

// The volume stored in option.ini (its 31st item).
double storedVolume(const QString& ini) {
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < 31) return -1;
    QByteArray v = lines[30].trimmed();
    v.replace('"', "").replace(',', '.');
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : -1;
}

int countColour(const QImage& shot, const QRect& r, QColor c) {
    int k = 0;
    for (int y = r.top(); y <= r.bottom(); y += 2)
        for (int x = r.left(); x <= r.right(); x += 2)
            if (shot.pixelColor(x, y) == c) ++k;
    return k;
}

// The topmost row of the playlist's selection colour in the window, -1 without one.
int selectionTop(const QImage& shot, const QRect& r) {
    const QColor sel(0x00, 0x78, 0xD7);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); x += 2)
            if (shot.pixelColor(x, y) == sel) return y;
    return -1;
}

class SkinButtons : public E2eTest {
  protected:
    // The skin window's screen rectangle once it is shown (empty after 10 s without it).
    QRect skinWindow() {
        QRect win;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000 && win.width() < 400) {
            for (const QString& id : waitForWindows(QStringLiteral("^Kvadrik$")))
                if (windowGeometry(id).width() >= 400) win = windowGeometry(id);
            QThread::msleep(200);
        }
        return win;
    }

    // Waits until the window shows a good part of colour `c` and no `gone`.
    bool waitForMovie(const QRect& r, QColor c, QColor gone, QImage& shot) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 15000) {
            shot = screenshot();
            if (!shot.isNull() && countColour(shot, r, c) > 2000 && countColour(shot, r, gone) == 0)
                return true;
            QThread::msleep(200);
        }
        return false;
    }
    // Clicks further apart than the double-click interval: the second press of a double
    // click gives no Click, so it would run no command.
    void clickAt(const QRect& win, QPoint buttonPx) {
        moveMouse(win.x() + buttonPx.x() + 12, win.y() + buttonPx.y() + 12);
        QThread::msleep(700);
        click(1);
    }
};

TEST_F(SkinButtons, PlayStartsTheFirstEntryAndNextPreviousMoveTheSelection) {
    const QColor red(220, 0, 0), green(0, 200, 0), blue(0, 0, 230);
    QDir().mkpath(home());
    QStringList plw{QStringLiteral("2")};
    int n = 0;
    for (auto [name, c] : {std::pair{"red", red}, {"green", green}, {"blue", blue}}) {
        const QString path = home() + QStringLiteral("/%1.swf").arg(QLatin1String(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(colourMovie(c));
        plw << '"' + path + '"'
            << QStringLiteral("\"%1. %2.swf\"").arg(++n).arg(QLatin1String(name));
    }
    QFile pl(folder() + QStringLiteral("/pl.plw"));
    ASSERT_TRUE(pl.open(QIODevice::WriteOnly));
    pl.write(plw.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    pl.close();

    const QString s2p = folder() + QStringLiteral("/skins/default.s2p");
    const QPoint play = buttonPlace(s2p, QStringLiteral("Воспроизведение"));
    const QPoint next = buttonPlace(s2p, QStringLiteral("Следующий"));
    const QPoint prev = buttonPlace(s2p, QStringLiteral("Предыдущий"));
    ASSERT_GE(play.x(), 0);
    ASSERT_GE(next.x(), 0);
    ASSERT_GE(prev.x(), 0);

    startPlayer();
    const QRect win = skinWindow();
    ASSERT_GE(win.width(), 400) << playerErrors().toStdString();
    QImage shot;
    // Nothing plays yet; the first entry is selected after the skin load.
    QThread::msleep(500);
    shot = screenshot();
    ASSERT_EQ(countColour(shot, win, red), 0);
    const int firstRow = selectionTop(shot, win);
    ASSERT_GE(firstRow, 0) << "no selected playlist row";

    clickAt(win, play);
    ASSERT_TRUE(waitForMovie(win, red, green, shot)) << playerErrors().toStdString();
    EXPECT_EQ(selectionTop(shot, win), firstRow);

    clickAt(win, next);
    ASSERT_TRUE(waitForMovie(win, green, red, shot)) << playerErrors().toStdString();
    const int secondRow = selectionTop(shot, win);
    EXPECT_GT(secondRow, firstRow);

    clickAt(win, next);
    ASSERT_TRUE(waitForMovie(win, blue, green, shot));
    EXPECT_GT(selectionTop(shot, win), secondRow);

    clickAt(win, prev);
    ASSERT_TRUE(waitForMovie(win, green, blue, shot));
    EXPECT_EQ(selectionTop(shot, win), secondRow);
    clickAt(win, prev);
    ASSERT_TRUE(waitForMovie(win, red, green, shot));
    EXPECT_EQ(selectionTop(shot, win), firstRow);

    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

TEST_F(SkinButtons, VolumeTrackPressAndThumbDragSetTheVolume) {
    const QRect track =
        sliderTrack(folder() + QStringLiteral("/skins/default.s2p"), QStringLiteral("Громкость"));
    ASSERT_GT(track.width(), 40);
    startPlayer();
    const QRect win = skinWindow();
    ASSERT_GE(win.width(), 400) << playerErrors().toStdString();
    QThread::msleep(500);
    const QPoint origin = win.topLeft() + track.topLeft();
    const int y = origin.y() + track.height() / 2;
    // A press half way along the track puts the thumb's centre there: volume 0.5.
    moveMouse(origin.x() + track.width() / 2, y);
    QThread::msleep(100);
    click(1);
    QThread::msleep(300);
    // Grab the thumb at its centre and drag it a quarter of the track to the right.
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QThread::msleep(100);
    const int quarter = track.width() / 4;
    for (int step = 1; step <= 4; ++step) {
        moveMouse(origin.x() + track.width() / 2 + quarter * step / 4, y);
        QThread::msleep(80);
    }
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
    QThread::msleep(300);
    ASSERT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
    const double expected = static_cast<double>(track.width() / 2 + quarter) / track.width();
    EXPECT_NEAR(storedVolume(folder() + QStringLiteral("/option.ini")), expected, 0.03);
}

// The close button ends the program in order, inside the button's own click.
TEST_F(SkinButtons, CloseButtonShutsThePlayerDown) {
    const QPoint close =
        buttonPlace(folder() + QStringLiteral("/skins/default.s2p"), QStringLiteral("Закрыть"));
    ASSERT_GE(close.x(), 0);
    startPlayer();
    const QRect win = skinWindow();
    ASSERT_GE(win.width(), 400) << playerErrors().toStdString();
    clickAt(win, close);
    ASSERT_TRUE(player()->waitForFinished(10000)) << "still running after the close button";
    EXPECT_EQ(player()->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player()->exitCode(), 0) << playerErrors().toStdString();
    // The orderly shutdown wrote the settings and the playlist.
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/option.ini")));
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/pl.plw")));
}

}  // namespace
