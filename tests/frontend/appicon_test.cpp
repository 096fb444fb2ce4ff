#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QTemporaryDir>

#include "app/appicon.h"

namespace {

void put16(QByteArray& b, int v) {
    b.append(char(v & 0xff)).append(char(v >> 8 & 0xff));
}
void put32(QByteArray& b, int v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16 & 0xffff);
}

// An icon file of square 32-bit pictures, each of one colour with a lighter top row.
QByteArray iconFile(const QList<QPair<int, QRgb>>& pictures) {
    QByteArray head, data;
    put16(head, 0);
    put16(head, 1);
    put16(head, int(pictures.size()));
    const int offset = 6 + 16 * int(pictures.size());
    for (const auto& [size, colour] : pictures) {
        QByteArray dib;
        for (int v : {40, size, 2 * size}) put32(dib, v);
        put16(dib, 1);
        put16(dib, 32);
        for (int i = 0; i < 6; ++i) put32(dib, 0);
        for (int y = size - 1; y >= 0; --y)  // bottom row first
            for (int x = 0; x < size; ++x) put32(dib, int(y == 0 ? colour | 0x808080 : colour));
        dib.append(QByteArray(((size + 31) / 32) * 4 * size, 0));  // the mask: all shown
        head.append(char(size)).append(char(size)).append(char(0)).append(char(0));
        put16(head, 1);
        put16(head, 32);
        put32(head, int(dib.size()));
        put32(head, offset + int(data.size()));
        data += dib;
    }
    return head + data;
}

// The icon read on the loader's thread is the one Qt makes of the file itself: every size
// the file holds, each with its pixels; the shipped icon too.
TEST(AppIcon, IsEveryPictureOfTheFileAsQtReadsIt) {
    QTemporaryDir dir;
    QFile two(dir.filePath("two.ico"));
    ASSERT_TRUE(two.open(QIODevice::WriteOnly));
    two.write(iconFile({{16, 0xffc00000}, {32, 0xff0000c0}}));
    two.close();
    for (const QString& file :
         {two.fileName(), QStringLiteral(KVADRIK_SOURCE_DIR "/icons/.swf.ico")}) {
        const QIcon qt(file);
        ASSERT_FALSE(qt.isNull()) << file.toStdString();
        QApplication::setWindowIcon(QIcon());
        AppIconLoad(file).apply();
        const QIcon made = QApplication::windowIcon();
        EXPECT_EQ(made.availableSizes(), qt.availableSizes());
        for (const QSize& s : qt.availableSizes())
            EXPECT_EQ(made.pixmap(s).toImage(), qt.pixmap(s).toImage()) << s.width();
    }
    EXPECT_EQ(QIcon(two.fileName()).availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
    EXPECT_EQ(AppIconLoad::read(two.fileName()).value(1).pixel(5, 0), 0xff8080c0);
}

// A file that gives no picture leaves the icon the program had.
TEST(AppIcon, AFileWithoutAPictureLeavesTheIconAsItWas) {
    QTemporaryDir dir;
    QFile junk(dir.filePath("junk.ico"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an icon at all");
    junk.close();
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    for (const QString& file : {dir.filePath("missing.ico"), junk.fileName(), QString()}) {
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(red)));
        AppIconLoad(file).apply();
        EXPECT_EQ(QApplication::windowIcon().pixmap(8, 8).toImage().pixel(0, 0), qRgb(255, 0, 0))
            << file.toStdString();
    }
    EXPECT_TRUE(AppIconLoad::read(junk.fileName()).isEmpty());
}

}  // namespace
