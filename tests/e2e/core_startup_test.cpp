#include <QFile>
#include <QThread>
#include <csignal>

#include "e2e_fixture.h"

namespace {

// A two-frame movie, 100 x 75 pixels at 12 frames per second, with a background colour.
const unsigned char kIntro[] = {0x46, 0x57, 0x53, 0x06, 0x20, 0x00, 0x00, 0x00, 0x78, 0x00, 0x00,
                                0xfa, 0x00, 0x00, 0x02, 0xee, 0x00, 0x00, 0x0c, 0x02, 0x00, 0x43,
                                0x02, 0x20, 0x40, 0x80, 0x40, 0x00, 0x40, 0x00, 0x00, 0x00};

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Started with a movie and stopped with SIGTERM, the player writes its settings and a
// playlist holding that one movie.
TEST_F(E2eTest, MovieArgumentThenSigtermWritesSettingsAndPlaylist) {
    const QString movie = home() + QStringLiteral("/intro.swf");
    QFile f(movie);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(kIntro), sizeof kIntro);
    f.close();
    QFile::remove(folder() + QStringLiteral("/option.ini"));
    QFile::remove(folder() + QStringLiteral("/pl.plw"));

    startPlayer({movie});
    ASSERT_FALSE(waitForWindow(QStringLiteral("^Kvadrik4$")).isEmpty())
        << playerErrors().toStdString();
    QThread::msleep(1500);  // a few monitor ticks and the rate probe
    ASSERT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();

    const QByteArray ini = readFile(folder() + QStringLiteral("/option.ini"));
    EXPECT_TRUE(ini.endsWith("\r\n"));
    EXPECT_EQ(ini.count("\r\n"), 41);
    EXPECT_EQ(ini.count('\n'), 41);
    EXPECT_TRUE(ini.contains("\"" + folder().toUtf8() + "/skins/default.s2p\"\r\n"))
        << ini.constData();
    const QByteArray expected = "0\r\n\"" + movie.toUtf8() + "\"\r\n\"1. intro.swf\"\r\n";
    EXPECT_EQ(readFile(folder() + QStringLiteral("/pl.plw")), expected);
}

// SIGHUP (the terminal or session gone) and a lost display connection skip no saving: both
// files are written as at any exit.
TEST_F(E2eTest, HangupAndALostDisplayWriteSettingsAndPlaylist) {
    const QString movie = home() + QStringLiteral("/intro.swf");
    QFile f(movie);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(kIntro), sizeof kIntro);
    f.close();
    for (const bool hangup : {true, false}) {
        QFile::remove(folder() + QStringLiteral("/option.ini"));
        QFile::remove(folder() + QStringLiteral("/pl.plw"));
        startPlayer({movie});
        ASSERT_FALSE(waitForWindow(QStringLiteral("^Kvadrik4$")).isEmpty())
            << playerErrors().toStdString();
        int code;
        if (hangup) {
            code = signalPlayer(SIGHUP);
            EXPECT_EQ(code, 0) << playerErrors().toStdString();
        } else {
            stopXServer();
            code = signalPlayer(0);
            EXPECT_NE(code, -1) << "the player crashed or hung: " << playerErrors().toStdString();
        }
        EXPECT_EQ(readFile(folder() + QStringLiteral("/option.ini")).count("\r\n"), 41)
            << (hangup ? "SIGHUP" : "lost display");
        const QByteArray expected = "0\r\n\"" + movie.toUtf8() + "\"\r\n\"1. intro.swf\"\r\n";
        EXPECT_EQ(readFile(folder() + QStringLiteral("/pl.plw")), expected)
            << (hangup ? "SIGHUP" : "lost display");
    }
}

}  // namespace
