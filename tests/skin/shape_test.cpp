#include <gtest/gtest.h>

#include "tests/support/skin_fixture.h"

using skintest::Harness;
using skintest::SkinDir;

namespace {

// A 200 x 100 pixel bare skin (3000 x 1500 twips) with splits at 1500 / 750 twips, that is
// 100 / 50 pixels.
skin::SkinFile plainSkin() {
    skin::SkinFile s;
    s.width = 200;
    s.height = 100;
    s.list = {QStringLiteral("DejaVu Sans"), false, false, 0, 0xFFFFFF};
    s.splitX = 1500;
    s.splitY = 750;
    return s;
}

QByteArray rgn(int n, std::initializer_list<int> coords) {
    QByteArray b = QByteArray::number(n) + "\r\n";
    for (int c : coords) b += QByteArray::number(c) + "\r\n";
    return b;
}

struct Shape : ::testing::Test {
    Harness h;
    SkinDir d;
    FrmOBH& w = *h.obh;
    void load(const QByteArray& rgnBytes, const QString& name = QStringLiteral("rgn.dat")) {
        d.writeSkin(plainSkin());
        d.framePieces();
        if (!rgnBytes.isNull()) d.file(name, rgnBytes);
        w.sLoad(d.s2p());
    }
};

}  // namespace

TEST_F(Shape, OutlineIsThePolygonOfTheFirstNPoints) {
    // n = 4 and five points: the fifth is read and not used.
    load(rgn(4, {10, 10, 190, 10, 190, 90, 10, 90, 0, 0}));
    EXPECT_EQ(w.shape.rgnN, 4);
    EXPECT_EQ(w.shape.rgnPts[4], QPoint(0, 0));
    ASSERT_TRUE(w.region());
    EXPECT_EQ(*w.region(), QRegion(10, 10, 180, 80));
    EXPECT_EQ(w.shape.rgnH, w.region());
}

TEST_F(Shape, TriangleAndEvenOddFill) {
    load(rgn(3, {0, 0, 100, 0, 0, 100, 55, 55}));
    ASSERT_TRUE(w.region());
    EXPECT_TRUE(w.region()->contains(QPoint(10, 10)));
    EXPECT_FALSE(w.region()->contains(QPoint(90, 90)));
    // A five-pointed star drawn in one stroke: its centre is covered twice, so even-odd
    // leaves it out.
    load(rgn(5, {100, 0, 160, 100, 10, 35, 190, 35, 40, 100, 0, 0}));
    ASSERT_TRUE(w.region());
    EXPECT_FALSE(w.region()->contains(QPoint(100, 55)));
    EXPECT_TRUE(w.region()->contains(QPoint(100, 15)));
}

TEST_F(Shape, PointsPastTheSplitsFollowTheEdges) {
    // x = 100 lies exactly on splitX (100 * 15 = 1500): it follows; 99 does not.
    load(rgn(4, {0, 0, 100, 0, 100, 50, 99, 49, 0, 0}));
    w.setWidth(w.Width() + 150);  // 10 pixels wider
    EXPECT_EQ(w.shape.rgnCur[0], QPoint(0, 0));
    EXPECT_EQ(w.shape.rgnCur[1], QPoint(110, 0));
    EXPECT_EQ(w.shape.rgnCur[2], QPoint(110, 50));
    EXPECT_EQ(w.shape.rgnCur[3], QPoint(99, 49));
    w.setHeight(w.Height() + 300);  // 20 pixels taller: y = 50 follows, 49 does not
    EXPECT_EQ(w.shape.rgnCur[2], QPoint(110, 70));
    EXPECT_EQ(w.shape.rgnCur[3], QPoint(99, 49));
    QPolygon cur(QList<QPoint>(w.shape.rgnCur.begin(), w.shape.rgnCur.begin() + 4));
    EXPECT_EQ(*w.region(), QRegion(cur, Qt::OddEvenFill));
    // Back at the design size the outline is the file's.
    w.setWidth(w.skinW);
    w.setHeight(w.skinH);
    EXPECT_EQ(w.shape.rgnCur[1], QPoint(100, 0));
    EXPECT_EQ(w.shape.rgnCur[2], QPoint(100, 50));
}

TEST_F(Shape, ReanchoringRoundsHalvesToEven) {
    load(rgn(3, {150, 80, 160, 80, 150, 90, 0, 0}));
    w.setWidth(w.Width() + 7.5f);  // half a pixel: 200.5 - (200 - 150) = 150.5 -> 150
    EXPECT_EQ(w.shape.rgnCur[0].x(), 150);
    w.setWidth(w.skinW + 22.5f);  // 1.5 pixels: 151.5 -> 152
    EXPECT_EQ(w.shape.rgnCur[0].x(), 152);
}

TEST_F(Shape, NoShapeFileOrAZeroCountKeepsTheWindowRectangular) {
    struct Case {
        QByteArray bytes;
        const char* name;
    };
    const Case cases[] = {
        {QByteArray(), "rgn.dat"},  // no file at all
        {rgn(3, {0, 0, 9, 0, 0, 9, 0, 0}), "RGN.DAT"},
        {rgn(3, {0, 0, 9, 0, 0, 9, 0, 0}), "Rgn.dat"},
        {rgn(0, {0, 0}), "rgn.dat"},
    };
    for (const Case& c : cases) {
        Harness fresh;
        SkinDir dir;
        dir.writeSkin(plainSkin());
        if (!c.bytes.isNull()) dir.file(QString::fromLatin1(c.name), c.bytes);
        fresh.obh->sLoad(dir.s2p());
        EXPECT_EQ(fresh.obh->shape.rgnN, 0) << c.name;
        EXPECT_FALSE(fresh.obh->region()) << c.name;
        fresh.obh->setWidth(fresh.obh->Width() + 600);
        EXPECT_FALSE(fresh.obh->region()) << c.name;
    }
}

TEST_F(Shape, BadShapeFilesLeaveTheWindowRectangularWithAReport) {
    const QByteArray cases[] = {
        rgn(4001, {}),
        rgn(1, {0, 0, 5, 5}),
        rgn(2, {0, 0, 5, 5, 9, 9}),
        rgn(4, {0, 0, 9, 0, 9, 9}),  // fewer points than promised
        QByteArray("3\r\n0\r\n\"x\"\r\n"),
    };
    for (const QByteArray& b : cases) {
        Harness fresh;
        SkinDir dir;
        dir.writeSkin(plainSkin());
        dir.file(QStringLiteral("rgn.dat"), b);
        fresh.obh->sLoad(dir.s2p());
        const std::string err = fresh.reports.text();
        EXPECT_EQ(fresh.obh->shape.rgnN, 0) << b.constData();
        EXPECT_FALSE(fresh.obh->region()) << b.constData();
        EXPECT_NE(err.find("rgn.dat"), std::string::npos) << err;
        EXPECT_NE(err.find("rectangular"), std::string::npos) << err;
    }
}

TEST_F(Shape, ALoadClearsThePreviousShape) {
    load(rgn(3, {0, 0, 100, 0, 0, 100, 0, 0}));
    ASSERT_TRUE(w.region());
    QFile::remove(d.folder() + QStringLiteral("rgn.dat"));
    w.sLoad(d.s2p());
    EXPECT_EQ(w.shape.rgnN, 0);
    EXPECT_TRUE(w.shape.rgnPts.empty());
    EXPECT_FALSE(w.region());
}
