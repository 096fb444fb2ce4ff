// The real player on a private session bus, driven by dbus-send as a desktop's media
// controls drive it.
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include "e2e_fixture.h"

namespace {

const QString kDest = QStringLiteral("--dest=org.mpris.MediaPlayer2.kvadrik");
const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayer = QStringLiteral("org.mpris.MediaPlayer2.Player");

class MprisTest : public E2eTest {
  protected:
    // dbus-send's printed reply, or its error text.
    QString send(const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral("dbus-send"),
                QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply"), kDest,
                            kPath} +
                    args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    }
    QString get(const QString& iface, const QString& name) {
        return send({QStringLiteral("org.freedesktop.DBus.Properties.Get"),
                     QStringLiteral("string:") + iface, QStringLiteral("string:") + name});
    }
    void call(const QString& method) { send({kPlayer + '.' + method}); }
    // Waits until the property's reply holds every text; the last reply.
    QString waitFor(const QString& name, const QStringList& texts, int timeoutMs = 10000) {
        QElapsedTimer t;
        t.start();
        QString r;
        for (;;) {
            r = get(kPlayer, name);
            bool all = true;
            for (const QString& s : texts) all = all && r.contains(s);
            if (all || t.elapsed() > timeoutMs) return r;
            QThread::msleep(100);
        }
    }
};

}  // namespace

TEST_F(MprisTest, DesktopControlsReadPlayPauseAndStepThroughThePlaylist) {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty())
        GTEST_SKIP() << "no dbus-daemon or dbus-send";
    const QString a = folder() + QStringLiteral("/demo/01-welcome.swf");
    const QString b = folder() + QStringLiteral("/demo/02-orbits.swf");
    if (!QFile::exists(a) || !QFile::exists(b)) GTEST_SKIP() << "no demo movies in the build";
    {
        QFile plw(folder() + QStringLiteral("/pl.plw"));
        ASSERT_TRUE(plw.open(QIODevice::WriteOnly));
        plw.write("1\r\n\"" + a.toLocal8Bit() + "\"\r\n\"1. 01-welcome.swf\"\r\n\"" +
                  b.toLocal8Bit() + "\"\r\n\"2. 02-orbits.swf\"\r\n");
    }
    startSessionBus();
    startPlayer();
    ASSERT_FALSE(waitForWindow(QStringLiteral("^Kvadrik$")).isEmpty())
        << playerErrors().toStdString();

    // The name is taken once start-up is over.
    QElapsedTimer t;
    t.start();
    QString identity;
    while (!identity.contains("\"Kvadrik\"") && t.elapsed() < 10000) {
        identity = get(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Identity"));
        if (!identity.contains("\"Kvadrik\"")) QThread::msleep(100);
    }
    ASSERT_TRUE(identity.contains("variant       string \"Kvadrik\""))
        << identity.toStdString() << playerErrors().toStdString();
    EXPECT_TRUE(get(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("DesktopEntry"))
                    .contains("\"kvadrik\""));
    // Entry 0 is current after start-up; nothing plays yet.
    EXPECT_TRUE(get(kPlayer, QStringLiteral("PlaybackStatus")).contains("\"Stopped\""));
    const QString all = send({QStringLiteral("org.freedesktop.DBus.Properties.GetAll"),
                              QStringLiteral("string:") + kPlayer});
    for (const char* name :
         {"PlaybackStatus", "Metadata", "Volume", "Position", "Rate", "CanGoNext", "CanGoPrevious",
          "CanPlay", "CanPause", "CanSeek", "CanControl"})
        EXPECT_TRUE(all.contains(QStringLiteral("\"%1\"").arg(QLatin1String(name)))) << name;

    // What a desktop widget listens to.
    QProcess monitor;
    monitor.setProcessEnvironment(environment());
    monitor.start(QStringLiteral("dbus-monitor"),
                  {QStringLiteral("--session"),
                   QStringLiteral("type='signal',interface='org.freedesktop.DBus.Properties',"
                                  "member='PropertiesChanged'")});
    ASSERT_TRUE(monitor.waitForStarted(5000));
    // The monitor is listening once it has shown its own name being taken.
    QByteArray heard;
    for (t.restart(); !heard.contains("NameAcquired") && t.elapsed() < 10000;) {
        monitor.waitForReadyRead(100);
        heard += monitor.readAllStandardOutput();
    }

    call(QStringLiteral("Play"));
    QString status = waitFor(QStringLiteral("PlaybackStatus"), {"\"Playing\""});
    EXPECT_TRUE(status.contains("\"Playing\"")) << status.toStdString();
    const QString url = QStringLiteral("file://") + a;
    QString meta = waitFor(QStringLiteral("Metadata"), {"1. 01-welcome.swf", url, "mpris:length"});
    EXPECT_TRUE(meta.contains("\"1. 01-welcome.swf\"")) << meta.toStdString();
    EXPECT_TRUE(meta.contains(url)) << meta.toStdString();
    EXPECT_TRUE(meta.contains("mpris:length")) << meta.toStdString();  // the rate measured
    // The change was told: status and metadata in one PropertiesChanged of the Player.
    for (t.restart(); !heard.contains("1. 01-welcome.swf") && t.elapsed() < 10000;) {
        monitor.waitForReadyRead(100);
        heard += monitor.readAllStandardOutput();
    }
    EXPECT_TRUE(heard.contains("string \"org.mpris.MediaPlayer2.Player\"")) << heard.toStdString();
    EXPECT_TRUE(heard.contains("string \"Playing\"")) << heard.toStdString();
    EXPECT_TRUE(heard.contains("1. 01-welcome.swf")) << heard.toStdString();
    monitor.kill();
    monitor.waitForFinished(3000);

    // The volume, set as a sound menu sets it, goes through the player's own volume.
    send({QStringLiteral("org.freedesktop.DBus.Properties.Set"),
          QStringLiteral("string:") + kPlayer, QStringLiteral("string:Volume"),
          QStringLiteral("variant:double:0.3")});
    const QString volume = waitFor(QStringLiteral("Volume"), {"double 0.3"});
    EXPECT_TRUE(volume.contains("double 0.3")) << volume.toStdString();

    call(QStringLiteral("Pause"));
    status = waitFor(QStringLiteral("PlaybackStatus"), {"\"Paused\""});
    EXPECT_TRUE(status.contains("\"Paused\"")) << status.toStdString();

    call(QStringLiteral("Next"));
    meta = waitFor(QStringLiteral("Metadata"), {"2. 02-orbits.swf"});
    EXPECT_TRUE(meta.contains("\"2. 02-orbits.swf\"")) << meta.toStdString();
    EXPECT_TRUE(meta.contains(QStringLiteral("file://") + b)) << meta.toStdString();
    status = waitFor(QStringLiteral("PlaybackStatus"), {"\"Playing\""});
    EXPECT_TRUE(status.contains("\"Playing\"")) << status.toStdString();
    EXPECT_FALSE(get(kPlayer, QStringLiteral("CanGoNext")).contains("true"));

    // Quit is the orderly shutdown: the playlist is written.
    QFile::remove(folder() + QStringLiteral("/pl.plw"));
    send({QStringLiteral("org.mpris.MediaPlayer2.Quit")});
    EXPECT_EQ(signalPlayer(0), 0) << playerErrors().toStdString();
    EXPECT_TRUE(QFile::exists(folder() + QStringLiteral("/pl.plw")));
}
