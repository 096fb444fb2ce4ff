#include "frontend/qttranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

// Qt's own dialog texts come in the locale's language (they were English under a Russian
// locale); a locale Qt has no translation for leaves them as they are.
TEST(QtTranslations, QtsOwnTextsFollowTheLocale) {
    QTranslator* ru = frontend::loadQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_NE(ru, nullptr) << "Qt's translations (qt6-translations-l10n) are not installed";
    const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
    EXPECT_EQ(cancel, QString::fromUtf8("Отмена"));
    QCoreApplication::removeTranslator(ru);
    delete ru;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    EXPECT_EQ(frontend::loadQtTranslations(QLocale(QLocale::Zulu)), nullptr);
}
