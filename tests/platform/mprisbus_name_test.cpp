// The media controls' adaptor on a session bus of the test's own, in a process of its own (Qt
// keeps the session bus connection it made first for the whole process): the player's UI
// thread does not wait for the bus to answer its name request. The bus's daemon is held
// still (SIGSTOP) to keep its answer back.
#include <signal.h>
#include <sys/prctl.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <functional>

#include "platform/linux/mprisbus.h"

namespace {

const QString kName = QStringLiteral("org.mpris.MediaPlayer2.kvadrik");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");

// Only for the fault, where the UI thread waits for a bus that says nothing (Qt gives up on
// a call after 25 s).
constexpr qint64 kBoundMs = 10000;

struct Commands : platform::MediaBus::Commands {
    void raise() override {}
    void quit() override {}
    void play() override {}
    void pause() override {}
    void playPause() override {}
    void stop() override {}
    void next() override {}
    void previous() override {}
    void seek(int64_t) override {}
    void setPosition(const QString&, int64_t) override {}
    QString openUri(const QString&) override { return {}; }
    void setVolume(double) override {}
};

// Runs the event loop until `done`, at most kBoundMs; whether it came.
bool turnUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < kBoundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// One daemon for the whole process, as the process has one session bus connection; it ends
// with the process.
class MprisBusName : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (daemon || QStandardPaths::findExecutable("dbus-daemon").isEmpty()) return;
        daemon = new QProcess;
        daemon->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        daemon->start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        if (!daemon->waitForReadyRead(5000)) return;
        address = QString::fromUtf8(daemon->readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    void SetUp() override {
        if (address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
        ASSERT_TRUE(QDBusConnection::sessionBus().isConnected());
    }
    void TearDown() override { resume(); }
    static void hold() { ::kill(pid_t(daemon->processId()), SIGSTOP); }
    static void resume() {
        if (daemon) ::kill(pid_t(daemon->processId()), SIGCONT);
    }
    // Starts `bus`; any report it makes fails the test.
    static void start(platform::MprisBus& bus, Commands& c) {
        bus.start(c, [](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    }
    // Starts `bus` with the daemon held, until its object is on the bus: the name is asked
    // and not yet answered. Whether the object came.
    static bool startHeld(platform::MprisBus& bus, Commands& c) {
        hold();
        start(bus, c);
        return turnUntil([] { return QDBusConnection::sessionBus().objectRegisteredAt(kPath); });
    }
    static bool nameOnBus() {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(kName);
    }

    static inline QProcess* daemon = nullptr;
    static inline QString address;
};

TEST_F(MprisBusName, IsAskedWhileTheUiThreadGoesOn) {
    platform::MprisBus bus;
    Commands c;
    hold();
    start(bus, c);
    // The object is on the bus and the event loop keeps turning while the bus says nothing.
    int turns = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++turns; });
    tick.start(5);
    EXPECT_TRUE(turnUntil([&] {
        return turns >= 20 && QDBusConnection::sessionBus().objectRegisteredAt(kPath);
    })) << "the UI thread waited for the bus's answer";
    EXPECT_TRUE(bus.serviceName().isEmpty());
    resume();
    ASSERT_TRUE(turnUntil([&] { return !bus.serviceName().isEmpty(); }));
    EXPECT_EQ(bus.serviceName(), kName);
    EXPECT_TRUE(nameOnBus());
    bus.stop();
    EXPECT_FALSE(nameOnBus());
    EXPECT_EQ(QDBusConnection::sessionBus().objectRegisteredAt(kPath), nullptr);
}

TEST_F(MprisBusName, StoppedBeforeTheBusAnswersGivesTheNameBack) {
    const QDBusConnection other = QDBusConnection::connectToBus(address, "watcher");
    QDBusServiceWatcher watcher(kName, other, QDBusServiceWatcher::WatchForOwnerChange);
    int given = 0, back = 0;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&] { ++given; });
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, [&] { ++back; });
    // The watch is on the bus before the bus is held: a call on the same connection is
    // answered after the bus has read the watch.
    ASSERT_FALSE(other.interface()->isServiceRegistered(kName));
    platform::MprisBus bus;
    Commands c;
    ASSERT_TRUE(startHeld(bus, c));
    bus.stop();
    EXPECT_EQ(QDBusConnection::sessionBus().objectRegisteredAt(kPath), nullptr);
    resume();
    // The bus gives the name it was asked for, and the adaptor gives it straight back.
    EXPECT_TRUE(turnUntil([&] { return back == 1; }));
    EXPECT_EQ(given, 1);
    EXPECT_TRUE(bus.serviceName().isEmpty());
    EXPECT_FALSE(nameOnBus());
}

TEST_F(MprisBusName, StartedAgainAfterAStopBeforeTheAnswerTakesTheNameOnce) {
    platform::MprisBus bus;
    Commands c;
    ASSERT_TRUE(startHeld(bus, c));
    bus.stop();
    resume();
    start(bus, c);
    ASSERT_TRUE(turnUntil([&] { return !bus.serviceName().isEmpty(); }));
    // The first start's answer, still on its way, changes nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(bus.serviceName(), kName);
    EXPECT_TRUE(nameOnBus());
    EXPECT_NE(QDBusConnection::sessionBus().objectRegisteredAt(kPath), nullptr);
    bus.stop();
    EXPECT_FALSE(nameOnBus());
}

TEST_F(MprisBusName, GoingBeforeTheBusAnswersLeavesNoNameBehind) {
    {
        platform::MprisBus bus;
        Commands c;
        hold();
        start(bus, c);
        ASSERT_TRUE(
            turnUntil([] { return QDBusConnection::sessionBus().objectRegisteredAt(kPath); }));
        resume();
    }
    EXPECT_EQ(QDBusConnection::sessionBus().objectRegisteredAt(kPath), nullptr);
    EXPECT_FALSE(nameOnBus());
}

}  // namespace
