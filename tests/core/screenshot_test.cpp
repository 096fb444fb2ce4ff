#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "core/screenshot.h"
#include "tests/support/app_fixture.h"

using coretest::App;

TEST(ScreenshotName, FolderEntryAndSecondsWithNothingBetween) {
    const struct {
        const char* folder;
        const char* entry;
        int seconds;
        const char* name;
    } cases[] = {
        {"/shots/", "3. intro.swf", 125, "/shots/3. intro.swf125.bmp"},
        {"/shots", "3. intro.swf", 125, "/shots3. intro.swf125.bmp"},  // beside the folder
        {"/shots/", "", 7, "/shots/7.bmp"},                            // no entry selected
        {"", "1. a.swf", 0, "1. a.swf0.bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Screenshot::fileName(QString::fromUtf8(c.folder), QString::fromUtf8(c.entry),
                                       c.seconds),
                  QString::fromUtf8(c.name));
}

// The offset is the negated position rounded (halves to even) then divided with truncation;
// the size is the pane's in whole pixels.
TEST(ScreenshotName, CaptureRectangleOfThePane) {
    const struct {
        QRectF pane;
        QRect px;
    } cases[] = {
        {{1500, 3000, 6000, 4500}, {100, 200, 400, 300}},
        {{1514, 3014, 6007.5, 4492.5}, {100, 201, 400, 300}},  // 1514 div 15; 3014/15 = 200.9
        {{22.5, 7.5, 15, 22.5}, {1, 0, 1, 2}},                 // -22.5 rounds to -22; 0.5 to 0
        {{0, 0, 28800, 16200}, {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases) EXPECT_EQ(Screenshot::captureRect(c.pane), c.px) << c.px.x();
}

namespace {

// A screen whose every pixel tells its place: red = x mod 256, green = y mod 256.
QImage placeScreen(QSize size, int blue) {
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) img.setPixel(x, y, qRgb(x & 255, y & 255, blue));
    return img;
}

class ShotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        a.screen.content = placeScreen({1920, 1080}, 7);
        a.start();
        shots = a.path("shots/");
        QDir().mkpath(shots);
        a.opt().Text15.setText(shots);
        a.obh().Move(1500, 3000, a.obh().Width(), a.obh().Height());  // 100, 200 px
    }
    QPoint paneOrigin() {
        return {int((a.obh().Left() + a.obh().VEKR.Left()) / 15),
                int((a.obh().Top() + a.obh().VEKR.Top()) / 15)};
    }
    QSize paneSize() {
        return {qRound(a.obh().VEKR.Width() / 15), qRound(a.obh().VEKR.Height() / 15)};
    }
    App a;
    QString shots;
};

}  // namespace

// The bitmap is the pane's size and holds the screen's pixels over the pane; "Save" is shown.
TEST_F(ShotTest, BitmapIsTheScreenOverThePane) {
    a.addEntries({a.path("intro.swf")});
    a.obh().List(1).setListIndex(0);
    a.gl().monitor.tsec = 125;
    a.gl().scrshot();
    const QString file = shots + QStringLiteral("1. intro.swf125.bmp");
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(a.read("shots/1. intro.swf125.bmp").startsWith("BM"));
    const QImage img(file);
    ASSERT_EQ(img.size(), paneSize());
    const QPoint o = paneOrigin();
    for (QPoint p : {QPoint(0, 0), QPoint(img.width() - 1, img.height() - 1), QPoint(17, 3)})
        EXPECT_EQ(img.pixel(p), qRgb((o.x() + p.x()) & 255, (o.y() + p.y()) & 255, 7)) << p.x();
    EXPECT_EQ(a.obh().Txt.Text(), QStringLiteral("Save"));
    EXPECT_EQ(a.obh().shp.Picture().size(), img.size());
}

// Two shots in the same second of the same entry: the second replaces the first. With no
// selection the name is the seconds alone.
TEST_F(ShotTest, SameSecondTwiceReplacesTheFile) {
    a.gl().monitor.tsec = 7;
    a.gl().scrshot();
    a.screen.content = placeScreen({1920, 1080}, 200);
    a.gl().scrshot();
    const QImage img(shots + QStringLiteral("7.bmp"));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(qBlue(img.pixel(0, 0)), 200);
    EXPECT_EQ(QDir(shots).entryList(QDir::Files), QStringList{QStringLiteral("7.bmp")});
}

// Full screen: the bitmap is as large as the pane there.
TEST_F(ShotTest, FullScreenShotIsThePaneSize) {
    a.obh().full();
    ASSERT_EQ(a.obh().WindowState(), tk::StateMaximized);
    a.gl().scrshot();
    const QImage img(shots + QStringLiteral("0.bmp"));
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), paneSize());
    EXPECT_GT(img.width(), 1000);
}

// An empty folder saves nothing and still says "Save"; a folder that is missing or cannot be
// written saves nothing and says so on standard error and in the message.
TEST_F(ShotTest, EmptyOrUnwritableFolder) {
    a.opt().Text15.setText(QString());
    a.gl().scrshot();
    EXPECT_EQ(a.obh().Txt.Text(), QStringLiteral("Save"));
    EXPECT_TRUE(QDir(shots).entryList(QDir::Files).isEmpty());

    // A plain file where the folder should be: no one, not even root, can write below it.
    a.file(QStringLiteral("plain"), "x");
    for (const QString& folder : {a.path("missing/"), a.path("plain/")}) {
        a.obh().Txt.setText(QString());
        a.opt().Text15.setText(folder);
        a.reports.lines.clear();
        a.gl().scrshot();
        const std::string err = a.reports.text();
        EXPECT_NE(err.find("cannot save the screenshot"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
        EXPECT_EQ(a.obh().Txt.Text(), QStringLiteral("Save failed"));
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
    EXPECT_EQ(a.read(QStringLiteral("plain")), "x");
}

// A screen that cannot be read (Wayland): the pane as the program draws it, with the
// message over it.
TEST_F(ShotTest, UnreadableScreenSavesThePaneWithTheMessage) {
    a.screen.readable = false;
    a.obh().Txt.setText(QStringLiteral("50 %"));
    a.obh().Txt.setForeColor(0x0000FF00);
    a.obh().Txt.setVisible(true);
    a.gl().scrshot();
    const QImage img(shots + QStringLiteral("0.bmp"));
    ASSERT_EQ(img.size(), paneSize());
    int green = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) green += img.pixel(x, y) == qRgb(0, 255, 0);
    EXPECT_GT(green, 10);                       // the message's letters
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));  // the black pane around them
}

// A control holding no picture (no movie) is saved in the one colour it shows.
TEST_F(ShotTest, AnEmptyControlIsSavedInItsPlainColour) {
    a.screen.readable = false;
    a.flash().plain = QColor(0, 0, 200);
    a.gl().scrshot();
    const QImage img(shots + QStringLiteral("0.bmp"));
    ASSERT_EQ(img.size(), paneSize());
    const QRect c(int(a.flash().Left() / 15), int(a.flash().Top() / 15),
                  int(a.flash().Width() / 15), int(a.flash().Height() / 15));
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(img.pixel(c.center()), qRgb(0, 0, 200));
}

// The hotkey row "Скриншет" (S by design) takes it.
TEST_F(ShotTest, TheScreenshotKeyTakesIt) {
    a.gl().monitor.tsec = 3;
    int key = 83;
    a.gl().Form_KeyDown(key, 0);
    EXPECT_TRUE(QFile::exists(shots + QStringLiteral("3.bmp")));
    EXPECT_EQ(a.obh().Txt.Text(), QStringLiteral("Save"));
}
