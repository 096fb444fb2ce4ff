#include "skinfile/skinfolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include "skinfile/rgnfile.h"
#include "tests/support/skin_fixture.h"

TEST(SkinFolder, FolderIsThePathWithoutItsExtension) {
    EXPECT_EQ(SkinFolder::folderOf(QStringLiteral("/opt/k/skins/default.s2p")),
              QStringLiteral("/opt/k/skins/default/"));

    EXPECT_EQ(SkinFolder::folderOf(QStringLiteral("ab")), QStringLiteral("/"));
}

TEST(SkinFolder, ASkinPathStoredOnWindowsReadsBackslashesAsSlashes) {
    skintest::SkinDir d(QStringLiteral("Blue"));
    d.writeSkinBytes("0");
    QString stored = d.s2p();
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    stored[0] = QLatin1Char('/');
    EXPECT_EQ(SkinFolder::resolveSkinFile(stored), d.s2p());
    EXPECT_EQ(SkinFolder::resolveSkinFile(d.s2p()), d.s2p());
    const QString missing = QStringLiteral("/no\\such.s2p");
    EXPECT_EQ(SkinFolder::resolveSkinFile(missing), missing);
}

TEST(SkinFolder, PicturesAreFoundWhateverTheirCase) {
    skintest::SkinDir d(QStringLiteral("MySkin"));
    d.picture(QStringLiteral("btn/1btn1.BMP"), 3, 2);
    d.picture(QStringLiteral("PIC/12Pic.bmp"), 5, 4);
    d.picture(QStringLiteral("7.bmp"), 1, 1);
    SkinFolder f(d.s2p());
    EXPECT_EQ(f.picture(QStringLiteral("BTN/1BTN1.bmp")).size(), QSize(3, 2));
    EXPECT_EQ(f.picture(QStringLiteral("PIC\\12Pic.bmp")).size(), QSize(5, 4));
    EXPECT_FALSE(f.picture(QStringLiteral("7.bmp")).isNull());
    EXPECT_TRUE(f.picture(QStringLiteral("PIC/1Pic.bmp")).isNull());
    EXPECT_TRUE(f.find(QStringLiteral("BTN")).isEmpty());  // a folder is not a picture
}

TEST(SkinFolder, FolderNameMayDifferInCaseAndExactMatchWins) {
    skintest::SkinDir d(QStringLiteral("Blue"));
    // The skin file is Blue.s2p, its folder on disk blue/ with two pictures differing in case.
    QDir(d.root()).rename(QStringLiteral("Blue"), QStringLiteral("blue"));
    skintest::writeBmp(d.root() + QStringLiteral("/blue/1.bmp"), 2, 2);
    skintest::writeBmp(d.root() + QStringLiteral("/blue/1.BMP"), 4, 4);
    SkinFolder f(d.s2p());
    EXPECT_EQ(f.picture(QStringLiteral("1.bmp")).size(), QSize(2, 2));
    EXPECT_EQ(f.picture(QStringLiteral("1.BMP")).size(), QSize(4, 4));
}

TEST(SkinFolder, UndecodablePictureIsNull) {
    skintest::SkinDir d;
    d.file(QStringLiteral("1.bmp"), "not a bitmap");
    d.file(QStringLiteral("2.bmp"), "BM but nothing of a bitmap after it");
    SkinFolder f(d.s2p());
    EXPECT_TRUE(f.picture(QStringLiteral("1.bmp")).isNull());
    EXPECT_TRUE(f.picture(QStringLiteral("2.bmp")).isNull());
}

// Bitmaps are read straight away; a picture of another kind under a bitmap's name is read by
// what it holds.
TEST(SkinFolder, APictureIsReadByWhatItHolds) {
    skintest::SkinDir d;
    QImage png(6, 3, QImage::Format_RGB32);
    png.fill(Qt::blue);
    const QString folder = SkinFolder::folderOf(d.s2p());
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(png.save(folder + QStringLiteral("1.bmp"), "PNG"));
    QImage bmp(4, 2, QImage::Format_RGB32);
    bmp.fill(Qt::green);
    ASSERT_TRUE(bmp.save(folder + QStringLiteral("2.png"), "BMP"));
    SkinFolder f(d.s2p());
    const QImage a = f.picture(QStringLiteral("1.bmp")).toImage();
    const QImage b = f.picture(QStringLiteral("2.png")).toImage();
    EXPECT_EQ(a.size(), QSize(6, 3));
    EXPECT_EQ(a.pixelColor(5, 2), QColor(Qt::blue));
    EXPECT_EQ(b.size(), QSize(4, 2));
    EXPECT_EQ(b.pixelColor(3, 1), QColor(Qt::green));
}

TEST(RgnFile, ReadsTheCountAndOneMorePoint) {
    auto r = RgnFile::parse("3\r\n0\r\n0\r\n10\r\n0\r\n5\r\n8\r\n99\r\n99\r\n");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->n, 3);
    ASSERT_EQ(r->points.size(), 4u);
    EXPECT_EQ(r->points[2], QPoint(5, 8));
    EXPECT_EQ(r->points[3], QPoint(99, 99));
    auto none = RgnFile::parse("0\r\n");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->n, 0);
}

TEST(RgnFile, BadFilesAreRefusedWithAReason) {
    QByteArray big = "4000\r\n";
    for (int k = 0; k <= 4000; ++k) big += "1\r\n2\r\n";
    ASSERT_TRUE(RgnFile::parse(big));
    const char* bad[] = {
        "4001\r\n",                                           // count above the table
        "-1\r\n",                                             // negative count
        "1\r\n0\r\n0\r\n1\r\n1\r\n",                          // one vertex: no outline
        "2\r\n0\r\n0\r\n1\r\n1\r\n2\r\n2\r\n",                // two vertices: no outline
        "3\r\n0\r\n0\r\n10\r\n0\r\n5\r\n8\r\n",               // the fourth point is missing
        "3\r\n0\r\n0\r\n\"x\"\r\n0\r\n5\r\n8\r\n1\r\n1\r\n",  // not a number
        "\"abc\"\r\n",
        "",
    };
    for (const char* b : bad) {
        QString err;
        EXPECT_FALSE(RgnFile::parse(b, &err)) << b;
        EXPECT_FALSE(err.isEmpty()) << b;
    }
}

TEST(RgnFile, FoundOnlyUnderItsExactName) {
    skintest::SkinDir d;
    EXPECT_TRUE(RgnFile::locate(d.folder()).isEmpty());
    d.file(QStringLiteral("RGN.DAT"), "0\r\n");
    d.file(QStringLiteral("Rgn.dat"), "0\r\n");
    EXPECT_TRUE(RgnFile::locate(d.folder()).isEmpty());
    QDir().mkpath(d.folder() + QStringLiteral("rgn.dat"));  // a folder of that name is no file
    EXPECT_TRUE(RgnFile::locate(d.folder()).isEmpty());
    QDir().rmdir(d.folder() + QStringLiteral("rgn.dat"));
    d.file(QStringLiteral("rgn.dat"), "0\r\n");
    EXPECT_EQ(RgnFile::locate(d.folder()), d.folder() + QStringLiteral("rgn.dat"));
}
