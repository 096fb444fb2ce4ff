#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <functional>

#include "e2e_fixture.h"

namespace {

void bmp(const QString& path, int w, int h, QColor c) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    ASSERT_TRUE(img.save(path, "BMP"));
}

// Skin files are Windows-1251; the Cyrillic letters used here map onto 0xC0..0xFF.
QByteArray cp1251(const QString& s) {
    QByteArray out;
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        out += u >= 0x0410 && u <= 0x044F ? char(u - 0x0350) : char(u);
    }
    return out;
}

void writeLines(const QString& path, const QStringList& items) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& i : items) f.write(cp1251(i) + "\r\n");
}

const QColor kTopLeft(0, 0, 255), kFullButton(255, 0, 255), kRightButton(0, 255, 255),
    kBottom(0, 160, 0), kCorner(255, 0, 0), kPressed(0, 96, 96);

// A 300 x 200 pixel skin. The playlist column (x 200..300) holds two buttons at 210, 160 and
// 250, 160 (pixels), right of splitX and below splitY, so they follow the bottom-right corner;
// the first one toggles full screen, the second has the command word `second`.
QString writeSkin(const QString& dir, const QString& second = QString::fromUtf8("Нет")) {
    const QString f = dir + QStringLiteral("/drag/");
    writeLines(dir + QStringLiteral("/drag.s2p"), {"300",
                                                   "200",
                                                   "2",
                                                   QString::fromUtf8("\"Полноэкранный_режим\""),
                                                   "3150",
                                                   "2400",
                                                   QLatin1Char('"') + second + QLatin1Char('"'),
                                                   "3750",
                                                   "2400",
                                                   "0",
                                                   "0",
                                                   "0",
                                                   "0",
                                                   "0",
                                                   "\"DejaVu Sans\"",
                                                   "0",
                                                   "0",
                                                   "16777215",
                                                   "0",
                                                   "2250",
                                                   "1500"});
    for (int k = 1; k <= 3; ++k) {
        bmp(f + QStringLiteral("BTN/1BTN%1.bmp").arg(k), 16, 16, kFullButton);
        bmp(f + QStringLiteral("BTN/2BTN%1.bmp").arg(k), 16, 16, k == 3 ? kPressed : kRightButton);
    }
    const QColor grey(90, 90, 90);
    bmp(f + QStringLiteral("1.bmp"), 300, 20, QColor(40, 40, 40));
    bmp(f + QStringLiteral("2.bmp"), 4, 200, grey);
    bmp(f + QStringLiteral("3.bmp"), 4, 200, grey);
    bmp(f + QStringLiteral("4.bmp"), 200, 20, kTopLeft);
    bmp(f + QStringLiteral("5.bmp"), 100, 20, QColor(200, 200, 0));
    bmp(f + QStringLiteral("6.bmp"), 300, 10, kBottom);
    bmp(f + QStringLiteral("7.bmp"), 30, 30, kCorner);
    bmp(f + QStringLiteral("8.bmp"), 4, 150, grey);
    bmp(f + QStringLiteral("9.bmp"), 96, 6, grey);
    bmp(f + QStringLiteral("10.bmp"), 4, 150, grey);
    bmp(f + QStringLiteral("11.bmp"), 90, 3, grey);
    bmp(f + QStringLiteral("12.bmp"), 6, 3, grey);
    return dir + QStringLiteral("/drag.s2p");
}

class FrameE2e : public E2eTest {
  protected:
    // Polls until `ok` holds (a fresh geometry and screenshot each time) or 10 s pass.
    bool waitFor(const std::function<bool()>& ok) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            geometry = skinWindow();
            shot = screenshot();
            if (!shot.isNull() && ok()) return true;
            QThread::msleep(150);
        }
        return false;
    }
    QColor at(int x, int y) const { return shot.pixelColor(geometry.topLeft() + QPoint(x, y)); }
    // The skin window: the largest visible window of that title. Its native window may be
    // made anew (a change of window flags), so it is looked up each time.
    QRect skinWindow() {
        QRect best;
        const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^Kvadrik$")});
        for (const QString& w : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRect r = windowGeometry(w);
            if (r.width() * r.height() > best.width() * best.height()) best = r;
        }
        return best;
    }
    // A press at (x, y) of the window, moved in steps by (dx, dy), released there. The steps
    // go at the test's pace, not the player's: it may get them all at once, each placed
    // against where the window was before the drag moved it.
    void drag(int x, int y, int dx, int dy) {
        const QPoint p = geometry.topLeft() + QPoint(x, y);
        moveMouse(p.x(), p.y());
        mouseDown(1);
        for (int k = 1; k <= 5; ++k) moveMouse(p.x() + dx * k / 5, p.y() + dy * k / 5);
        mouseUp(1);
    }
    // The centre of the pixels of colour c, searched in the screenshot (screen pixels).
    QPoint find(QColor c) const {
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                if (shot.pixelColor(x, y) == c) return {x + 6, y + 6};
        return {-1, -1};
    }

    // The _NET_WM_STATE atoms of the skin window (the largest visible one of its title).
    QString wmState() {
        const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                     QStringLiteral("--name"), QStringLiteral("^Kvadrik$")});
        QString best;
        int area = 0;
        for (const QString& w : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QRect r = windowGeometry(w);
            if (r.width() * r.height() > area) {
                area = r.width() * r.height();
                best = w;
            }
        }
        QProcess xprop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display());
        xprop.setProcessEnvironment(env);
        xprop.start(QStringLiteral("xprop"),
                    {QStringLiteral("-id"), best, QStringLiteral("_NET_WM_STATE")});
        xprop.waitForFinished(5000);
        return best + QLatin1Char(' ') + QString::fromLatin1(xprop.readAllStandardOutput());
    }

    QRect geometry;
    QImage shot;
};

TEST_F(FrameE2e, FrameDragMovesAndResizesAndFullScreenReturns) {
    const QString skin = writeSkin(home());
    startPlayer({skin});
    ASSERT_FALSE(waitForWindow(QStringLiteral("^Kvadrik$")).isEmpty())
        << playerErrors().toStdString();
    ASSERT_TRUE(waitFor([&] {
        return geometry.size() == QSize(300, 200) && at(100, 10) == kTopLeft;
    })) << playerErrors().toStdString();

    // The top-left piece moves the window.
    const QPoint start = geometry.topLeft();
    drag(100, 10, 50, 30);
    ASSERT_TRUE(waitFor([&] { return geometry.topLeft() == start + QPoint(50, 30); }))
        << "window at " << geometry.x() << "," << geometry.y();
    EXPECT_EQ(geometry.size(), QSize(300, 200));

    // The corner piece's corner zone resizes both ways; the column's buttons and the bottom
    // strip follow the edges.
    drag(285, 184, 60, 40);
    ASSERT_TRUE(waitFor([&] { return geometry.size() == QSize(360, 240); }))
        << "window " << geometry.width() << "x" << geometry.height();
    EXPECT_EQ(geometry.topLeft(), start + QPoint(50, 30));
    ASSERT_TRUE(waitFor([&] { return at(318, 208) == kRightButton; }));
    EXPECT_EQ(at(278, 208), kFullButton);
    EXPECT_EQ(at(150, 235), kBottom);
    const QRect windowed = geometry;

    // A double click on the top-left piece: the window covers the screen.
    const QPoint tl = geometry.topLeft() + QPoint(100, 10);
    moveMouse(tl.x(), tl.y());
    doubleClick(1);
    ASSERT_TRUE(waitFor([&] { return geometry == QRect(QPoint(0, 0), screenSize()); }))
        << "window " << geometry.x() << "," << geometry.y() << " " << geometry.width() << "x"
        << geometry.height();
    // The bottom strip along the screen's bottom: its picture at the left end.
    ASSERT_TRUE(waitFor([&] { return at(150, 763) == kBottom; }));
    EXPECT_NE(at(100, 10), kTopLeft);  // the top strip is gone

    // The full-screen button, moved with the column to the screen's right edge, leaves it.
    const QPoint b = find(kFullButton);
    ASSERT_GT(b.x(), screenSize().width() - 100);
    moveMouse(b.x(), b.y());
    click(1);
    ASSERT_TRUE(waitFor([&] { return geometry == windowed; }))
        << "window " << geometry.x() << "," << geometry.y() << " " << geometry.width() << "x"
        << geometry.height();
    ASSERT_TRUE(waitFor([&] { return at(100, 10) == kTopLeft && at(318, 208) == kRightButton; }));
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

// Under a window manager the stays-on-top button keeps the window above the others and
// leaves its place and size alone; a second click releases it.
TEST_F(FrameE2e, StaysOnTopWithoutMovingOrResizing) {
    startWindowManager();
    startPlayer({writeSkin(home(), QString::fromUtf8("Всегда_поверх_окон"))});
    ASSERT_FALSE(waitForWindow(QStringLiteral("^Kvadrik$")).isEmpty())
        << playerErrors().toStdString();
    ASSERT_TRUE(waitFor([&] {
        return geometry.size() == QSize(300, 200) && at(258, 168) == kRightButton;
    })) << playerErrors().toStdString();
    const QRect place = geometry;
    ASSERT_FALSE(wmState().contains(QLatin1String("_NET_WM_STATE_ABOVE")));

    for (bool above : {true, false}) {
        const QPoint b = place.topLeft() + QPoint(258, 168);
        moveMouse(b.x(), b.y());
        click(1);
        // The release toggles the button: pressed while the window stays on top.
        ASSERT_TRUE(waitFor([&] { return at(258, 168) == (above ? kPressed : kRightButton); }));
        ASSERT_TRUE(waitFor([&] {
            return wmState().contains(QLatin1String("_NET_WM_STATE_ABOVE")) == above;
        })) << "above "
            << above << ": " << wmState().toStdString();
        ASSERT_TRUE(waitFor([&] { return geometry == place; }))
            << "window " << geometry.x() << "," << geometry.y() << " " << geometry.width() << "x"
            << geometry.height();
    }
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

}  // namespace
