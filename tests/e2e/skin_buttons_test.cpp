// The default skin's play, next and previous buttons clicked with the real pointer.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdlib>
#include <functional>
#include <optional>

#include "e2e_fixture.h"
#include "skinfile/skinfile.h"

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

// The thumb picture of the horizontal slider with the given word: SCRG/<n>GV.bmp of the
// skin's folder for the n-th one.
QImage sliderThumb(const QString& s2p, const QString& word) {
    const std::optional<skin::SkinFile> skin = skin::SkinFile::read(s2p);
    if (!skin) return {};
    for (size_t i = 0; i < skin->hSliders.size(); ++i)
        if (skin->hSliders[i].cmd == word)
            return QImage(s2p.chopped(4) + QStringLiteral("/SCRG/%1GV.bmp").arg(i + 1));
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
        waitFor([&] {
            for (const QString& id : waitForWindows(QStringLiteral("^Kvadrik$")))
                if (windowGeometry(id).width() >= 400) win = windowGeometry(id);
            return win.width() >= 400;
        });
        return win;
    }

    // Polls the condition until it holds or 15 s pass.
    bool waitFor(const std::function<bool()>& ok) {
        QElapsedTimer t;
        t.start();
        while (!ok()) {
            if (t.elapsed() > 15000) return false;
            QThread::msleep(100);
        }
        return true;
    }

    // Waits until the window shows a good part of colour `c` and no `gone`.
    bool waitForMovie(const QRect& r, QColor c, QColor gone, QImage& shot) {
        return waitFor([&] {
            shot = screenshot();
            return !shot.isNull() && countColour(shot, r, c) > 2000 &&
                   countColour(shot, r, gone) == 0;
        });
    }
    void clickAt(const QRect& win, QPoint buttonPx) {
        moveMouse(win.x() + buttonPx.x() + 12, win.y() + buttonPx.y() + 12);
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
    // The first entry is selected after the skin load; nothing plays yet.
    ASSERT_TRUE(waitFor([&] {
        shot = screenshot();
        return selectionTop(shot, win) >= 0;
    })) << "no selected playlist row";
    ASSERT_EQ(countColour(shot, win, red), 0);
    const int firstRow = selectionTop(shot, win);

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
    const QString s2p = folder() + QStringLiteral("/skins/default.s2p");
    const QRect track = sliderTrack(s2p, QStringLiteral("Громкость"));
    ASSERT_GT(track.width(), 40);
    const QImage thumb = sliderThumb(s2p, QStringLiteral("Громкость"));
    ASSERT_FALSE(thumb.isNull());
    startPlayer();
    const QRect win = skinWindow();
    ASSERT_GE(win.width(), 400) << playerErrors().toStdString();
    const QRect onScreen = track.translated(win.topLeft());
    // Where the player shows the thumb's centre along the track, -1 while it shows none.
    auto centre = [&] {
        const QPoint at = findPicture(
            screenshot(), onScreen.adjusted(-thumb.width(), -4, thumb.width(), 4), thumb);
        return at.x() < 0 ? -1 : at.x() + thumb.width() / 2 - onScreen.left();
    };
    ASSERT_TRUE(waitFor([&] { return centre() >= 0; })) << "no volume thumb";
    const int y = onScreen.top() + track.height() / 2;
    // A press half way along the track puts the thumb's centre there: volume 0.5.
    moveMouse(onScreen.left() + track.width() / 2, y);
    click(1);
    int at = -1;
    ASSERT_TRUE(waitFor([&] { return std::abs((at = centre()) - track.width() / 2) <= 1; }))
        << "thumb at " << at;
    // Grab the thumb at its centre and drag it a quarter of the track to the right: the press
    // is a new one, however soon after the click the server has it.
    mouseDown(1);
    const int quarter = track.width() / 4;
    for (int step = 1; step <= 4; ++step)
        moveMouse(onScreen.left() + track.width() / 2 + quarter * step / 4, y);
    mouseUp(1);
    ASSERT_TRUE(waitFor([&] {
        return std::abs((at = centre()) - (track.width() / 2 + quarter)) <= 1;
    })) << "thumb at "
        << at;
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
