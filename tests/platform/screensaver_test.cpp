#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <memory>

#include "platform/linux/screensaver_dbus.h"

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

}  // namespace

#include "screensaver_test.moc"
