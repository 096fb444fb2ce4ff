#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "server_input.h"

// End-to-end tests drive the real player in a real X server: each test gets its own Xvfb on
// a free display (and openbox when it asks), a private copy of the program folder
// (kvadrik with skins/, icons/, demo/), a private HOME and XDG_RUNTIME_DIR, real pointer
// and key input made in the server (ServerInput), and screenshots of the root window. A test
// that fails leaves the screen, the player's standard error, the window manager's log, the
// windows' tree and properties and, for a player that would not end, its threads' stacks in
// e2e-failures/ of the build folder. Tests skip (GTEST_SKIP) only when Xvfb is not installed.
class E2eTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts openbox on the display and waits until it manages windows.
    void startWindowManager();
    // Maps a window of the test's own (a new one every offerMs; 0: that one only) until the
    // window manager has managed one of them (given it WM_STATE), up to timeoutMs; whether
    // it did. The windows are gone when it returns.
    bool probeWindowManager(int timeoutMs, int offerMs);
    // Starts a private session bus in the test's folder; every process started afterwards
    // (the player, dbus-send) uses it. Without it the processes have no session bus (and
    // start none).
    void startSessionBus();
    // Starts the player with the given arguments (each one argument of the process).
    void startPlayer(const QStringList& args = {});
    // Window ids whose title matches the regular expression, after waiting up to timeoutMs
    // for at least one; empty on timeout or once the player has ended.
    QStringList waitForWindows(const QString& titleRegex, int timeoutMs = 10000);
    QString waitForWindow(const QString& titleRegex, int timeoutMs = 10000);
    // The skin window's geometry in root pixels once it has the given size, after waiting up
    // to timeoutMs; an empty rectangle on timeout.
    QRect waitForSkinWindow(QSize size, int timeoutMs = 10000);
    // The window's geometry in root pixels (an empty rectangle when it is gone).
    QRect windowGeometry(const QString& id);
    bool windowVisible(const QString& id);
    // xdotool with the given arguments; returns its standard output, trimmed.
    QString xdotool(const QStringList& args);
    void moveMouse(int x, int y);
    // A click, a press or a release of the button; a click or a press never pairs with the
    // last press into a double click, a double click always is one.
    void click(int button = 1);
    void doubleClick(int button = 1);
    void mouseDown(int button = 1);
    void mouseUp(int button = 1);
    // A key, named as xdotool names it ("space", "alt+F4"), once keys reach a window of the
    // player; it returns when the server has handled it.
    void key(const QString& keysym);
    QImage screenshot();
    // The top left of the first place in `area` of the shot that shows `picture` pixel for
    // pixel, (-1, -1) without one.
    static QPoint findPicture(const QImage& shot, const QRect& area, const QImage& picture);
    // Sends SIGTERM and waits up to timeoutMs for the player to end; returns its exit code,
    // or -1 when it crashed or did not end (it is then killed).
    int terminatePlayer(int timeoutMs = 10000);
    // Sends `sig` to the player (0: sends nothing) and waits up to timeoutMs for it to end;
    // returns its exit code, or -1 as terminatePlayer does.
    int signalPlayer(int sig, int timeoutMs = 10000);
    // Ends the X server under the running player, as a lost display connection.
    void stopXServer();
    // Waits up to timeoutMs for the condition, looking every 100 ms; false on timeout. The
    // deadline is long: a loaded machine may take many seconds to start a player.
    static bool waitFor(const std::function<bool()>& condition, int timeoutMs = 60000);
    // The player's standard error so far (of every start in the test).
    QString playerErrors();
    // Whether the player has been started and has not ended.
    bool playerRunning();

    QString folder() const { return dir_->path() + QStringLiteral("/prog"); }
    QString home() const { return dir_->path() + QStringLiteral("/home"); }
    QString display() const { return display_; }
    QString runtimeDir() const { return dir_->path() + QStringLiteral("/run"); }
    QSize screenSize() const { return screen_; }
    QProcess* player() { return player_.get(); }

    // The environment every process of the test runs in (its display, HOME, runtime folder).
    QProcessEnvironment environment() const;

    // Before SetUp (in a fixture's constructor): the X server's screen size.
    void setScreenSize(QSize s) { screen_ = s; }
    // A variable set for the player only (an empty value removes it), from the next start.
    void setPlayerVariable(const QString& name, const QString& value);

  private:
    void startXvfb();
    void copyProgram();
    ServerInput& input();
    void keepFailure();
    void keepWindows(const QString& file);
    void keepStacks();

    std::unique_ptr<QTemporaryDir> dir_;
    QString display_;
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<QProcess> wm_;
    std::unique_ptr<QProcess> player_;
    QSize screen_{1024, 768};
    std::vector<std::pair<QString, QString>> playerVariables_;
    std::unique_ptr<QProcess> bus_;
    QString busAddress_;
    std::unique_ptr<ServerInput> input_;
};
