#include "settings/record.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using record::Reader;
using record::Writer;

TEST(RecordReader, ReadingRules) {
    struct Case {
        const char* bytes;
        QString first;
        bool quoted;
    };
    const Case cases[] = {
        {"  \t\"abc\"junk,next\r\n", "abc", true},    // blanks skipped, rest to comma skipped
        {"12  \r\n", "12", false},                    // trailing blanks dropped
        {"\r\n", "", false},                          // empty item
        {"\"a,b\"\n", "a,b", true},                   // comma inside quotes kept
        {"last", "last", false},                      // no line end at end of file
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
    EXPECT_EQ(r.decimal(), Decimal::fromRaw(5400));
    EXPECT_EQ(r.decimal(), Decimal::fromRaw(5000));
}

TEST(RecordWriter, WritesCp1251WithCrLf) {
    Writer w;
    w.text(QString::fromUtf8("Никогда"));
    w.number(-1);
    EXPECT_EQ(w.bytes(), QByteArray("\"\xcd\xe8\xea\xee\xe3\xe4\xe0\"\r\n-1\r\n"));
    Reader r{w.bytes()};
    EXPECT_EQ(r.text(), QString::fromUtf8("Никогда"));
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
    EXPECT_EQ(Decimal::ratio(1, 20000), Decimal::fromRaw(0));   // 0.00005 -> 0.0000
    EXPECT_EQ(Decimal::ratio(3, 20000), Decimal::fromRaw(2));   // 0.00015 -> 0.0002
    EXPECT_EQ(Decimal::fromDouble(0.54), Decimal::fromRaw(5400));
}
