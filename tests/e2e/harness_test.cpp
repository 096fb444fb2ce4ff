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

}  // namespace
