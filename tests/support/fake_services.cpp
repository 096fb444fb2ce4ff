#include "tests/support/fake_services.h"

#include <memory>

#include "platform/fakes/fake_flash.h"

namespace testsupport {

Services FakeServices::services() {
    return Services{.clock = clock,
                    .cursor = cursor,
                    .screen = screen,
                    .audio = audio,
                    .screensaver = screensaver,
                    .dialogs = dialogs,
                    .tray = tray,
                    .mediaBus = mediaBus,
                    .tools = tools,
                    .reports = reports,
                    .makeFlash = [] { return std::make_unique<platform::FakeFlash>(); }};
}

}  // namespace testsupport
