// The player's media-control adaptor on a session bus of the test's own, called as a desktop
// calls it: from another connection, the answers read back as the desktop reads them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>
#include <future>

#include "platform/linux/mprisbus.h"

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProps = QStringLiteral("org.freedesktop.DBus.Properties");

// Writes each command with its arguments as one line of text, so a single list comparison checks
// which calls arrived, in what order and with what values.
struct Commands : platform::MediaBus::Commands {
    void raise() override { calls << "raise"; }
    void quit() override { calls << "quit"; }
    void play() override { calls << "play"; }
    void pause() override { calls << "pause"; }
    void playPause() override { calls << "playPause"; }
    void stop() override { calls << "stop"; }
    void next() override { calls << "next"; }
    void previous() override { calls << "previous"; }
    void seek(int64_t us) override { calls << QStringLiteral("seek %1").arg(us); }
    void setPosition(const QString& id, int64_t us) override {
        calls << QStringLiteral("setPosition %1 %2").arg(id).arg(us);
    }
    // An empty result accepts the address; any other text is the reason for refusing it, and the
    // desktop then gets an error. The call is recorded before that choice, so refused addresses
    // appear in the list too.
    QString openUri(const QString& uri) override {
        calls << "openUri " + uri;
        return uri.startsWith("file:") ? QString() : QStringLiteral("only file: addresses");
    }
    void setVolume(double v) override { calls << QStringLiteral("setVolume %1").arg(v); }
    QStringList calls;
};

// What the desktop hears: every PropertiesChanged of the player.
class Listener : public QObject {
    Q_OBJECT
  public:
    QList<QDBusMessage> heard;
  public slots:
    // A slot that takes a QDBusMessage gets the whole signal, so its arguments can be unpacked
    // later. The string-based SLOT() connection finds it by this signature, which must stay in
    // step with the one named there.
    void changed(const QDBusMessage& m) { heard << m; }
};

// Runs a desktop's call on a thread of its own, the player's thread answering meanwhile.
template <class F>
auto fromDesktop(F f) {
    // The desktop's call blocks until it is answered, and the answer comes from the event loop of
    // this thread. Made here directly, the call would stop that loop and run into its timeout. `f`
    // may capture locals by reference, since this function does not return before `f` has ended.
    auto done = std::async(std::launch::async, f);
    while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done.get();
}

// Gives each test a bus daemon of its own, so a name held in one test cannot be taken in the next.
// Player, second player and desktop are separate named connections to that daemon, all opened by
// its address and not through the environment.
class MprisBusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            GTEST_SKIP() << "no dbus-daemon";
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
        ASSERT_TRUE(daemon.waitForReadyRead(5000));
        // The daemon prints its address as its first line, which also tells that it has started.
        // The line end has to go, or it would become part of the address.
        address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    void TearDown() override {
        // Qt keeps connections by name for the whole process. If "player" stayed, the next test's
        // connect("player") would return the connection to this test's daemon, which is about to
        // be killed. Names that a test never opened are simply not found.
        QDBusConnection::disconnectFromBus("player");
        QDBusConnection::disconnectFromBus("second");
        QDBusConnection::disconnectFromBus("desktop");
        daemon.kill();
        daemon.waitForFinished();
    }
    // The first call with a name opens the connection and later ones return the same one, so
    // repeated calls as "desktop" come from one bus client.
    QDBusConnection connect(const QString& name) {
        return QDBusConnection::connectToBus(address, name);
    }
    QDBusMessage call(const QString& service, const QString& iface, const QString& method,
                      const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, kPath, iface, method);
        m.setArguments(args);
        // A refusal comes back as an error message and not as a failure here, so callers look at
        // the reply's type. The call gives up after 5 s.
        return fromDesktop([&] { return connect("desktop").call(m, QDBus::Block, 5000); });
    }
    // Properties.Get wraps its value in a D-Bus variant, which is taken off here. An error reply
    // gives an invalid QVariant, which reads as an empty string.
    QVariant get(const QString& iface, const QString& name) {
        const QDBusMessage r = call(kName, kProps, "Get", {iface, name});
        return r.type() == QDBusMessage::ReplyMessage
                   ? r.arguments().value(0).value<QDBusVariant>().variant()
                   : QVariant();
    }

    const QString kName = QStringLiteral("org.mpris.MediaPlayer2.kvadrik");
    QProcess daemon;
    QString address;
};

// A map nested in a D-Bus message arrives still packed as a QDBusArgument and must be unpacked by
// type; one that is already a QVariantMap passes through toMap().
QVariantMap mapOf(const QVariant& v) {
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

}  // namespace

TEST(MprisBusAlone, WithoutABusItSaysWhy) {
    // Looking up a name that was never opened gives a connection that is not connected.
    platform::MprisBus bus(QDBusConnection(QStringLiteral("no such connection")));
    Commands c;
    QStringList why;
    bus.start(c, [&](const QString& w) { why << w; });
    // The reason is expected as soon as start() returns, with no event loop turned. The check is
    // fatal because the next line reads the first entry.
    ASSERT_EQ(why.size(), 1);
    EXPECT_TRUE(why[0].startsWith("no session bus"));
    EXPECT_TRUE(bus.serviceName().isEmpty());
    // Nothing is checked after these two: they need only return on an adaptor that never got a
    // bus.
    bus.publish({}, {QStringLiteral("PlaybackStatus")});
    bus.seeked(5);
}

TEST_F(MprisBusTest, PropertiesAreTheLastPublishedStateAndChangesAreTold) {
    platform::MprisBus bus(connect("player"));
    Commands c;
    bus.start(c, [](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    // No events are run between start() and this check, so on a connection handed to the
    // constructor the name is already held when start() returns.
    EXPECT_EQ(bus.serviceName(), kName);
    // A second player takes a name of its own.
    platform::MprisBus second(connect("second"));
    Commands c2;
    second.start(c2, [](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    EXPECT_EQ(second.serviceName(),
              kName + ".instance" + QString::number(QCoreApplication::applicationPid()));

    EXPECT_EQ(get("org.mpris.MediaPlayer2", "Identity").toString(), "Kvadrik");
    // The description that generic tools read first names every interface the object has.
    const QString xml = call(kName, "org.freedesktop.DBus.Introspectable", "Introspect")
                            .arguments()
                            .value(0)
                            .toString();
    // The closing quote in the second entry matters: without it, the Player interface's longer
    // name would match as well and a missing root interface would go unnoticed.
    for (const char* iface : {"org.freedesktop.DBus.Properties", "org.mpris.MediaPlayer2\"",
                              "org.mpris.MediaPlayer2.Player"})
        EXPECT_TRUE(xml.contains(QLatin1String(iface))) << iface;
    EXPECT_EQ(get("org.mpris.MediaPlayer2", "SupportedUriSchemes").toStringList(),
              QStringList{"file"});
    // Nothing has been published yet, so these are the values the adaptor starts with.
    EXPECT_EQ(get(kPlayer, "PlaybackStatus").toString(), "Stopped");
    EXPECT_EQ(
        mapOf(get(kPlayer, "Metadata")).value("mpris:trackid").value<QDBusObjectPath>().path(),
        "/org/mpris/MediaPlayer2/TrackList/NoTrack");

    Listener listener;
    // The empty service name takes the signal from any sender at this path. The second player has
    // the same path but publishes nothing, so what is heard comes from `bus`.
    ASSERT_TRUE(connect("desktop").connect(QString(), kPath, kProps, "PropertiesChanged", &listener,
                                           SLOT(changed(QDBusMessage))));
    // A call answered on the same connection: the daemon has the match by then.
    EXPECT_EQ(get(kPlayer, "PlaybackStatus").toString(), "Stopped");
    platform::MediaState s;
    s.status = platform::MediaState::Status::Playing;
    s.trackId = "/org/kvadrik/movie/m1";
    s.title = "1. a.swf";
    s.url = "file:///m/a.swf";
    s.lengthUs = 50'000'000;
    s.positionUs = 1'000'000;
    s.volume = 0.5;
    s.canSeek = true;
    // The state is handed over whole, but only the two names listed here go into the signal;
    // Volume and Position are changed without being told.
    bus.publish(s, {"PlaybackStatus", "Metadata"});
    QElapsedTimer t;
    t.start();
    QTimer wake;  // the wait below wakes at least this often
    wake.start(20);
    // WaitForMoreEvents sleeps until something happens. Without the timer a lost signal could
    // leave the loop asleep, and the 10 s limit would never be looked at.
    while (listener.heard.isEmpty() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    ASSERT_EQ(listener.heard.size(), 1);
    const QList<QVariant> args = listener.heard[0].arguments();
    EXPECT_EQ(args.value(0).toString(), kPlayer);
    const QVariantMap changed = mapOf(args.value(1));
    // QVariantMap sorts its keys, so the order here is alphabetical and not the order given to
    // publish().
    EXPECT_EQ(changed.keys(), QStringList({"Metadata", "PlaybackStatus"}));
    EXPECT_EQ(changed.value("PlaybackStatus").toString(), "Playing");
    const QVariantMap meta = mapOf(changed.value("Metadata"));
    EXPECT_EQ(meta.value("xesam:title").toString(), "1. a.swf");
    EXPECT_EQ(meta.value("xesam:url").toString(), "file:///m/a.swf");
    EXPECT_EQ(meta.value("mpris:length").toLongLong(), 50'000'000);
    // What was not said to change is read as published.
    EXPECT_EQ(get(kPlayer, "Volume").toDouble(), 0.5);
    EXPECT_EQ(get(kPlayer, "Position").toLongLong(), 1'000'000);
    EXPECT_TRUE(get(kPlayer, "CanSeek").toBool());
    EXPECT_FALSE(get(kPlayer, "CanGoNext").toBool());
}

TEST_F(MprisBusTest, CallsReachTheCommandsAndBadOnesAreRefused) {
    platform::MprisBus bus(connect("player"));
    Commands c;
    bus.start(c, [](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    struct Case {
        QString iface, method;
        QVariantList args;
        bool ok;
    };
    const QString root = "org.mpris.MediaPlayer2";
    // The rows run in this order, and the list of calls expected below depends on it. Arguments
    // need their exact D-Bus types: qlonglong for a 64-bit number, QDBusObjectPath for a track,
    // QDBusVariant around a property's value.
    const Case cases[] = {
        {kPlayer, "Play", {}, true},
        {kPlayer, "PlayPause", {}, true},
        {kPlayer, "Next", {}, true},
        {kPlayer, "Seek", {QVariant::fromValue(qlonglong{-5'000'000})}, true},
        {kPlayer,
         "SetPosition",
         {QVariant::fromValue(QDBusObjectPath("/org/kvadrik/movie/m1")),
          QVariant::fromValue(qlonglong{7})},
         true},
        {kPlayer, "OpenUri", {QString("file:///m/b.swf")}, true},
        {kPlayer, "OpenUri", {QString("http://example.org/b.swf")}, false},
        {kPlayer, "Rewind", {}, false},
        {kProps,
         "Set",
         {kPlayer, QString("Volume"), QVariant::fromValue(QDBusVariant(0.25))},
         true},
        {kProps,
         "Set",
         {root, QString("Identity"), QVariant::fromValue(QDBusVariant(QString("x")))},
         false},
        {kProps, "Get", {kPlayer, QString("Nonsense")}, false},
        {root, "Raise", {}, true},
        {root, "Quit", {}, true},
    };
    for (const Case& k : cases) {
        const QDBusMessage r = call(kName, k.iface, k.method, k.args);
        EXPECT_EQ(r.type() == QDBusMessage::ReplyMessage, k.ok)
            << k.method.toStdString() << ": " << r.errorMessage().toStdString();
    }
    // Ten entries from thirteen rows: the nine accepted ones and the refused OpenUri, which
    // reached the command before it was turned down. The other three refusals never get to a
    // command.
    EXPECT_EQ(c.calls,
              QStringList({"play", "playPause", "next", "seek -5000000",
                           "setPosition /org/kvadrik/movie/m1 7", "openUri file:///m/b.swf",
                           "openUri http://example.org/b.swf", "setVolume 0.25", "raise", "quit"}));
    // Off the bus, the name is free again and nothing more arrives.
    bus.stop();
    // With the name given up the call finds no owner, so an error comes back and the count stays
    // at ten.
    EXPECT_NE(call(kName, kPlayer, "Play").type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(c.calls.size(), 10);
}

#include "mprisbus_test.moc"
