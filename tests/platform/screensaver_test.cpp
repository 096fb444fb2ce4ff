#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <memory>

// After Qt's headers: Xlib's macros would clash with them.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <xcb/xcb.h>

#include "platform/fakes/fake_reports.h"
#include "platform/linux/screensaver_dbus.h"
#include "platform/linux/screensaver_desktop.h"
#include "platform/linux/screensaver_x11.h"

namespace {

// The desktop's screen saver service, on a bus of the test's own, in a thread of its own
// (the player's calls block until they are answered).
class FakeSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
  public:
    QStringList calls;
  public slots:
    Q_SCRIPTABLE uint Inhibit(const QString& app, const QString& reason) {
        calls << "Inhibit " + app + " / " + reason;
        return 42;
    }
    Q_SCRIPTABLE void UnInhibit(uint cookie) {
        calls << QStringLiteral("UnInhibit %1").arg(cookie);
    }
};

TEST(DBusScreenSaver, HoldsTheSaverOffFromInhibitToReleaseAndNeverTouchesItOtherwise) {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) GTEST_SKIP() << "no dbus-daemon";
    QProcess bus;
    bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    // The player's own connection is the session bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());

    QThread thread;
    auto* fake = new FakeSaver;
    fake->moveToThread(&thread);
    thread.start();
    bool served = false;
    QMetaObject::invokeMethod(
        fake,
        [&] {
            QDBusConnection c = QDBusConnection::connectToBus(address, "fake-saver");
            served = c.registerObject("/org/freedesktop/ScreenSaver", fake,
                                      QDBusConnection::ExportScriptableSlots) &&
                     c.registerService("org.freedesktop.ScreenSaver");
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(served);

    {
        platform::DBusScreenSaver saver;
        saver.inhibit();
        EXPECT_TRUE(saver.inhibited());
        saver.inhibit();  // taken once
        saver.release();
        EXPECT_FALSE(saver.inhibited());
        saver.release();
        saver.inhibit();
    }  // the destructor gives back what is still held
    QStringList calls;
    QMetaObject::invokeMethod(
        fake, [&] { calls = fake->calls; }, Qt::BlockingQueuedConnection);
    EXPECT_EQ(calls, (QStringList{"Inhibit kvadrik / playing movies", "UnInhibit 42",
                                  "Inhibit kvadrik / playing movies", "UnInhibit 42"}));
    QMetaObject::invokeMethod(
        fake,
        [&] {
            QDBusConnection::disconnectFromBus("fake-saver");
            delete fake;
        },
        Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    bus.kill();
    bus.waitForFinished();
}

// An X server of the test's own, and a second client that watches its screen saver.
class OwnXServer {
  public:
    OwnXServer() {
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                               QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                               QStringLiteral("-screen"), QStringLiteral("0"),
                                               QStringLiteral("320x240x24")});
        if (!server_.waitForStarted(10000)) return;
        while (!server_.canReadLine() && server_.waitForReadyRead(10000)) {
        }
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty()) return;
        name_ = ":" + number;
        watcher_ = XOpenDisplay(name_.constData());
    }
    ~OwnXServer() {
        if (watcher_) XCloseDisplay(watcher_);
        server_.kill();
        server_.waitForFinished();
    }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    bool up() const { return watcher_ != nullptr; }
    const QByteArray& name() const { return name_; }
    // The saver starts after one idle second (the server counts idle time from its own
    // clock; nobody types on it).
    void saverAfterOneSecond() {
        XSetScreenSaver(watcher_, 1, 0, DontPreferBlanking, AllowExposures);
        XForceScreenSaver(watcher_, ScreenSaverReset);
        XSync(watcher_, False);
    }
    // Asks the server until `done` holds for its state and idle milliseconds; false after
    // 30 s of asking.
    template <class Done>
    bool waitFor(Done done) {
        XScreenSaverInfo* info = XScreenSaverAllocInfo();
        bool met = false;
        for (int i = 0; i < 3000 && !met; ++i) {
            XScreenSaverQueryInfo(watcher_, DefaultRootWindow(watcher_), info);
            met = done(info->state, info->idle);
            if (!met) QThread::msleep(10);  // the server's clock runs; nothing else to wait on
        }
        XFree(info);
        return met;
    }

  private:
    QProcess server_;
    QByteArray name_;
    Display* watcher_ = nullptr;
};

TEST(DesktopScreenSaver, WithoutADBusServiceTheX11SaverIsSuspendedFromInhibitToRelease) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "no Xvfb";
    OwnXServer x;
    ASSERT_TRUE(x.up());
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", x.name());
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kvadrik-test-bus");
    x.saverAfterOneSecond();

    platform::FakeReports reports;
    {
        platform::DesktopScreenSaver saver(reports);
        saver.inhibit();
        EXPECT_TRUE(saver.inhibited());
        EXPECT_TRUE(reports.lines.isEmpty()) << reports.text();
        // Three idle seconds with a one-second timeout: the saver stays off.
        EXPECT_TRUE(x.waitFor([](int, unsigned long idle) { return idle >= 3000; }));
        EXPECT_TRUE(x.waitFor([](int state, unsigned long) { return state == ScreenSaverOff; }));
        saver.release();
        EXPECT_FALSE(saver.inhibited());
        EXPECT_TRUE(x.waitFor([](int state, unsigned long) { return state == ScreenSaverOn; }));

        x.saverAfterOneSecond();
        saver.inhibit();
    }  // the destructor gives back what is still held
    EXPECT_TRUE(x.waitFor([](int state, unsigned long) { return state == ScreenSaverOn; }));
    qputenv("DISPLAY", display);
}

// The player's way on X11: the suspension goes over the connection it is given (Qt's), which
// it never closes.
TEST(X11ScreenSaver, SuspendsOnTheConnectionItIsGivenAndLeavesThatConnectionOpen) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "no Xvfb";
    OwnXServer x;
    ASSERT_TRUE(x.up());
    xcb_connection_t* shared = xcb_connect(x.name().constData(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(shared), 0);
    x.saverAfterOneSecond();
    {
        platform::X11ScreenSaver saver(shared);
        saver.inhibit();
        ASSERT_TRUE(saver.inhibited()) << saver.failure().toStdString();
        EXPECT_TRUE(x.waitFor([](int, unsigned long idle) { return idle >= 3000; }));
        EXPECT_TRUE(x.waitFor([](int state, unsigned long) { return state == ScreenSaverOff; }));
        saver.release();
        EXPECT_TRUE(x.waitFor([](int state, unsigned long) { return state == ScreenSaverOn; }));
        x.saverAfterOneSecond();
        saver.inhibit();
    }  // the destructor gives back what is still held, on the same connection
    EXPECT_TRUE(x.waitFor([](int state, unsigned long) { return state == ScreenSaverOn; }));
    // Still the caller's: a round trip is answered.
    free(xcb_get_input_focus_reply(shared, xcb_get_input_focus(shared), nullptr));
    EXPECT_EQ(xcb_connection_has_error(shared), 0);
    xcb_disconnect(shared);
}

TEST(DesktopScreenSaver, WithNeitherWayOneLineSaysWhyAndNothingIsHeld) {
    const QByteArray display = qgetenv("DISPLAY");
    qputenv("DISPLAY", ":65000");  // no such server
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kvadrik-test-bus");
    platform::FakeReports reports;
    platform::DesktopScreenSaver saver(reports);
    saver.inhibit();
    EXPECT_FALSE(saver.inhibited());
    ASSERT_EQ(reports.lines.size(), 1);
    EXPECT_TRUE(reports.lines[0].startsWith(QStringLiteral("screen saver: not held off: ")))
        << reports.text();
    EXPECT_TRUE(reports.lines[0].contains(QStringLiteral("no X11 display"))) << reports.text();
    saver.release();
    qputenv("DISPLAY", display);
}

}  // namespace

#include "screensaver_test.moc"
