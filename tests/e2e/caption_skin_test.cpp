#include <QFile>
#include <csignal>

#include "e2e_fixture.h"
#include "skinfile/skinfile.h"

namespace {

// The default skin with 32767 captions (the most its count allows) stacked on one spot: the
// player told to end as soon as a window of it shows ends at once and writes its settings.
// Each caption had a widget of its own, and the window took minutes to paint them, SIGTERM
// waiting all that time.
TEST_F(E2eTest, ASkinOfTheMostCaptionsEndsPromptlyOnSigtermWithTheSettingsWritten) {
    const QString path = folder() + QStringLiteral("/skins/default.s2p");
    auto skin = skin::SkinFile::read(path);
    ASSERT_TRUE(skin);
    skin->captions.assign(
        32767, skin::CaptionRec{QStringLiteral("Kvadrik"), 300, 300, QStringLiteral("DejaVu Sans"),
                                false, false, 0x00FFFFFF});
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(skin->records().bytes());
    out.close();
    QFile::remove(folder() + QStringLiteral("/option.ini"));

    startPlayer();
    ASSERT_FALSE(waitForWindow(QStringLiteral("^Kvadrik4$"), 60000).isEmpty())
        << playerErrors().toStdString();
    EXPECT_EQ(signalPlayer(SIGTERM, 30000), 0) << playerErrors().toStdString();
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/option.ini")));
}

}  // namespace
