// The player on a screen of two device pixels to a pixel (QT_SCALE_FACTOR=2): the skin
// window, its pictures and its outline scale as one, crisply, and movies are drawn at the
// screen's full resolution.
#include <QFile>
#include <QPolygon>
#include <QRegion>

#include "e2e_fixture.h"
#include "tests/swfwriter/swfwriter.h"

namespace {

constexpr int kScale = 2;

class HiDpi : public E2eTest {
  protected:
    HiDpi() {
        setScreenSize({1920, 1200});
        setPlayerVariable(QStringLiteral("QT_SCALE_FACTOR"), QString::number(kScale));
    }
    // The skin window once it has the given size, in root (device) pixels.
    QRect skinWindowOfSize(QSize want) {
        QRect win;
        waitFor([&] {
            for (const QString& id : waitForWindows(QStringLiteral("^Kvadrik$")))
                if (const QRect g = windowGeometry(id); g.size() == want && windowVisible(id))
                    win = g;
            return win.size() == want;
        });
        return win;
    }
};

// The outline of a skin's rgn.dat: the first n of its points, even-odd, in skin pixels.
QRegion outlineOf(const QString& rgnFile) {
    QFile f(rgnFile);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> items = f.readAll().simplified().split(' ');
    const int n = items.value(0).toInt();
    QPolygon poly;
    for (int k = 0; k < n && 2 + 2 * k < items.size(); ++k)
        poly << QPoint(items[1 + 2 * k].toInt(), items[2 + 2 * k].toInt());
    return QRegion(poly, Qt::OddEvenFill);
}

// The default skin's window is twice its size; each pixel of its pictures is a square of
// 2 x 2 device pixels of the picture's colour, and its outline is the skin's, every pixel
// of it doubled: inside it the picture, outside it the screen below.
TEST_F(HiDpi, DefaultSkinWindowIsTwiceItsSizeWithPicturesAndOutlineDoubled) {
    const QString skin = folder() + QStringLiteral("/skins/default/");
    const QImage topLeft(skin + QStringLiteral("4.bmp")), topRight(skin + QStringLiteral("5.bmp"));
    ASSERT_FALSE(topLeft.isNull() || topRight.isNull());
    const QRegion outline = outlineOf(skin + QStringLiteral("rgn.dat"));
    ASSERT_FALSE(outline.isEmpty());
    const QSize design(860, 540);
    startPlayer();
    const QRect win = skinWindowOfSize(design * kScale);
    ASSERT_EQ(win.size(), design * kScale) << playerErrors().toStdString();
    ASSERT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(win));
    // Each corner of the window in skin pixels, with the picture that lies there and where
    // (the top pieces); at the bottom, where pieces overlap, any one colour a skin pixel.
    constexpr int kSide = 14;
    const int right = design.width() - kSide, bottom = design.height() - kSide;
    struct Corner {
        QRect area;
        const QImage* picture;
        QPoint pictureAt;
    } corners[] = {
        {QRect(0, 0, kSide, kSide), &topLeft, {0, 0}},
        {QRect(right, 0, kSide, kSide), &topRight, {design.width() - 260, 0}},
        {QRect(0, bottom, kSide, kSide), nullptr, {}},
        {QRect(right, bottom, kSide, kSide), nullptr, {}},
    };
    int outside = 0, inside = 0, mismatches = 0;
    QString first;
    waitFor([&] {
        const QImage shot = screenshot();
        const QColor root = shot.pixelColor(screenSize().width() - 1, screenSize().height() - 1);
        outside = inside = mismatches = 0;
        first.clear();
        for (const Corner& c : corners)
            for (int y = c.area.top(); y <= c.area.bottom(); ++y)
                for (int x = c.area.left(); x <= c.area.right(); ++x) {
                    const bool in = outline.contains(QPoint(x, y));
                    (in ? inside : outside)++;
                    const QPoint d0 = win.topLeft() + QPoint(x, y) * kScale;
                    QColor want = root;
                    if (in)
                        want = c.picture ? c.picture->pixelColor(QPoint(x, y) - c.pictureAt)
                                         : shot.pixelColor(d0);
                    if (in && want == root) want = QColor();  // inside shows the skin
                    for (int k = 0; k < kScale * kScale; ++k) {
                        const QPoint d = d0 + QPoint(k % kScale, k / kScale);
                        if (shot.pixelColor(d) == want) continue;
                        if (first.isEmpty())
                            first = QStringLiteral("skin pixel %1,%2 (%3) at %4,%5: %6, not %7")
                                        .arg(x)
                                        .arg(y)
                                        .arg(in ? "inside" : "outside")
                                        .arg(d.x())
                                        .arg(d.y())
                                        .arg(shot.pixelColor(d).name(), want.name());
                        ++mismatches;
                    }
                }
        return mismatches == 0;
    });
    EXPECT_EQ(mismatches, 0) << first.toStdString();
    EXPECT_GT(outside, 20);  // the outline cuts the corners
    EXPECT_GT(inside, 300);
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

// Red bars with edges between pixels on blue: drawn at the screen's resolution, each edge
// is sharp to the device pixel (at most one pixel of a mixed colour). A picture made at half
// the resolution and scaled up would show its edges two device pixels wide, or only on
// even device columns.
TEST_F(HiDpi, MovieIsDrawnAtTheScreensFullResolution) {
    const swf::Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    swftest::SwfWriter w(6, swftest::pxRect(0, 0, 400, 300), 12);
    w.setBackground(blue);
    for (int k = 0; k < 7; ++k) {
        const int left = 400 + k * 1000 + k * 7, width = 500 + k * 11;  // twips
        w.defineRect(uint16_t(1 + k), swf::Rect{left, left + width, 0, 6000}, red);
        w.place1(uint16_t(1 + k), uint16_t(1 + k), swf::Matrix{});
    }
    for (int i = 0; i < 600; ++i) w.showFrame();
    w.end();
    const QString movie = folder() + QStringLiteral("/bars.swf");
    ASSERT_TRUE(swftest::writeFile(movie.toStdString(), w.finish()));
    startPlayer({movie});
    const QColor r(255, 0, 0), b(0, 0, 255);
    int edges = 0, wide = 0, finer = 0;
    QString row;
    const bool drawn = waitFor([&] {
        const QImage shot = screenshot();
        // The row through the middle of the movie.
        int y = -1;
        for (int yy = 0; yy < shot.height() && y < 0; yy += 8)
            for (int x = 0; x < shot.width(); x += 4)
                if (shot.pixelColor(x, yy) == r) {
                    y = yy + 40;
                    break;
                }
        if (y < 0 || y >= shot.height()) return false;
        edges = wide = finer = 0;
        row.clear();
        int lastPure = -1;
        QColor lastColour;
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (c != r && c != b) continue;
            if (lastPure >= 0 && c != lastColour) {
                const int mixed = x - lastPure - 1;
                ++edges;
                if (mixed > 1) ++wide;
                if (mixed == 1 || x % kScale != 0) ++finer;
                row += QStringLiteral(" %1+%2").arg(lastPure + 1).arg(mixed);
            }
            if (c == r || lastPure >= 0) {
                lastPure = x;
                lastColour = c;
            }
        }
        return edges >= 13;  // from the first red pixel on: every edge but the first
    });
    ASSERT_TRUE(drawn) << "edges: " << edges << "; " << playerErrors().toStdString();
    EXPECT_EQ(wide, 0) << "edges at (first column + mixed pixels):" << row.toStdString();
    EXPECT_GT(finer, 0) << "every edge on the half resolution's grid:" << row.toStdString();
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

}  // namespace
