// The shipped default skin in the real player, and its playlist: the entries of pl.plw come
// back at start-up, a double click plays one, and pl.plw is written again at exit.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "e2e_fixture.h"

namespace {

const QSize kDesign(860, 540);  // the default skin's window, pixels

bool dark(QColor c) {
    return c.red() + c.green() + c.blue() < 30;
}

// Whether some pixel of r differs from black: a movie shows in the video pane.
bool anythingShown(const QImage& shot, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); y += 4)
        for (int x = r.left(); x <= r.right(); x += 4)
            if (!dark(shot.pixelColor(x, y))) return true;
    return false;
}

}  // namespace

TEST_F(E2eTest, DefaultSkinShowsThePlaylistAndADoubleClickPlaysAnEntry) {
    const QString movie = folder() + QStringLiteral("/demo/01-welcome.swf");
    if (!QFile::exists(movie)) GTEST_SKIP() << "no demo movie in the build";
    {
        QFile plw(folder() + QStringLiteral("/pl.plw"));
        ASSERT_TRUE(plw.open(QIODevice::WriteOnly));
        plw.write("0\r\n\"" + movie.toLocal8Bit() + "\"\r\n\"1. 01-welcome.swf\"\r\n");
    }
    startPlayer();
    QRect r;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && r.size() != kDesign) {
        for (const QString& id : waitForWindows(QStringLiteral("^Kvadrik$")))
            if (windowGeometry(id).size() == kDesign) r = windowGeometry(id);
        QThread::msleep(100);
    }
    ASSERT_EQ(r.size(), kDesign) << playerErrors().toStdString();
    moveMouse(screenSize().width() - 1, screenSize().height() - 1);
    QThread::msleep(500);

    // The volume applied at start-up shows as a message over the pane for up to three
    // seconds; the pane is empty once it is gone.
    const QRect pane(r.topLeft() + QPoint(20, 50), QSize(560, 380));
    QImage shot = screenshot();
    for (t.restart(); t.elapsed() < 6000 && anythingShown(shot, pane); shot = screenshot())
        QThread::msleep(200);
    ASSERT_FALSE(shot.isNull());
    const QColor root = shot.pixelColor(screenSize().width() - 1, 0);
    auto at = [&](int x, int y) { return shot.pixelColor(r.topLeft() + QPoint(x, y)); };
    // Rounded corners show what lies under the window; the edges do not.
    EXPECT_EQ(at(0, 0), root);
    EXPECT_EQ(at(kDesign.width() - 1, kDesign.height() - 1), root);
    EXPECT_NE(at(kDesign.width() / 2, 0), root);
    // The play button's blue disc, the dark panel and the empty video pane.
    const QColor play = at(66, 508);
    EXPECT_GT(play.blue(), 200);
    EXPECT_LT(play.red(), 120);
    EXPECT_EQ(at(300, 530), QColor(0x1f, 0x22, 0x27));
    EXPECT_FALSE(anythingShown(shot, pane));
    // The entry of pl.plw is back and current: its row shows the selection colour.
    EXPECT_GT(at(800, 70).blue(), 150);

    moveMouse(r.left() + 650, r.top() + 70);
    doubleClick(1);
    moveMouse(screenSize().width() - 1, screenSize().height() - 1);
    bool shown = false;
    t.restart();
    while (!shown && t.elapsed() < 10000) {
        QThread::msleep(200);
        shown = anythingShown(screenshot(), pane);
    }
    EXPECT_TRUE(shown) << "the movie did not show; stderr: " << playerErrors().toStdString();

    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
    QFile plw(folder() + QStringLiteral("/pl.plw"));
    ASSERT_TRUE(plw.open(QIODevice::ReadOnly));
    EXPECT_EQ(plw.readAll(), "0\r\n\"" + movie.toLocal8Bit() + "\"\r\n\"1. 01-welcome.swf\"\r\n");
}

// The corner grip of the default skin (the bottom-right 20 x 20 pixels, within the rounded
// corner) resizes the window both ways wherever it is grabbed: the column's right side lay
// over all of it but its last 6 pixels.
TEST_F(E2eTest, DefaultSkinCornerGripResizesWhereverItIsGrabbed) {
    startPlayer();
    QString id;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000 && id.isEmpty()) {
        for (const QString& w : waitForWindows(QStringLiteral("^Kvadrik$")))
            if (windowGeometry(w).size() == kDesign) id = w;
        if (id.isEmpty()) QThread::msleep(100);
    }
    ASSERT_FALSE(id.isEmpty()) << playerErrors().toStdString();
    // Points of the grip, counted from the window's bottom-right corner.
    const QPoint grips[] = {{18, 18}, {14, 6}, {10, 10}, {6, 16}, {4, 8}};
    QSize size = kDesign;
    for (const QPoint& g : grips) {
        const QRect r = windowGeometry(id);
        const QPoint p = r.bottomRight() + QPoint(1, 1) - g;
        moveMouse(p.x(), p.y());
        mouseDown(1);
        for (int k = 1; k <= 5; ++k) moveMouse(p.x() + 2 * k, p.y() + 2 * k);
        mouseUp(1);
        size += QSize(10, 10);
        for (t.restart(); t.elapsed() < 10000 && windowGeometry(id).size() != size;)
            QThread::msleep(50);
        ASSERT_EQ(windowGeometry(id).size(), size)
            << "grabbed " << g.x() << "," << g.y() << " from the corner; "
            << playerErrors().toStdString();
    }
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}
