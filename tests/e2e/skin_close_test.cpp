// The window manager's close of the skin window.
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "e2e_fixture.h"

namespace {

// Alt+F4 on the skin window shuts the player down as "Закрыть" does, settings written; it
// only hid the window and left the program running with nothing on the screen.
TEST_F(E2eTest, AltF4OnTheSkinWindowShutsThePlayerDown) {
    startWindowManager();
    QFile::remove(folder() + QStringLiteral("/option.ini"));
    startPlayer();
    // The skin window once it is mapped (it is created hidden).
    QString skin;
    QElapsedTimer t;
    t.start();
    while (skin.isEmpty() && t.elapsed() < 30000) {
        for (const QString& w : waitForWindows(QStringLiteral("^Kvadrik$")))
            if (windowVisible(w)) skin = w;
        if (skin.isEmpty()) QThread::msleep(50);
    }
    ASSERT_FALSE(skin.isEmpty()) << playerErrors().toStdString();
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), skin});
    key(QStringLiteral("alt+F4"));
    // The player ends by itself: no signal is sent.
    EXPECT_EQ(signalPlayer(0, 20000), 0) << playerErrors().toStdString();
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/option.ini")));
}

}  // namespace
