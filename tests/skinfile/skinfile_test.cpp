#include "skinfile/skinfile.h"

#include <gtest/gtest.h>

#include "tests/support/skin_fixture.h"

using skin::SkinFile;
using skin::SkinFileError;

namespace {

QByteArray lines(std::initializer_list<const char*> items) {
    QByteArray b;
    for (const char* i : items) b += QByteArray(i) + "\r\n";
    return b;
}

// Width, height, six zero counts, the list style and the two splits: the smallest valid skin.
QByteArray bareSkin(const char* width = "100", const char* height = "80") {
    return lines({width, height, "0", "0", "0", "0", "0", "0", "\"Arial\"", "0", "0", "0",
                  "16777215", "900", "600"});
}

}  // namespace

TEST(SkinFileParse, ReadsEverySectionInOrder) {
    SkinFile in = skintest::smallSkin();
    in.buttons.push_back({QString::fromUtf8("Стоп "), -15, 32767});  // trailing blank is kept
    in.captions[0].caption = QString::fromUtf8(
        "\x12Кв\x12"
        "адрик\x12");
    auto s = SkinFile::parse(skintest::s2pBytes(in));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, 400);
    EXPECT_EQ(s->height, 300);
    ASSERT_EQ(s->buttons.size(), 3u);
    EXPECT_EQ(s->buttons[1].cmd, QString::fromUtf8("Плэйлист"));
    EXPECT_EQ(s->buttons[2].cmd, QString::fromUtf8("Стоп "));
    EXPECT_EQ(s->buttons[2].left, -15);
    EXPECT_EQ(s->buttons[2].top, 32767);
    ASSERT_EQ(s->pictures.size(), 1u);
    EXPECT_EQ(s->pictures[0].backColor, 0x00112233);
    EXPECT_EQ(s->pictures[0].left, 1500);
    ASSERT_EQ(s->hSliders.size(), 1u);
    EXPECT_EQ(s->hSliders[0].height, 150);
    EXPECT_EQ(s->hSliders[0].width, 3000);
    EXPECT_EQ(s->hSliders[0].cmd, QString::fromUtf8("Перемотка"));
    ASSERT_EQ(s->vSliders.size(), 1u);
    EXPECT_EQ(s->vSliders[0].height, 2400);
    EXPECT_EQ(s->vSliders[0].cmd, QString::fromUtf8("Прокрутка ПЛ"));
    ASSERT_EQ(s->captions.size(), 1u);
    EXPECT_EQ(s->captions[0].caption, QString::fromUtf8("Квадрик"));  // code 18 removed
    EXPECT_TRUE(s->captions[0].bold);
    EXPECT_FALSE(s->captions[0].italic);
    EXPECT_EQ(s->captions[0].foreColor, 0x00FFFFFF);
    ASSERT_EQ(s->textFields.size(), 1u);
    EXPECT_EQ(s->textFields[0].text, QStringLiteral("00:00"));
    EXPECT_EQ(s->textFields[0].width, 900);
    EXPECT_EQ(s->textFields[0].height, 300);
    EXPECT_EQ(s->textFields[0].foreColor, 0x0000FF00);
    EXPECT_EQ(s->list.fontName, QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(s->list.italic);
    EXPECT_EQ(s->list.backColor, 0x00202020);
    EXPECT_EQ(s->splitX, 3000);
    EXPECT_EQ(s->splitY, 3000);
}

TEST(SkinFileParse, AllCountsZeroGiveABareFrameAndTrailingItemsAreIgnored) {
    auto s = SkinFile::parse(bareSkin() + lines({"junk", "\"more\""}));
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->buttons.empty() && s->pictures.empty() && s->hSliders.empty() &&
                s->vSliders.empty() && s->captions.empty() && s->textFields.empty());
    EXPECT_EQ(s->list.backColor, 16777215);
    EXPECT_EQ(s->splitX, 900);
    EXPECT_EQ(s->splitY, 600);
}

TEST(SkinFileParse, ItemConversions) {
    // One caption whose flags and position exercise the conversions; a caption of code 18 only.
    QByteArray b =
        lines({"100",     "80",        "0",         "0",   "0",  "0",   "2",         "\"\x12\x12\"",
               "12.5",    "13.5",      "\"Arial\"", "2",   "-1", "255", "\"x\"",     "-0.5",
               "32767.4", "\"Arial\"", "0",         "0.4", "0",  "0",   "\"Arial\"", "1",
               "0",       "0",         "0",         "0",   "0"});
    auto s = SkinFile::parse(b);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->captions.size(), 2u);
    EXPECT_EQ(s->captions[0].caption, QString());
    EXPECT_EQ(s->captions[0].left, 12);  // halves to even
    EXPECT_EQ(s->captions[0].top, 14);
    EXPECT_TRUE(s->captions[0].bold);    // 2 is on
    EXPECT_TRUE(s->captions[0].italic);  // -1 is on
    EXPECT_EQ(s->captions[1].left, 0);
    EXPECT_EQ(s->captions[1].top, 32767);
    EXPECT_FALSE(s->captions[1].bold);
    EXPECT_FALSE(s->captions[1].italic);  // 0.4 rounds to 0: off
}

TEST(SkinFileParse, LimitsOfSizesAndCounts) {
    struct Case {
        const char* what;
        void (*set)(SkinFile&, int);
        int ok;
    };
    const Case cases[] = {
        {"window width", [](SkinFile& s, int n) { s.width = static_cast<int16_t>(n); }, 2184},
        {"window height", [](SkinFile& s, int n) { s.height = static_cast<int16_t>(n); }, 2184},
        {"number of buttons", [](SkinFile& s, int n) { s.buttons.resize(n); }, 50},
        {"number of pictures", [](SkinFile& s, int n) { s.pictures.resize(n); }, 15},
        {"number of horizontal sliders", [](SkinFile& s, int n) { s.hSliders.resize(n); }, 10},
        {"number of vertical sliders", [](SkinFile& s, int n) { s.vSliders.resize(n); }, 10},
        {"number of text fields", [](SkinFile& s, int n) { s.textFields.resize(n); }, 10},
    };
    for (const auto& c : cases) {
        SkinFile s = skintest::smallSkin();
        c.set(s, c.ok);
        auto good = SkinFile::parse(skintest::s2pBytes(s));
        EXPECT_TRUE(good) << c.what;
        c.set(s, c.ok + 1);
        SkinFileError err;
        EXPECT_FALSE(SkinFile::parse(skintest::s2pBytes(s), &err)) << c.what;
        EXPECT_EQ(err.item, QLatin1String(c.what));
        EXPECT_TRUE(err.reason.contains(QString::number(c.ok + 1))) << err.text().toStdString();
    }
    SkinFile many = skintest::smallSkin();
    many.captions.resize(300);  // captions have no limit of their own
    auto s = SkinFile::parse(skintest::s2pBytes(many));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->captions.size(), 300u);
}

TEST(SkinFileParse, BadFilesSayWhichItemFailed) {
    struct Case {
        QByteArray bytes;
        int line;
        const char* item;
    };
    QByteArray full = skintest::s2pBytes(skintest::smallSkin());
    // The small skin's buttons end on line 9; cut there, the picture count is missing.
    QByteArray cutAfterButtons = full.left(full.indexOf("\r\n1\r\n") + 2);
    const Case cases[] = {
        {cutAfterButtons, 10, "number of pictures"},
        {lines({"100", "80", "1", "\"Стоп\"", "\"abc\"", "0"}), 5, "button 1 Left"},
        {lines({"100", "80", "-1"}), 3, "number of buttons"},
        {lines({"100", "-3"}), 2, "window height"},
        {bareSkin().left(bareSkin().size() - 5), 15, "splitY"},
        {QByteArray(), 1, "window width"},
    };
    for (const auto& c : cases) {
        SkinFileError err;
        EXPECT_FALSE(SkinFile::parse(c.bytes, &err)) << c.item;
        EXPECT_EQ(err.item, QLatin1String(c.item));
        EXPECT_EQ(err.line, c.line) << c.item;
        EXPECT_FALSE(err.reason.isEmpty());
    }
}

TEST(SkinFileRead, MissingFileIsAnError) {
    SkinFileError err;
    EXPECT_FALSE(SkinFile::read(QStringLiteral("/nonexistent/x.s2p"), &err));
    EXPECT_FALSE(err.text().isEmpty());
}
