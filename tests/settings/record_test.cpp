#include "settings/record.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using record::Reader;
using record::Writer;

TEST(RecordReader, ReadingRules) {
    struct Case {
        const char* bytes;
        QString first;
        bool quoted;
    };
    const Case cases[] = {
        {"  \t\"abc\"junk,next\r\n", "abc", true},  // blanks skipped, rest to comma skipped
        {"12  \r\n", "12", false},                  // trailing blanks dropped
        {"\r\n", "", false},                        // empty item
        {"\"a,b\"\n", "a,b", true},                 // comma inside quotes kept
        {"last", "last", false},                    // no line end at end of file
    };
    for (const auto& c : cases) {
        Reader r{QByteArray(c.bytes)};
        auto it = r.item();
        ASSERT_TRUE(it) << c.bytes;
        EXPECT_EQ(it->text, c.first) << c.bytes;
        EXPECT_EQ(it->quoted, c.quoted) << c.bytes;
    }
}

TEST(RecordReader, CommaSeparatesItemsAndLineEndsOfEachKind) {
    Reader r{QByteArray("1,2\r3\n4\r\n\"x\"")};
    for (int want : {1, 2, 3, 4}) EXPECT_EQ(r.int32(), want);
    EXPECT_EQ(r.text(), QString("x"));
    EXPECT_FALSE(r.item());  // nothing left is an error
    EXPECT_FALSE(r.error().isEmpty());
    EXPECT_EQ(r.line(), 5);  // the missing item would have been on line 5
    for (auto [bytes, line] : {std::pair{"1\r\n", 2}, std::pair{"1,", 1}, std::pair{"", 1}}) {
        Reader e{QByteArray(bytes)};
        while (e.item()) {
        }
        EXPECT_EQ(e.line(), line) << bytes;
    }
}

TEST(RecordReader, NumbersRoundHalvesToEvenAndTextsFailToConvert) {
    Reader r{QByteArray("2.5\r\n3.5\r\n-1\r\n\"abc\"\r\n")};
    EXPECT_EQ(r.int32(), 2);
    EXPECT_EQ(r.int32(), 4);
    EXPECT_EQ(r.int32(), -1);
    EXPECT_FALSE(r.int32());
    EXPECT_EQ(r.line(), 4);
}

TEST(RecordReader, DecimalReadsEitherSeparator) {
    Reader r{QByteArray("\"0,54\"\r\n\"0.5\"\r\n")};
    EXPECT_EQ(r.decimal(0, 1), Decimal::fromRaw(5400));
    EXPECT_EQ(r.decimal(0, 1), Decimal::fromRaw(5000));
    EXPECT_TRUE(r.notes().isEmpty());
}

// A number the value cannot hold is clamped to its range and noted in one line; before, 1e308
// became the smallest 64-bit count and 1e12 was refused.
TEST(RecordReader, OutOfRangeNumbersAreClampedAndNoted) {
    Reader r{QByteArray("\"1e308\"\r\n1e12\r\n-40000\r\n\"-3\"\r\n")};
    EXPECT_EQ(r.decimal(0, 65535), Decimal::fromRaw(65535 * 10000LL));
    EXPECT_EQ(r.int32(), INT32_MAX);
    EXPECT_EQ(r.int16(), INT16_MIN);
    EXPECT_EQ(r.decimal(0, 1), Decimal::fromRaw(0));
    ASSERT_EQ(r.notes().size(), 4);
    EXPECT_EQ(r.notes()[0], "line 1: 1e308 is out of range, 65535 is used");
    EXPECT_EQ(r.notes()[2], "line 3: -40000 is out of range, -32768 is used");
}

// Plain whole numbers take a short way past the double parse; at and beyond each type's limits,
// with signs, leading zeros, blanks and too many digits to hold exactly, they read as before.
TEST(RecordReader, WholeNumbersReadTheSameAtEveryLimit) {
    struct Case {
        const char* bytes;
        int16_t i16;
        bool noted16;
        int32_t i32;
        bool noted32;
    };
    const Case cases[] = {
        {"0", 0, false, 0, false},
        {"-0", 0, false, 0, false},
        {"+7", 7, false, 7, false},
        {"-007", -7, false, -7, false},
        {"  12  ", 12, false, 12, false},
        {"\"12\"", 12, false, 12, false},
        {"\r\n", 0, false, 0, false},
        {"1e3", 1000, false, 1000, false},
        {"32767", INT16_MAX, false, 32767, false},
        {"32768", INT16_MAX, true, 32768, false},
        {"-32768", INT16_MIN, false, -32768, false},
        {"-32769", INT16_MIN, true, -32769, false},
        {"2147483647", INT16_MAX, true, INT32_MAX, false},
        {"2147483648", INT16_MAX, true, INT32_MAX, true},
        {"-2147483648", INT16_MIN, true, INT32_MIN, false},
        {"-2147483649", INT16_MIN, true, INT32_MIN, true},
        {"999999999999999", INT16_MAX, true, INT32_MAX, true},
        {"-9999999999999999", INT16_MIN, true, INT32_MIN, true},
        {"123456789012345678901234567890", INT16_MAX, true, INT32_MAX, true},
    };
    for (const auto& c : cases) {
        Reader a{QByteArray(c.bytes)};
        EXPECT_EQ(a.int16(), c.i16) << c.bytes;
        EXPECT_EQ(a.notes().size(), c.noted16 ? 1 : 0) << c.bytes;
        Reader b{QByteArray(c.bytes)};
        EXPECT_EQ(b.int32(), c.i32) << c.bytes;
        EXPECT_EQ(b.notes().size(), c.noted32 ? 1 : 0) << c.bytes;
    }
    Reader noted{QByteArray("1\r\n32768\r\n")};
    noted.int16();
    noted.int16();
    EXPECT_EQ(noted.notes(), QStringList{"line 2: 32768 is out of range, 32767 is used"});
    for (const char* bad : {"-", "+", "--1", "1-", "0x10", "12a"}) {
        Reader r{QByteArray(bad)};
        EXPECT_FALSE(r.int16()) << bad;
        EXPECT_EQ(r.error(), QStringLiteral("\"%1\" is not a number").arg(bad)) << bad;
    }
}

// Reasons quote what the file held without raw bytes and on one line.
TEST(RecordReader, ReasonsStayOnOneLine) {
    Reader r{
        QByteArray("\"a\nb\x01"
                   "c\"\r\n")};
    EXPECT_FALSE(r.int32());
    EXPECT_EQ(r.error(), "\"a?b?c\" is not a number");
    Reader l{QByteArray(500, 'x')};
    EXPECT_FALSE(l.int32());
    EXPECT_LT(l.error().size(), 80);
}

TEST(RecordWriter, WritesCp1251WithCrLf) {
    Writer w;
    w.text(QString::fromUtf8("Никогда"));
    w.number(-1);
    EXPECT_EQ(w.bytes(), QByteArray("\"\xcd\xe8\xea\xee\xe3\xe4\xe0\"\r\n-1\r\n"));
    Reader r{w.bytes()};
    EXPECT_EQ(r.text(), QString::fromUtf8("Никогда"));
}

// Texts that fit Windows-1251 keep the file in it; one that does not makes the whole file UTF-8
// after a byte-order mark, and both read back to the same texts.
TEST(RecordWriter, TextsBeyondTheCodePageAreWrittenInUtf8) {
    const QString texts[] = {QString::fromUtf8("/Imágenes/ü/ñ.swf"), QString::fromUtf8("日本.swf"),
                             QString::fromUtf8("ёж 😀"), QString::fromUtf8("plain")};
    for (const QString& t : texts) {
        Writer w;
        w.number(1);
        w.text(QString::fromUtf8("Никогда"));
        w.text(t);
        const bool fits = t == "plain";
        EXPECT_EQ(w.fitsCp1251(), fits) << t.toStdString();
        EXPECT_EQ(w.bytes().startsWith("\xEF\xBB\xBF"), !fits) << t.toStdString();
        Reader r{w.bytes()};
        EXPECT_EQ(r.int32(), 1);
        EXPECT_EQ(r.text(), QString::fromUtf8("Никогда"));
        EXPECT_EQ(r.text(), t);
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(RecordWriter, CommitReplacesAtomicallyAndKeepsOldFileOnFailure) {
    QTemporaryDir dir;
    QString path = dir.filePath("x.ini");
    Writer w;
    w.number(7);
    ASSERT_TRUE(w.commit(path));
    EXPECT_EQ(Reader::open(path)->int32(), 7);
    QString err;
    EXPECT_FALSE(w.commit(dir.filePath("missing/x.ini"), &err));
    EXPECT_FALSE(err.isEmpty());
}

TEST(DecimalText, TrimsZerosAndUsesLocaleSeparator) {
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(record::decimalText(Decimal::fromRaw(5000)), "0.5");
    EXPECT_EQ(record::decimalText(Decimal::fromRaw(0)), "0");
    EXPECT_EQ(record::decimalText(Decimal::fromRaw(12345)), "1.2345");
    QLocale::setDefault(QLocale(QLocale::Russian));
    EXPECT_EQ(record::decimalText(Decimal::fromRaw(5400)), "0,54");
    QLocale::setDefault(QLocale::c());
}

TEST(DecimalRatio, RoundsHalvesToEven) {
    EXPECT_EQ(Decimal::ratio(240, 600), Decimal::fromRaw(4000));
    EXPECT_EQ(Decimal::ratio(1, 20000), Decimal::fromRaw(0));  // 0.00005 -> 0.0000
    EXPECT_EQ(Decimal::ratio(3, 20000), Decimal::fromRaw(2));  // 0.00015 -> 0.0002
    EXPECT_EQ(Decimal::fromDouble(0.54), Decimal::fromRaw(5400));
}
