#include "skinfile/picturepreload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>

#include <gtest/gtest.h>

#include "skinfile/skinfolder.h"
#include "tests/support/skin_fixture.h"

namespace {

// The skin folder's pictures as the loader reads them without a preload.
tk::BoxPicture plain(const QString& file) {
    return PicturePreload::decode(file);
}

TEST(PicturePreload, TheLoaderGetsEachPictureOnceAsItWouldDecodeIt) {
    skintest::SkinDir d;
    d.picture(QStringLiteral("BTN/1BTN1.bmp"), 3, 2, Qt::blue);
    d.picture(QStringLiteral("BTN/2btn1.BMP"), 4, 2);
    d.picture(QStringLiteral("PIC/1Pic.bmp"), 5, 4, Qt::green);
    d.framePieces();
    // Not a bitmap by its content, under a bitmap's name: read by content as before.
    QImage png(6, 6, QImage::Format_RGB32);
    png.fill(Qt::yellow);
    ASSERT_TRUE(QDir().mkpath(d.folder() + QStringLiteral("SCRG")));
    ASSERT_TRUE(png.save(d.folder() + QStringLiteral("SCRG/1G.bmp"), "PNG"));

    PicturePreload p;
    std::atomic<int> asked{0};
    p.start(
        [&] {
            ++asked;
            return d.folder();
        },
        2);
    SkinFolder f(d.s2p());
    for (const QString& rel : {QStringLiteral("BTN/1BTN1.bmp"), QStringLiteral("BTN/2BTN1.bmp"),
                               QStringLiteral("PIC/1Pic.bmp"), QStringLiteral("SCRG/1G.bmp"),
                               QStringLiteral("12.bmp"), QStringLiteral("1.bmp")}) {
        const QString file = f.find(rel);
        ASSERT_FALSE(file.isEmpty()) << rel.toStdString();
        // The file as the loader finds it, which need not be spelt as the listing spells it.
        const std::optional<tk::BoxPicture> got =
            p.take(d.folder() + QStringLiteral("./") + file.mid(d.folder().size()));
        ASSERT_TRUE(got.has_value()) << rel.toStdString();
        EXPECT_FALSE(got->isNull());
        EXPECT_EQ(*got, plain(file)) << rel.toStdString();
        EXPECT_FALSE(p.take(file).has_value()) << "handed out once";
    }
    EXPECT_FALSE(p.take(d.folder() + QStringLiteral("BTN/9BTN9.bmp")).has_value());
    EXPECT_EQ(asked.load(), 1);
    // What was not taken is dropped.
    const QString left = f.find(QStringLiteral("2.bmp"));
    p.finish();
    EXPECT_FALSE(p.take(left).has_value());
}

TEST(PicturePreload, AFileChangedSinceItWasDecodedIsReadAgain) {
    skintest::SkinDir d;
    d.picture(QStringLiteral("1.bmp"), 2, 2);
    PicturePreload p;
    p.start([&] { return d.folder(); }, 1);
    const QString file = d.folder() + QStringLiteral("1.bmp");
    p.wait();
    skintest::writeBmp(file, 7, 3, Qt::blue);
    QFile touched(file);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QFileInfo(file).lastModified().addSecs(5),
                                    QFileDevice::FileModificationTime));
    touched.close();
    const std::optional<tk::BoxPicture> got = p.take(file);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->size(), QSize(7, 3));
}

TEST(PicturePreload, FoldersPastTheLimitsOrMissingAreLeftToTheLoader) {
    skintest::SkinDir d;
    for (int i = 0; i <= PicturePreload::kMaxFiles; ++i)
        d.picture(QStringLiteral("BTN/%1BTN1.bmp").arg(i), 1, 1);
    PicturePreload p;
    p.start([&] { return d.folder(); });
    p.wait();
    EXPECT_FALSE(p.take(d.folder() + QStringLiteral("BTN/1BTN1.bmp")).has_value());
    for (const QString& folder : {QStringLiteral("/no/such/folder/"), QString()}) {
        p.start([folder] { return folder; });
        p.wait();
        EXPECT_FALSE(p.take(QStringLiteral("1.bmp")).has_value());
    }
}

}  // namespace
