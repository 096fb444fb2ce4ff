#pragma once

class Application;

// Saves the settings and the playlist when the process ends without the orderly shutdown:
// Qt ends the program with exit() when the display connection is lost, and only handlers
// registered with atexit still run then. While an ExitSaver lives, such an exit first calls
// Application::saveNow and then ends the process at once with status 1 (the status Qt
// gives such an exit). One per process.
class ExitSaver {
  public:
    explicit ExitSaver(Application& app);
    ~ExitSaver();
    ExitSaver(const ExitSaver&) = delete;
    ExitSaver& operator=(const ExitSaver&) = delete;
};
