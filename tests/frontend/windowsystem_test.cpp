#include <gtest/gtest.h>

#include <QWidget>

#include "frontend/pixelratio.h"
#include "frontend/windowsystem.h"
#include "platform/fakes/fake_reports.h"
#include "platform/toolkit/form.h"

namespace {

TEST(WindowSystem, StaysOnTopMissingIsSaidOnceAndOnlyWhereTheCompositorLacksIt) {
    platform::FakeReports reports;
    frontend::WindowSystem x11(&reports, true);
    x11.stayOnTopAsked();
    EXPECT_TRUE(reports.lines.isEmpty());
    frontend::WindowSystem wayland(&reports, false);
    wayland.stayOnTopAsked();
    wayland.stayOnTopAsked();
    ASSERT_EQ(reports.lines.size(), 1) << reports.text();
    EXPECT_TRUE(reports.lines[0].startsWith(QStringLiteral("stays on top: "))) << reports.text();
}

// Where the program places its windows itself its own drag runs: nothing is handed over.
TEST(WindowSystem, DragsAreNotHandedOverWhereTheProgramPlacesWindows) {
    QWidget w;
    w.show();
    const frontend::WindowSystem x11(nullptr, true);
    EXPECT_FALSE(x11.startDrag(w, 0));
    EXPECT_FALSE(x11.startDrag(w, tk::EdgeLeft | tk::EdgeBottom));
}

TEST(PixelRatio, DeviceAreasCoverTheirPixelsAndSizesRound) {
    struct Case {
        QRect device;
        qreal ratio;
        QRect logical;
    } cases[] = {
        {{10, 20, 30, 40}, 1.0, {10, 20, 30, 40}},
        {{10, 20, 30, 40}, 2.0, {5, 10, 15, 20}},
        {{11, 21, 3, 1}, 2.0, {5, 10, 2, 1}},  // odd device edges widen outward
        {{3, 3, 3, 3}, 1.5, {2, 2, 2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::fromDevice(c.device, c.ratio), c.logical) << c.ratio;
    EXPECT_EQ(frontend::toDevice({860, 540}, 2.0), QSize(1720, 1080));
    EXPECT_EQ(frontend::toDevice({101, 33}, 1.5), QSize(152, 50));
}

}  // namespace
