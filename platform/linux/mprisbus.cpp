/*
 * Puts the player on the D-Bus session bus as an MPRIS media player, so that a desktop's media
 * controls can steer it and read its state. start() leads through join(), attach() and takeName()
 * to named(), and the steps that wait for the bus run on threads that hand their results back as
 * queued calls. Calls from the bus enter at handleMessage(), are sorted by interface in handle(),
 * and then reach the Commands given to start() or read the state last given to publish(). Signals
 * go out only while service_ holds a name, and generation_ marks results that belong to an earlier
 * start().
 */
#include "platform/linux/mprisbus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QThread>
#include <utility>

namespace platform {

namespace {

// MPRIS clients find players by the prefix org.mpris.MediaPlayer2 followed by a dot, so a changed
// name must keep it.
const QString kName = QStringLiteral("org.mpris.MediaPlayer2.kvadrik");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRoot = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProps = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectable = QStringLiteral("org.freedesktop.DBus.Introspectable");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kUnknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");

// The interfaces as the bus describes them to a caller that asks.
const char* const kIntrospection = R"(<interface name="org.mpris.MediaPlayer2">
  <method name="Raise"/>
  <method name="Quit"/>
  <property name="CanQuit" type="b" access="read"/>
  <property name="CanRaise" type="b" access="read"/>
  <property name="HasTrackList" type="b" access="read"/>
  <property name="Identity" type="s" access="read"/>
  <property name="DesktopEntry" type="s" access="read"/>
  <property name="SupportedUriSchemes" type="as" access="read"/>
  <property name="SupportedMimeTypes" type="as" access="read"/>
</interface>
<interface name="org.mpris.MediaPlayer2.Player">
  <method name="Next"/>
  <method name="Previous"/>
  <method name="Pause"/>
  <method name="PlayPause"/>
  <method name="Stop"/>
  <method name="Play"/>
  <method name="Seek"><arg name="Offset" type="x" direction="in"/></method>
  <method name="SetPosition">
    <arg name="TrackId" type="o" direction="in"/>
    <arg name="Position" type="x" direction="in"/>
  </method>
  <method name="OpenUri"><arg name="Uri" type="s" direction="in"/></method>
  <signal name="Seeked"><arg name="Position" type="x"/></signal>
  <property name="PlaybackStatus" type="s" access="read"/>
  <property name="Rate" type="d" access="readwrite"/>
  <property name="Metadata" type="a{sv}" access="read"/>
  <property name="Volume" type="d" access="readwrite"/>
  <property name="Position" type="x" access="read"/>
  <property name="MinimumRate" type="d" access="read"/>
  <property name="MaximumRate" type="d" access="read"/>
  <property name="CanGoNext" type="b" access="read"/>
  <property name="CanGoPrevious" type="b" access="read"/>
  <property name="CanPlay" type="b" access="read"/>
  <property name="CanPause" type="b" access="read"/>
  <property name="CanSeek" type="b" access="read"/>
  <property name="CanControl" type="b" access="read"/>
</interface>
)";

// MPRIS knows just these three words, so a status other than Playing or Paused is told as Stopped.
QString statusText(MediaState::Status s) {
    switch (s) {
        case MediaState::Status::Playing:
            return QStringLiteral("Playing");
        case MediaState::Status::Paused:
            return QStringLiteral("Paused");
        default:
            return QStringLiteral("Stopped");
    }
}

// An empty url stands for no movie: the map then holds only the track id, set to the path MPRIS
// reserves for "no track". The id is wrapped as an object path because a plain string would go out
// with the wrong D-Bus type.
QVariantMap metadata(const MediaState& s) {
    QVariantMap m;
    if (s.url.isEmpty()) {
        m.insert(QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(
                     QDBusObjectPath(QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack"))));
        return m;
    }
    m.insert(QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(s.trackId)));
    m.insert(QStringLiteral("xesam:title"), s.title);
    m.insert(QStringLiteral("xesam:url"), s.url);
    // A length of zero or less is left out, so clients take it as unknown and not as a movie of no
    // length. The unit is microseconds: 2.5 seconds is sent as 2500000.
    if (s.lengthUs > 0)
        m.insert(QStringLiteral("mpris:length"), QVariant::fromValue(qlonglong{s.lengthUs}));
    return m;
}

}  // namespace

// With session_ true, start() makes the connection itself on a thread. The other constructor is
// handed a connection, and start() then does all its work before it returns.
MprisBus::MprisBus() : session_(true) {}

MprisBus::MprisBus(const QDBusConnection& bus) : bus_(bus), session_(false) {}

// Both threads use this object, and destroying a std::thread that was not joined ends the program,
// so both are joined here. finishNaming() comes last, to return a name the bus granted after
// stop().
MprisBus::~MprisBus() {
    stop();
    if (connecting_.joinable()) connecting_.join();
    finishNaming();
}

// The session bus may first have to be started, which can take a good part of a second:
// the connection is made on a thread of its own, and the player joins the bus on the UI
// thread once it is there.
void MprisBus::start(Commands& commands, std::function<void(const QString&)> failed) {
    // A start() while already started changes nothing: the commands and callback passed with it
    // are ignored.
    if (started_) return;
    started_ = true;
    // Queued results carry the number of the start() they belong to. After start, stop, start, a
    // connection made for the first carries a number one lower than generation_ and is dropped.
    ++generation_;
    commands_ = &commands;
    failed_ = std::move(failed);
    if (connecting_.joinable()) connecting_.join();  // stopped and started again
    // Must come before a new naming thread is made, since assigning to a thread still joinable
    // ends the program. It also returns the name won by the earlier run.
    finishNaming();
    if (!session_) {
        // join() assigns to bus_, so it gets a copy and not a reference into bus_ itself.
        const QDBusConnection bus = *bus_;
        join(bus);
        return;
    }
    // A connection made for an earlier start() is not joined again.
    connecting_ = std::thread([this, generation = generation_] {
        const QDBusConnection bus = QDBusConnection::sessionBus();
        QMetaObject::invokeMethod(
            this,
            [this, bus, generation] {
                // Compared inside the queued call, on this object's thread, and not on the
                // connecting thread.
                if (generation == generation_) join(bus);
            },
            Qt::QueuedConnection);
    });
}

void MprisBus::join(const QDBusConnection& bus) {
    // The thread has queued this call as its last act, so the wait is short. With a connection
    // handed in there is no thread to join.
    if (connecting_.joinable()) connecting_.join();
    if (!started_) return;  // stopped while connecting
    bus_ = bus;
    // The object is registered before the name is asked for, so a client that sees the name appear
    // finds an object that answers.
    if (QString why = attach(); !why.isEmpty()) {
        refused(why);
        return;
    }
    if (!session_) {
        // No thread here: the name is settled, or the failure callback run, before start()
        // returns.
        named(takeName(*bus_));
        return;
    }
    // Asking for a name waits for the bus's answer, which the first paint need not: the name
    // is asked on a thread of its own and taken here once the bus has answered.
    naming_ = std::thread([this, bus, generation = generation_] {
        // Written without a lock because the other side reads taken_ only after joining naming_.
        taken_ = takeName(bus);
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                // In that case start() has already joined the old thread and returned its name.
                // naming_ and taken_ may now belong to the newer run, and joining here would hold
                // up the UI for its answer.
                if (generation != generation_) return;  // stopped and started again meanwhile
                if (naming_.joinable()) naming_.join();
                named(std::exchange(taken_, {}));
            },
            Qt::QueuedConnection);
    });
}

// Gives an empty string on success, otherwise the reason that refused() passes on.
QString MprisBus::attach() {
    if (!bus_->isConnected()) {
        const QString why = bus_->lastError().message();
        return QStringLiteral("no session bus") + (why.isEmpty() ? QString() : ": " + why);
    }
    // A virtual object receives the calls to its path in handleMessage(), with no slots or
    // properties declared to Qt. SingleNode limits it to this one path, without the paths below
    // it.
    if (!bus_->registerVirtualObject(kPath, this, QDBusConnection::SingleNode))
        return QStringLiteral("the bus refused the player's object: ") +
               bus_->lastError().message();
    registered_ = true;
    return {};
}

// A second player takes a name of its own, as desktops expect of several instances.
MprisBus::Naming MprisBus::takeName(QDBusConnection bus) {
    // Uses only the connection passed in and not bus_, since it may run on the naming thread. By
    // default registerService() neither queues for a name in use nor takes it over, so a second
    // player moves on to the next attempt.
    if (bus.registerService(kName)) return {kName, {}};
    // Process 4711 would ask for org.mpris.MediaPlayer2.kvadrik.instance4711.
    const QString instance =
        kName + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
    if (bus.registerService(instance)) return {instance, {}};
    return {{},
            QStringLiteral("the bus refused the name ") + kName + ": " + bus.lastError().message()};
}

void MprisBus::named(const Naming& n) {
    if (!started_) {  // stopped while the bus answered: the name goes again
        if (!n.name.isEmpty()) bus_->unregisterService(n.name);
        return;
    }
    // Without a name the object is withdrawn too. Clearing registered_ keeps a later stop() from
    // unregistering it again and lets a new start() begin afresh.
    if (n.name.isEmpty()) {
        bus_->unregisterObject(kPath);
        registered_ = false;
        refused(n.why);
        return;
    }
    // From here on publish() and seeked() send their signals. A state published earlier was kept
    // without a signal and is there for clients that ask.
    service_ = n.name;
}

void MprisBus::refused(const QString& why) {
    // The stopped state is restored before the callback runs, so a later start() tries again.
    started_ = false;
    commands_ = nullptr;
    if (failed_) failed_(why);
}

// The name asked for before the player stopped, if the bus gave it, is given back.
void MprisBus::finishNaming() {
    // The queued call for the same name cannot handle it a second time: start() has raised
    // generation_ before coming here, and in the destructor the object goes away with its queued
    // calls.
    if (!naming_.joinable()) return;
    naming_.join();
    const Naming n = std::exchange(taken_, {});
    if (!n.name.isEmpty()) bus_->unregisterService(n.name);
}

// A connection still being made is not waited for (a session bus that hangs never
// answers): join() then finds the player stopped, and only the destructor waits.
void MprisBus::stop() {
    started_ = false;
    // Player and root calls that were queued before the stop still get an answer, but reach no
    // command.
    commands_ = nullptr;
    if (registered_) bus_->unregisterObject(kPath);
    registered_ = false;
    // Empty also while a name is still being asked for; named() then finds started_ false and
    // returns it.
    if (service_.isEmpty()) return;
    bus_->unregisterService(service_);
    service_.clear();
}

void MprisBus::publish(const MediaState& state, const QStringList& changed) {
    // Kept even when nothing is sent, because property() answers from this copy.
    state_ = state;
    if (service_.isEmpty() || changed.isEmpty()) return;
    QVariantMap values;
    for (const QString& name : changed) {
        const QVariant v = property(kPlayer, name);
        // A name that is no player property gives an invalid value and is skipped: of "Volume" and
        // "Foo" only Volume is sent.
        if (v.isValid()) values.insert(name, v);
    }
    if (values.isEmpty()) return;
    QDBusMessage signal =
        QDBusMessage::createSignal(kPath, kProps, QStringLiteral("PropertiesChanged"));
    // The signal's three arguments are the interface, the new values and the names of properties
    // changed without a value. The last list stays empty because the values are sent along.
    signal << kPlayer << values << QStringList();
    bus_->send(signal);
}

// Tells clients that count the position on by themselves that it has jumped. state_ is not
// touched, so a client reading Position gets the value of the last publish().
void MprisBus::seeked(int64_t positionUs) {
    if (service_.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kPlayer, QStringLiteral("Seeked"));
    signal << qlonglong{positionUs};
    bus_->send(signal);
}

// Only the interfaces, without the enclosing node; introspection() adds that and the standard
// interfaces.
QString MprisBus::introspect(const QString&) const {
    return QString::fromLatin1(kIntrospection);
}

// The whole description of the object, as asked for by a caller: the bus hands every call
// of the object's path to the object, this one too.
QString MprisBus::introspection() const {
    return QStringLiteral(
               "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
               "\"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n<node>\n"
               "<interface name=\"org.freedesktop.DBus.Introspectable\">\n"
               "  <method name=\"Introspect\"><arg name=\"xml\" type=\"s\" "
               "direction=\"out\"/></method>\n"
               "</interface>\n"
               "<interface name=\"org.freedesktop.DBus.Properties\">\n"
               "  <method name=\"Get\"><arg name=\"interface\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"name\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"value\" type=\"v\" direction=\"out\"/></method>\n"
               "  <method name=\"GetAll\"><arg name=\"interface\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"values\" type=\"a{sv}\" direction=\"out\"/></method>\n"
               "  <method name=\"Set\"><arg name=\"interface\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"name\" type=\"s\" direction=\"in\"/>"
               "<arg name=\"value\" type=\"v\" direction=\"in\"/></method>\n"
               "  <signal name=\"PropertiesChanged\"><arg name=\"interface\" type=\"s\"/>"
               "<arg name=\"changed\" type=\"a{sv}\"/><arg name=\"invalidated\" type=\"as\"/>"
               "</signal>\n"
               "</interface>\n") +
           introspect(kPath) + QStringLiteral("</node>\n");
}

// The bus may deliver on a thread of its own; the player is only ever touched on the UI
// thread, so the call is answered there.
bool MprisBus::handleMessage(const QDBusMessage& message, const QDBusConnection&) {
    // Both ways return true, which tells Qt the call is taken; the answer, even to an unknown
    // method, is then left to handle().
    if (QThread::currentThread() == thread()) {
        handle(message);
        return true;
    }
    // Set before the call is queued, so that Qt does not answer by itself when this function
    // returns.
    message.setDelayedReply(true);
    QMetaObject::invokeMethod(
        this, [this, message] { handle(message); }, Qt::QueuedConnection);
    return true;
}

void MprisBus::handle(const QDBusMessage& message) {
    // D-Bus lets a caller leave the interface out. Raise and Quit then go to handleRoot() and
    // other names to handlePlayer(), so a bare "Play" works.
    const QString iface = message.interface();
    bool done = false;
    if (iface == kIntrospectable && message.member() == "Introspect") {
        reply(message, {introspection()});
        done = true;
    } else if (iface == kProps)
        done = handleProperties(message);
    else if (iface == kRoot ||
             (iface.isEmpty() && (message.member() == "Raise" || message.member() == "Quit")))
        done = handleRoot(message);
    else if (iface == kPlayer || iface.isEmpty())
        done = handlePlayer(message);
    // A handler returns false only when it has sent nothing, so a call is not answered twice.
    if (!done)
        fail(message, kUnknownMethod,
             QStringLiteral("no method %1 of %2").arg(message.member(), iface));
}

bool MprisBus::handleProperties(const QDBusMessage& message) {
    const QVariantList args = message.arguments();
    const QString member = message.member();
    if (member == "GetAll" && args.size() == 1) {
        // An interface not known here gets an empty map and not an error.
        const QString iface = args[0].toString();
        reply(message, {iface == kRoot || iface == kPlayer ? properties(iface) : QVariantMap()});
        return true;
    }
    // Get and Set both need an interface and a name; this also guards the reading of args[1]
    // below.
    if (args.size() < 2) return false;
    const QString iface = args[0].toString(), name = args[1].toString();
    if (member == "Get" && args.size() == 2) {
        // An invalid value means there is no such property. A valid one is wrapped in
        // QDBusVariant, because Get must answer with the type v whatever the value's own type.
        const QVariant v = property(iface, name);
        if (!v.isValid())
            fail(message, kUnknownProperty,
                 QStringLiteral("no property %1 of %2").arg(name, iface));
        else
            reply(message, {QVariant::fromValue(QDBusVariant(v))});
        return true;
    }
    if (member == "Set" && args.size() == 3) {
        // An argument that is not a variant gives an empty value here, which then fails the number
        // check for Volume.
        const QVariant v = args[2].value<QDBusVariant>().variant();
        if (iface == kPlayer && name == "Volume" && commands_) {
            bool ok = false;
            const double volume = v.toDouble(&ok);
            if (!ok) {
                fail(message, kInvalidArgs, QStringLiteral("Volume is a number"));
                return true;
            }
            // Handed on as received, with no range check: 1.5 or -1 reaches setVolume() unchanged.
            // Clients see the new volume once publish() brings it.
            commands_->setVolume(volume);
        } else if (!(iface == kPlayer && name == "Rate")) {  // the rate stays 1
            fail(message, kInvalidArgs, QStringLiteral("%1 cannot be set").arg(name));
            return true;
        }
        // A Set of Rate arrives here too and is acknowledged without effect; property() gives 1.0
        // for the rate and for both its limits.
        reply(message);
        return true;
    }
    return false;
}

bool MprisBus::handleRoot(const QDBusMessage& message) {
    const QString member = message.member();
    // Checked before the reply, so that handle() can still answer an unknown name with an error.
    if (member != "Raise" && member != "Quit") return false;
    // Answered first: a quit ends the program before it could.
    reply(message);
    if (!commands_) return true;
    if (member == "Raise")
        commands_->raise();
    else
        commands_->quit();
    return true;
}

bool MprisBus::handlePlayer(const QDBusMessage& message) {
    const QString m = message.member();
    const QVariantList args = message.arguments();
    if (!commands_) {
        reply(message);
        return true;
    }
    // The number of arguments is part of the match: Next with an argument falls through to the end
    // and is refused as unknown. SetPosition passes the track id on without comparing it to the
    // current one.
    if (m == "Next" && args.isEmpty())
        commands_->next();
    else if (m == "Previous" && args.isEmpty())
        commands_->previous();
    else if (m == "Pause" && args.isEmpty())
        commands_->pause();
    else if (m == "PlayPause" && args.isEmpty())
        commands_->playPause();
    else if (m == "Stop" && args.isEmpty())
        commands_->stop();
    else if (m == "Play" && args.isEmpty())
        commands_->play();
    else if (m == "Seek" && args.size() == 1)
        commands_->seek(args[0].toLongLong());
    else if (m == "SetPosition" && args.size() == 2)
        commands_->setPosition(args[0].value<QDBusObjectPath>().path(), args[1].toLongLong());
    else if (m == "OpenUri" && args.size() == 1) {
        // An empty result means the address was accepted; any other text becomes the error the
        // caller sees.
        const QString why = commands_->openUri(args[0].toString());
        if (!why.isEmpty()) {
            fail(message, kInvalidArgs, why);
            return true;
        }
    } else
        return false;
    // Sent after the command has run, unlike in handleRoot().
    reply(message);
    return true;
}

// The one source of values for Get, GetAll and PropertiesChanged. An invalid QVariant means "no
// such property", and callers rely on that.
QVariant MprisBus::property(const QString& iface, const QString& name) const {
    if (iface == kRoot) {
        if (name == "CanQuit" || name == "CanRaise") return true;
        if (name == "HasTrackList") return false;
        if (name == "Identity") return QStringLiteral("Kvadrik");
        if (name == "DesktopEntry") return QStringLiteral("kvadrik");
        if (name == "SupportedUriSchemes") return QStringList{QStringLiteral("file")};
        if (name == "SupportedMimeTypes")
            return QStringList{QStringLiteral("application/x-shockwave-flash"),
                               QStringLiteral("application/vnd.adobe.flash.movie")};
        return {};
    }
    if (iface != kPlayer) return {};
    const MediaState& s = state_;
    if (name == "PlaybackStatus") return statusText(s.status);
    if (name == "Rate" || name == "MinimumRate" || name == "MaximumRate") return 1.0;
    if (name == "Metadata") return metadata(s);
    if (name == "Volume") return s.volume;
    // qlonglong is the type Qt sends as the D-Bus type x that the description declares.
    if (name == "Position") return QVariant::fromValue(qlonglong{s.positionUs});
    if (name == "CanGoNext") return s.canGoNext;
    if (name == "CanGoPrevious") return s.canGoPrevious;
    if (name == "CanPlay") return s.canPlay;
    if (name == "CanPause") return s.canPause;
    if (name == "CanSeek") return s.canSeek;
    if (name == "CanControl") return true;
    return {};
}

QVariantMap MprisBus::properties(const QString& iface) const {
    // A new property has to be added here, in property() and in kIntrospection. A name listed here
    // that property() does not know would put an invalid value into the map.
    static const QStringList root = {"CanQuit",           "CanRaise",     "HasTrackList",
                                     "Identity",          "DesktopEntry", "SupportedUriSchemes",
                                     "SupportedMimeTypes"};
    static const QStringList player = {"PlaybackStatus", "Rate",        "Metadata",    "Volume",
                                       "Position",       "MinimumRate", "MaximumRate", "CanGoNext",
                                       "CanGoPrevious",  "CanPlay",     "CanPause",    "CanSeek",
                                       "CanControl"};
    QVariantMap all;
    for (const QString& name : iface == kRoot ? root : player)
        all.insert(name, property(iface, name));
    return all;
}

void MprisBus::reply(const QDBusMessage& message, const QVariantList& args) {
    // Callers may mark a call as wanting no answer, and then none is sent. bus_ is set by the time
    // calls arrive, since join() fills it before the object is registered.
    if (message.isReplyRequired()) bus_->send(message.createReply(args));
}

void MprisBus::fail(const QDBusMessage& message, const QString& error, const QString& text) {
    if (message.isReplyRequired()) bus_->send(message.createErrorReply(error, text));
}

}  // namespace platform
