#include "app/exitsaver.h"

#include <cstdlib>

#include "core/application.h"

namespace {

Application* current = nullptr;

void saveAtExit() {
    // Cleared before: a normal return from main has already run the orderly shutdown.
    if (current) current->saveNow();
}

}  // namespace

ExitSaver::ExitSaver(Application& app) {
    static const bool registered = std::atexit(saveAtExit) == 0;
    (void)registered;
    current = &app;
}

ExitSaver::~ExitSaver() {
    current = nullptr;
}
