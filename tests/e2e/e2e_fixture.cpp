#include "e2e_fixture.h"

#include <sys/prctl.h>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <xcb/xcb.h>

#ifndef KVADRIK_BUILD_DIR
#error "KVADRIK_BUILD_DIR must name the build folder that holds kvadrik"
#endif

namespace {

// Servers and the player end with the test process, even when it is killed.
void endWithTest(QProcess& p) {
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir src(from);
    for (const QFileInfo& fi :
         src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString dest = to + QLatin1Char('/') + fi.fileName();
        if (fi.isDir())
            copyTree(fi.filePath(), dest);
        else
            QFile::copy(fi.filePath(), dest);
    }
}

// openbox names itself on the root window before its start is done, and a window mapped
// until it is done may never be managed: it stays unmapped for good. Earlier probes stay up
// while a new one goes up, in case the window manager is merely slow to take them.
bool managesWindows(const QString& display, int timeoutMs, int offerMs) {
    int screenNo = 0;
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), &screenNo);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNo && it.rem; ++i) xcb_screen_next(&it);
    const xcb_screen_t* screen = it.data;
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 8, "WM_STATE"), nullptr);
    const xcb_atom_t wmState = atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(atom);
    auto managed = [&](xcb_window_t w) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, wmState, XCB_GET_PROPERTY_TYPE_ANY, 0, 0), nullptr);
        const bool has = r && r->type != XCB_ATOM_NONE;
        std::free(r);
        return has;
    };
    std::vector<xcb_window_t> probes;
    bool done = false;
    QElapsedTimer t, sinceProbe;
    t.start();
    while (!done && t.elapsed() < timeoutMs && !xcb_connection_has_error(c)) {
        if (probes.empty() || (offerMs > 0 && sinceProbe.elapsed() >= offerMs)) {
            const xcb_window_t w = xcb_generate_id(c);
            xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
            xcb_map_window(c, w);
            probes.push_back(w);
            sinceProbe.start();
        }
        for (xcb_window_t w : probes) done = done || managed(w);
        if (!done) QThread::msleep(50);
    }
    for (xcb_window_t w : probes) xcb_destroy_window(c, w);
    // The probes are gone before the test maps a window of its own.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
    return done;
}

}  // namespace

void E2eTest::SetUp() {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    QDir().mkpath(home());
    QDir().mkpath(dir_->path() + QStringLiteral("/run"));
    QFile::setPermissions(dir_->path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    startXvfb();
    if (HasFatalFailure()) return;
    copyProgram();
}

void E2eTest::TearDown() {
    if (HasFailure() && dir_) keepFailure();
    input_.reset();
    for (auto* p : {&player_, &wm_, &bus_, &xvfb_}) {
        if (!*p) continue;
        if ((*p)->state() != QProcess::NotRunning) {
            (*p)->terminate();
            if (!(*p)->waitForFinished(3000)) {
                (*p)->kill();
                (*p)->waitForFinished(3000);
            }
        }
        p->reset();
    }
}

// What a failed test leaves for a look afterwards, in a folder of its own.
void E2eTest::keepFailure() {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString to =
        QStringLiteral(KVADRIK_BUILD_DIR "/e2e-failures/%1.%2-%3")
            .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()),
                 QDateTime::currentDateTime().toString(QStringLiteral("HHmmss.zzz")));
    QDir().mkpath(to);
    if (xvfb_ && xvfb_->state() == QProcess::Running) {
        screenshot().save(to + QStringLiteral("/screen.png"));
        keepWindows(to + QStringLiteral("/windows.txt"));
    }
    // A player still running when a test fails may be stuck before its window comes.
    if (player_) keepStacks();
    for (const char* f : {"player.err", "player.stacks", "openbox.log", "dbus.log"})
        QFile::copy(dir_->path() + QLatin1Char('/') + QLatin1String(f),
                    to + QLatin1Char('/') + QLatin1String(f));
    std::fprintf(stderr, "the screen and the logs are kept in %s\n", qPrintable(to));
}

// Every window of the server, its map state, and the window manager's view of the
// player's windows (WM_STATE, _NET_WM_STATE, the type): what a test waited for in vain may
// be there but unmapped, withdrawn or hidden.
void E2eTest::keepWindows(const QString& file) {
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    auto run = [&](const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        p.waitForFinished(10000);
        out.write("$ " + (program + QLatin1Char(' ') + args.join(QLatin1Char(' '))).toUtf8() +
                  "\n" + p.readAllStandardOutput() + p.readAllStandardError() + "\n");
    };
    run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    const QString ids =
        xdotool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral(".")});
    for (const QString& id : ids.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
        run(QStringLiteral("xprop"), {QStringLiteral("-id"), id});
    }
}

void E2eTest::startXvfb() {
    // The server picks a free display itself and reports it once it listens, so test
    // processes running at the same time never share one. It must not reset when its last
    // client leaves (the probe below, a player that ended): a client that connects while it
    // resets is refused, and the player then ends before it has a window.
    xvfb_ = std::make_unique<QProcess>();
    xvfb_->setProgram(QStringLiteral("Xvfb"));
    endWithTest(*xvfb_);
    xvfb_->setArguments(
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
         QStringLiteral("0"),
         QStringLiteral("%1x%2x24").arg(screenSize().width()).arg(screenSize().height()),
         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    xvfb_->setStandardErrorFile(QProcess::nullDevice());
    xvfb_->start();
    ASSERT_TRUE(xvfb_->waitForStarted(5000)) << "Xvfb could not be started";
    QElapsedTimer t;
    t.start();
    QByteArray out;
    while (!out.contains('\n') && t.elapsed() < 10000 && xvfb_->state() == QProcess::Running) {
        xvfb_->waitForReadyRead(100);
        out += xvfb_->readAllStandardOutput();
    }
    bool ok = false;
    const int n = out.trimmed().toInt(&ok);
    ASSERT_TRUE(ok) << "Xvfb reported no display";
    display_ = QStringLiteral(":%1").arg(n);
    // The server takes clients once a query of its root window is answered.
    for (t.restart(); t.elapsed() < 10000; QThread::msleep(50)) {
        QProcess xprop;
        xprop.setProcessEnvironment(environment());
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("-len"),
                                              QStringLiteral("0"), QStringLiteral("WM_NAME")});
        if (xprop.waitForFinished(3000) && xprop.exitStatus() == QProcess::NormalExit &&
            xprop.exitCode() == 0)
            return;
    }
    FAIL() << "Xvfb on " << display_.toStdString() << " takes no clients";
}

void E2eTest::copyProgram() {
    const QString build = QStringLiteral(KVADRIK_BUILD_DIR);
    QDir().mkpath(folder());
    ASSERT_TRUE(
        QFile::copy(build + QStringLiteral("/kvadrik"), folder() + QStringLiteral("/kvadrik")))
        << "the player is not built in " << build.toStdString();
    // The sound output's module, which the player loads from beside itself.
    ASSERT_TRUE(QFile::copy(build + QStringLiteral("/kvadrik-audio.so"),
                            folder() + QStringLiteral("/kvadrik-audio.so")));
    for (const char* d : {"skins", "icons", "demo"})
        if (QFileInfo(build + QLatin1Char('/') + QLatin1String(d)).isDir())
            copyTree(build + QLatin1Char('/') + QLatin1String(d),
                     folder() + QLatin1Char('/') + QLatin1String(d));
}

QProcessEnvironment E2eTest::environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->path() + QStringLiteral("/run"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // Without a bus of its own the test has none. An unset address is no such thing: libdbus
    // then starts a bus through the X server (dbus-launch), and every Qt program here waits
    // for that on its UI thread when it first shows a window.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               busAddress_.isEmpty()
                   ? QStringLiteral("unix:path=") + dir_->path() + QStringLiteral("/no-bus")
                   : busAddress_);
    return env;
}

void E2eTest::startSessionBus() {
    bus_ = std::make_unique<QProcess>();
    bus_->setProcessEnvironment(environment());
    endWithTest(*bus_);
    bus_->setStandardErrorFile(dir_->path() + QStringLiteral("/dbus.log"));
    const QString socket = QStringLiteral("unix:path=") + dir_->path() + QStringLiteral("/bus");
    bus_->start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"),
                 QStringLiteral("--print-address"), QStringLiteral("--address=") + socket});
    ASSERT_TRUE(bus_->waitForStarted(5000)) << "dbus-daemon could not be started";
    // The daemon prints its address once it listens.
    QByteArray out;
    while (!out.contains('\n') && bus_->waitForReadyRead(10000))
        out += bus_->readAllStandardOutput();
    busAddress_ = QString::fromUtf8(out).trimmed();
    ASSERT_FALSE(busAddress_.isEmpty()) << "dbus-daemon gave no address";
}

void E2eTest::startWindowManager() {
    wm_ = std::make_unique<QProcess>();
    wm_->setProcessEnvironment(environment());
    endWithTest(*wm_);
    const QString log = dir_->path() + QStringLiteral("/openbox.log");
    wm_->setStandardOutputFile(log);
    wm_->setStandardErrorFile(log, QIODevice::Append);
    wm_->start(QStringLiteral("openbox"), {});
    ASSERT_TRUE(wm_->waitForStarted(5000)) << "openbox could not be started";
    // Ready once it has managed a window: its announcement on the root window
    // (_NET_SUPPORTING_WM_CHECK) comes before it handles the windows mapped meanwhile.
    if (probeWindowManager(30000, 500)) return;
    QFile out(log);
    out.open(QIODevice::ReadOnly);
    FAIL() << "openbox did not come up; it is "
           << (wm_->state() == QProcess::Running ? "running" : "not running") << ", exit code "
           << wm_->exitCode() << "; it said: " << out.readAll().toStdString();
}

bool E2eTest::probeWindowManager(int timeoutMs, int offerMs) {
    return managesWindows(display_, timeoutMs, offerMs);
}

void E2eTest::setPlayerVariable(const QString& name, const QString& value) {
    playerVariables_.emplace_back(name, value);
}

void E2eTest::startPlayer(const QStringList& args) {
    player_ = std::make_unique<QProcess>();
    QProcessEnvironment env = environment();
    for (const auto& [name, value] : playerVariables_)
        value.isEmpty() ? env.remove(name) : env.insert(name, value);
    player_->setProcessEnvironment(env);
    endWithTest(*player_);
    player_->setWorkingDirectory(folder());
    // Into files: a pipe nobody reads fills up and stops the player, and the test reads
    // the errors whenever it likes.
    player_->setStandardOutputFile(dir_->path() + QStringLiteral("/player.out"), QIODevice::Append);
    player_->setStandardErrorFile(dir_->path() + QStringLiteral("/player.err"), QIODevice::Append);
    player_->start(folder() + QStringLiteral("/kvadrik"), args);
    ASSERT_TRUE(player_->waitForStarted(5000)) << "the player could not be started";
}

QString E2eTest::xdotool(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QStringList E2eTest::waitForWindows(const QString& titleRegex, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    do {
        const QString out =
            xdotool({QStringLiteral("search"), QStringLiteral("--name"), titleRegex});
        if (!out.isEmpty()) return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QThread::msleep(50);
    } while (t.elapsed() < timeoutMs && playerRunning());
    return {};
}

QString E2eTest::waitForWindow(const QString& titleRegex, int timeoutMs) {
    const QStringList ids = waitForWindows(titleRegex, timeoutMs);
    return ids.isEmpty() ? QString() : ids.front();
}

QRect E2eTest::waitForSkinWindow(QSize size, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        for (const QString& id : waitForWindows(QStringLiteral("^Kvadrik$"), timeoutMs))
            if (const QRect r = windowGeometry(id); r.size() == size) return r;
        QThread::msleep(100);
    }
    return {};
}

QRect E2eTest::windowGeometry(const QString& id) {
    const QString out =
        xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
    QRect r;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        const QString v = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("X="))) r.moveLeft(v.toInt());
        if (line.startsWith(QLatin1String("Y="))) r.moveTop(v.toInt());
        if (line.startsWith(QLatin1String("WIDTH="))) r.setWidth(v.toInt());
        if (line.startsWith(QLatin1String("HEIGHT="))) r.setHeight(v.toInt());
    }
    return r;
}

bool E2eTest::windowVisible(const QString& id) {
    const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), QStringLiteral(".*")});
    return out.split(QLatin1Char('\n')).contains(id);
}

ServerInput& E2eTest::input() {
    if (!input_) input_ = std::make_unique<ServerInput>(display_);
    return *input_;
}

void E2eTest::moveMouse(int x, int y) {
    input().moveTo(x, y);
}

void E2eTest::click(int button) {
    input().click(button);
}

void E2eTest::doubleClick(int button) {
    input().doubleClick(button);
}

void E2eTest::mouseDown(int button) {
    input().press(button);
}

void E2eTest::mouseUp(int button) {
    input().release(button);
}

// A key reaches the window that holds the keyboard focus or, where the focus follows the
// pointer (the server's own focus while no window manager gives it), the window under the
// pointer: a key sent while that is no window of the player is lost.
void E2eTest::key(const QString& keysym) {
    const auto pid = static_cast<uint32_t>(player_ ? player_->processId() : 0);
    uint32_t owner = 0, window = 0;
    if (!waitFor(
            [&] { return (owner = input().keyboardOwner(&window)) == pid || !playerRunning(); })) {
        ADD_FAILURE() << "keys reach window " << window << " of process " << owner
                      << ", not the player " << pid;
        return;
    }
    EXPECT_TRUE(input().key(keysym)) << "no key for " << keysym.toStdString();
}

QImage E2eTest::screenshot() {
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    p.waitForFinished(15000);
    return QImage::fromData(p.readAllStandardOutput(), "PNG");
}

QPoint E2eTest::findPicture(const QImage& shot, const QRect& area, const QImage& picture) {
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    const QImage p = picture.convertToFormat(QImage::Format_RGB32);
    const QRect within = area.intersected(a.rect());
    auto shownAt = [&](int x0, int y0) {
        for (int y = 0; y < p.height(); ++y) {
            const auto* s = reinterpret_cast<const QRgb*>(a.constScanLine(y0 + y)) + x0;
            const auto* q = reinterpret_cast<const QRgb*>(p.constScanLine(y));
            for (int x = 0; x < p.width(); ++x)
                if ((s[x] ^ q[x]) & 0xFFFFFF) return false;
        }
        return true;
    };
    if (p.isNull()) return {-1, -1};
    for (int y = within.top(); y + p.height() <= within.bottom() + 1; ++y)
        for (int x = within.left(); x + p.width() <= within.right() + 1; ++x)
            if (shownAt(x, y)) return {x, y};
    return {-1, -1};
}

int E2eTest::terminatePlayer(int timeoutMs) {
    return signalPlayer(SIGTERM, timeoutMs);
}

int E2eTest::signalPlayer(int sig, int timeoutMs) {
    if (!player_) return -1;
    if (sig != 0 && player_->state() != QProcess::NotRunning)
        ::kill(pid_t(player_->processId()), sig);
    if (!player_->waitForFinished(timeoutMs)) {
        keepStacks();
        player_->kill();
        player_->waitForFinished(3000);
        return -1;
    }
    return player_->exitStatus() == QProcess::NormalExit ? player_->exitCode() : -1;
}

// A player that does not end, or has not shown what a failed test waited for, is stuck
// somewhere: where each of its threads stood goes with the failure's logs (when a debugger
// is installed).
void E2eTest::keepStacks() {
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty() || player_->state() == QProcess::NotRunning) return;
    QProcess p;
    p.setStandardOutputFile(dir_->path() + QStringLiteral("/player.stacks"));
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(gdb,
            {QStringLiteral("-batch"), QStringLiteral("-p"), QString::number(player_->processId()),
             QStringLiteral("-ex"), QStringLiteral("thread apply all bt")});
    if (!p.waitForFinished(60000)) p.kill();
}

void E2eTest::stopXServer() {
    if (!xvfb_) return;
    input_.reset();
    xvfb_->kill();
    xvfb_->waitForFinished(5000);
}

bool E2eTest::waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs) return false;
        QThread::msleep(100);
    }
    return true;
}

QString E2eTest::playerErrors() {
    QFile f(dir_->path() + QStringLiteral("/player.err"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Without an event loop QProcess learns of the end only when asked to wait for it.
bool E2eTest::playerRunning() {
    return player_ && player_->state() != QProcess::NotRunning && !player_->waitForFinished(0);
}
