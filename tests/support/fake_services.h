#pragma once

#include <QSize>

#include "platform/fakes/fake_cursor.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_mediabus.h"
#include "platform/fakes/fake_reports.h"
#include "platform/fakes/fake_screen.h"
#include "platform/fakes/fake_screensaver.h"
#include "platform/fakes/fake_tools.h"
#include "platform/fakes/fake_tray.h"
#include "platform/fakes/manualclock.h"
#include "platform/linux/playeraudio.h"
#include "platform/services/program.h"

namespace testsupport {

// Every service the forms need, as fakes a test can drive and read; the Flash controls are
// fake ones. The screen is the toolkit's default 1920 x 1080 pixels.
struct FakeServices {
    explicit FakeServices(platform::AudioLevel startLevel = {}) : audio(startLevel) {}
    Services services();

    platform::ManualClock clock;
    platform::FakeCursor cursor;
    platform::FakeScreen screen{QSize(1920, 1080)};
    platform::PlayerAudio audio;
    platform::FakeScreenSaver screensaver;
    platform::FakeDialogs dialogs;
    platform::FakeTray tray;
    platform::FakeMediaBus mediaBus;
    platform::FakeTools tools;
    platform::FakeReports reports;
};

}  // namespace testsupport
