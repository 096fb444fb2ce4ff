#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "e2e_fixture.h"

namespace {

void bmp(const QString& path, int w, int h, QColor c) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    ASSERT_TRUE(img.save(path, "BMP"));
}

void writeLines(const QString& path, const QStringList& items) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QString& i : items) f.write(i.toLatin1() + "\r\n");
}

const QColor kTopLeft(0, 0, 255), kButton(255, 0, 255), kBottom(0, 160, 0);

// A 300 x 200 pixel skin with one button at (100, 150) pixels on its 60-pixel bottom strip, below
// the video pane, and its top-left corner cut off
// by a 20-pixel diagonal.
QString writeTestSkin(const QString& dir) {
    const QString folder = dir + QStringLiteral("/e2e/");
    writeLines(dir + QStringLiteral("/e2e.s2p"),
               {"300", "200", "1", "\"x\"", "1500", "2250", "0", "0", "0", "0", "0",
                "\"DejaVu Sans\"", "0", "0", "16777215", "0", "3000", "1500"});
    bmp(folder + QStringLiteral("BTN/1BTN1.bmp"), 24, 24, kButton);
    bmp(folder + QStringLiteral("4.bmp"), 220, 20, kTopLeft);
    bmp(folder + QStringLiteral("5.bmp"), 80, 20, QColor(200, 200, 0));
    bmp(folder + QStringLiteral("6.bmp"), 300, 60, kBottom);  // the panel strip under the pane
    for (int n : {2, 3}) bmp(folder + QStringLiteral("%1.bmp").arg(n), 4, 200, QColor(90, 90, 90));
    writeLines(folder + QStringLiteral("rgn.dat"),
               {"5", "20", "0", "300", "0", "300", "200", "0", "200", "0", "20", "0", "0"});
    return dir + QStringLiteral("/e2e.s2p");
}

TEST_F(E2eTest, SkinWindowTakesTheSkinsSizeShapeAndPictures) {
    QDir().mkpath(home());
    const QString skin = writeTestSkin(home());
    startPlayer({skin});
    // Title matching is blind to case, and other windows of the player carry the name too:
    // the skin window is the one that takes the skin's size (the default skin comes first).
    ASSERT_FALSE(waitForWindows(QStringLiteral("^Kvadrik$")).isEmpty())
        << "no skin window; stderr: " << playerErrors().toStdString();
    QRect r;
    QImage shot;
    QElapsedTimer t;
    t.start();
    do {
        QThread::msleep(200);
        for (const QString& id : waitForWindows(QStringLiteral("^Kvadrik$"))) {
            r = windowGeometry(id);
            if (r.size() == QSize(300, 200)) break;
        }
        shot = screenshot();
    } while (t.elapsed() < 10000 && !(r.size() == QSize(300, 200) && !shot.isNull() &&
                                      shot.pixelColor(r.topLeft() + QPoint(112, 162)) == kButton));
    ASSERT_EQ(r.size(), QSize(300, 200)) << playerErrors().toStdString();
    ASSERT_FALSE(shot.isNull());
    ASSERT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(r));
    const QColor root = shot.pixelColor(screenSize().width() - 1, screenSize().height() - 1);
    ASSERT_NE(root, kTopLeft);
    auto at = [&](int x, int y) { return shot.pixelColor(r.topLeft() + QPoint(x, y)); };
    // The button's picture at its place, the frame pieces at theirs.
    EXPECT_EQ(at(100, 150), kButton);
    EXPECT_EQ(at(123, 173), kButton);
    EXPECT_EQ(at(60, 5), kTopLeft);
    EXPECT_EQ(at(150, 195), kBottom);
    // The outline: the corner beyond the diagonal shows what lies under the window.
    EXPECT_EQ(at(3, 3), root);
    EXPECT_EQ(at(12, 3), root);
    EXPECT_EQ(at(30, 3), kTopLeft);
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

}  // namespace
