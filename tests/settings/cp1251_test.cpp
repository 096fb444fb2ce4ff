#include "settings/cp1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {

// Qt's own converter (through ICU) is the reference: every byte, every character of the
// Basic Multilingual Plane, and the surrogates on their own, in pairs and cut off.
TEST(Cp1251, ConvertsAsQtsConverterDoes) {
    QStringDecoder dec("windows-1251", QStringConverter::Flag::Stateless);
    QStringEncoder enc("windows-1251", QStringConverter::Flag::Stateless);
    ASSERT_TRUE(dec.isValid() && enc.isValid());

    QByteArray all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(cp1251::decode(all), QString(dec.decode(all)));
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, static_cast<char>(b));
        ASSERT_EQ(cp1251::decode(one), QString(dec.decode(one))) << b;
    }

    QString bmp;
    for (int c = 0; c < 0x10000; ++c)
        if (!QChar::isSurrogate(static_cast<char32_t>(c))) bmp += QChar(static_cast<char16_t>(c));
    const QByteArray mine = cp1251::encode(bmp), qts = enc.encode(bmp);
    ASSERT_EQ(mine.size(), qts.size());
    for (qsizetype i = 0; i < mine.size(); ++i)
        ASSERT_EQ(mine[i], qts[i]) << "U+" << std::hex << int{bmp[i].unicode()};

    const QString cases[] = {
        QString::fromUtf8("Плэйлист — «Ёлка» №5 €"),
        QString::fromUtf8("a\xF0\x9F\x98\x80"
                          "b"),                 // a pair: one byte
        QString(QChar(0xD800)) + u'x',          // a first surrogate alone
        QString(QChar(0xDC00)) + u'x',          // a second one alone
        QStringLiteral("end") + QChar(0xD800),  // cut off at the end
        QString(),
    };
    // Beyond the plane: every character, each one written as a pair.
    QString astral;
    for (char32_t c = 0x10000; c < 0x110000; ++c) astral += QString::fromUcs4(&c, 1);
    EXPECT_EQ(cp1251::encode(astral), QByteArray(enc.encode(astral)));
    for (const QString& s : cases)
        EXPECT_EQ(cp1251::encode(s), QByteArray(enc.encode(s))) << s.toStdString();
}

TEST(Cp1251, RoundTripsWhatTheCodePageHolds) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(cp1251::encode(cp1251::decode(all)), all);
}

}  // namespace
