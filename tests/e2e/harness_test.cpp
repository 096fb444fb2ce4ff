#include "e2e_fixture.h"

namespace {

TEST_F(E2eTest, ControllerWindowExistsAndSigtermEndsThePlayerCleanly) {
    startPlayer();
    const QString gl = waitForWindow(QStringLiteral("^Kvadrik4$"));
    ASSERT_FALSE(gl.isEmpty()) << "no controller window; stderr: " << playerErrors().toStdString();
    // The controller window sits off the screen; only its taskbar entry would show.
    const QRect r = windowGeometry(gl);
    EXPECT_FALSE(r.intersects(QRect(QPoint(0, 0), screenSize()))) << r.x() << "," << r.y();
    const QImage shot = screenshot();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), screenSize());
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

// Once startWindowManager returns, the window manager takes every window mapped: one
// mapped at once, the only one offered, is managed. (openbox announces itself before it
// takes windows, and one mapped in between stayed unmapped for good.)
TEST_F(E2eTest, AWindowMappedAsSoonAsTheWindowManagerIsUpIsManaged) {
    startWindowManager();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(probeWindowManager(30000, 0));
}

// Under a window manager: the skin window has no frame and the controller window, which a
// manager would pull onto the screen, is a transparent pixel there.
TEST_F(E2eTest, UnderAWindowManagerTheSkinWindowIsFramelessAndTheControllerParked) {
    startWindowManager();
    startPlayer();
    const QString gl = waitForWindow(QStringLiteral("^Kvadrik4$"));
    ASSERT_FALSE(gl.isEmpty()) << playerErrors().toStdString();
    EXPECT_EQ(windowGeometry(gl).size(), QSize(1, 1));
    QStringList skins;
    for (const QString& id : waitForWindows(QStringLiteral("."))) {
        const QRect r = windowGeometry(id);
        if (r.width() > 100 && r.height() > 100 && windowVisible(id)) skins << id;
    }
    ASSERT_FALSE(skins.isEmpty()) << "no skin window shown";
    QProcess xprop;
    xprop.setProcessEnvironment([&] {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("DISPLAY", display());
        return e;
    }());
    xprop.start("xprop", {"-id", skins.front(), "_NET_FRAME_EXTENTS"});
    xprop.waitForFinished(5000);
    EXPECT_TRUE(xprop.readAllStandardOutput().contains("= 0, 0, 0, 0"))
        << "the skin window has a frame";
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

}  // namespace
