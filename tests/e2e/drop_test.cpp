// Movies dragged from another program onto the real player's skin window, with the pointer.
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "e2e_fixture.h"

namespace {

const QSize kDesign(860, 540);  // the default skin's window, pixels

// Waits until the process has printed `line`; false on timeout or when it ended first.
bool waitForLine(QProcess& p, QByteArray& out, const QByteArray& line, int timeoutMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!out.split('\n').contains(line)) {
        if (t.elapsed() > timeoutMs || p.state() != QProcess::Running) return false;
        p.waitForReadyRead(100);
        out += p.readAllStandardOutput();
    }
    return true;
}

}  // namespace

TEST_F(E2eTest, TwoMoviesDroppedOntoTheSkinWindowJoinThePlaylist) {
    const QString a = folder() + QStringLiteral("/demo/01-welcome.swf");
    const QString b = folder() + QStringLiteral("/demo/02-orbits.swf");
    const QString source = QStringLiteral(KVADRIK_BUILD_DIR "/tests/e2e/kvadrik-dragsource");
    if (!QFile::exists(a) || !QFile::exists(b)) GTEST_SKIP() << "no demo movies in the build";
    if (!QFile::exists(source)) GTEST_SKIP() << "no drag source in the build";
    startPlayer();
    const QRect r = waitForSkinWindow(kDesign);
    ASSERT_EQ(r.size(), kDesign) << playerErrors().toStdString();

    // The first two rows of the playlist column, empty now.
    const QRect rows(r.topLeft() + QPoint(620, 55), QSize(220, 40));
    const QImage before = screenshot().copy(rows);
    ASSERT_FALSE(before.isNull());

    // The source sits in the screen's corner, over whatever is there.
    const QPoint from(screenSize().width() - 40, screenSize().height() - 40);
    QProcess drag;
    drag.setProcessEnvironment(environment());
    drag.start(source, {QString::number(from.x() - 40), QString::number(from.y() - 40), a, b});
    ASSERT_TRUE(drag.waitForStarted(5000));
    // Its window has its name before it is mapped; a press before that goes to the root.
    const QString sourceWindow = waitForWindow(QStringLiteral("^kvadrik drag source$"));
    ASSERT_FALSE(sourceWindow.isEmpty());
    ASSERT_TRUE(waitFor([&] {
        return windowVisible(sourceWindow) && windowGeometry(sourceWindow).contains(from);
    })) << "the drag source did not show";

    QByteArray out;
    moveMouse(from.x(), from.y());
    mouseDown(1);
    ASSERT_TRUE(waitForLine(drag, out, "dragging")) << out.toStdString();
    // Over the video pane, in steps, until the skin window says it takes the files.
    const QPoint to = r.topLeft() + QPoint(300, 240);
    bool taken = false;
    for (int i = 1; i <= 40 && !taken; ++i) {
        const int k = std::min(i, 10);
        moveMouse(from.x() + (to.x() - from.x()) * k / 10 + (i > 10 ? i % 2 : 0),
                  from.y() + (to.y() - from.y()) * k / 10);
        taken = waitForLine(drag, out, "taken", 250);
    }
    ASSERT_TRUE(taken) << out.toStdString() << playerErrors().toStdString();
    mouseUp(1);
    ASSERT_TRUE(waitForLine(drag, out, "dropped")) << out.toStdString();
    // The player fetches the files from the source after the drop: the source stays until
    // the rows show.
    bool shown = false;
    QElapsedTimer t;
    for (t.start(); !shown && t.elapsed() < 10000; QThread::msleep(100))
        shown = screenshot().copy(rows) != before;
    EXPECT_TRUE(shown) << playerErrors().toStdString();
    drag.kill();
    drag.waitForFinished(3000);

    // Appended as the open dialog appends, and kept at exit.
    ASSERT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
    QFile plw(folder() + QStringLiteral("/pl.plw"));
    ASSERT_TRUE(plw.open(QIODevice::ReadOnly));
    const QByteArray want = "1\r\n\"" + a.toLocal8Bit() + "\"\r\n\"1. 01-welcome.swf\"\r\n\"" +
                            b.toLocal8Bit() + "\"\r\n\"2. 02-orbits.swf\"\r\n";
    EXPECT_EQ(plw.readAll(), want);
}
