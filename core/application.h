#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/services/program.h"

// The program from start-up to shutdown, for the executable and for tests: it holds the
// Program object and the controller window, which creates and owns the other forms.
class Application {
  public:
    // folder is the program's folder: option.ini, pl.plw, skins/, icons/.
    Application(Services s, QString folder);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates the controller window and runs its start-up with the command-line argument
    // (the program's arguments joined with single blanks), then shows it.
    // `files`, when not empty, are several files given at once, which the player takes in
    // place of the joined argument.
    void start(const QString& arg, const QStringList& files = {});
    // The orderly shutdown, as when the controller window is closed. Runs once.
    void requestClose();
    // Writes option.ini and pl.plw as shutdown does, while the program still runs; for ends
    // that skip the orderly shutdown (the display connection lost) and for the session's end.
    // Does nothing before start-up or after shutdown.
    void saveNow();
    // Shutdown has run, whichever way the controller window was closed.
    bool finished() const;
    // Told once, when shutdown has run (the executable leaves its event loop there).
    void setOnFinished(std::function<void()> f) { onFinished_ = std::move(f); }

    Program& program() { return program_; }

  private:
    Program program_;
    std::unique_ptr<FrmGL> gl_;
    std::function<void()> onFinished_;
    bool told_ = false;
};
