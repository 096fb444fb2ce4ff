#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "e2e_fixture.h"
#include "tests/swfwriter/actasm.h"
#include "tests/swfwriter/soundwriter.h"

namespace {

// A PulseAudio server of the test's own, on the test's runtime folder (which the player uses
// too), with a null sink whose monitor the test records. Stopped when the test ends.
class PulseServer {
  public:
    PulseServer(const QString& runtimeDir, const QString& home) {
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        env_.insert(QStringLiteral("HOME"), home);
        env_.remove(QStringLiteral("PULSE_SERVER"));
    }
    ~PulseServer() {
        if (started_) run(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")});
    }

    bool start() {
        started_ = run(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=yes"),
                        QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--load=module-native-protocol-unix"),
                        QStringLiteral("--load=module-null-sink sink_name=null"),
                        QStringLiteral("--load=module-always-sink")});
        // The daemon answers once it is up.
        for (int i = 0; started_ && i < 100; ++i) {
            if (run(QStringLiteral("pactl"), {QStringLiteral("info")})) return true;
            QThread::msleep(50);
        }
        return false;
    }

    // `seconds` of what the null sink plays, 44.1 kHz 16-bit stereo.
    std::vector<int16_t> record(double seconds) {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(QStringLiteral("parec"),
                {QStringLiteral("-d"), QStringLiteral("null.monitor"), QStringLiteral("--raw"),
                 QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                 QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=20")});
        QByteArray data;
        const qsizetype want = static_cast<qsizetype>(seconds * 44100) * 4;
        while (p.waitForReadyRead(5000) && data.size() < want) data += p.readAllStandardOutput();
        p.kill();
        p.waitForFinished(3000);
        std::vector<int16_t> out(static_cast<size_t>(std::min(data.size(), want)) / 2);
        std::memcpy(out.data(), data.constData(), out.size() * 2);
        return out;
    }

  private:
    bool run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(env_);
        p.start(program, args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

    QProcessEnvironment env_;
    bool started_ = false;
};

double rms(const std::vector<int16_t>& s) {
    double sum = 0;
    for (int16_t v : s) sum += double(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// From the median time between rising zero crossings of the left channel, so that a short
// dropout in the recording (the sound server under load) does not move it.
double frequency(const std::vector<int16_t>& s) {
    std::vector<long> gaps;
    long last = -1;
    for (size_t i = 2; i < s.size(); i += 2)
        if (s[i - 2] < 0 && s[i] >= 0) {
            const long at = static_cast<long>(i / 2);
            if (last >= 0) gaps.push_back(at - last);
            last = at;
        }
    if (gaps.empty()) return 0;
    std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
    return 44100.0 / double(gaps[gaps.size() / 2]);
}

// A movie whose first frame starts a 440 Hz sine looping for ever (once: no multiple copies
// when the movie loops).
void writeSineMovie(const QString& path) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 12);
    auto s = swftest::sine(440, 16000, 44100, 1.0);
    swftest::defineSound(w, 1, {3, 3, true, false}, static_cast<uint32_t>(s.size()),
                         swftest::pcm16(s));
    swftest::SoundInfoFields info;
    info.loops = 65535;
    info.noMultiple = true;
    swftest::startSound(w, 1, info);
    for (int f = 0; f < 12; ++f) w.showFrame();
    w.end();
    const auto bytes = w.finish();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// A movie whose script starts an exported 440 Hz sine looping for ever and pans it to the
// left speaker.
void writeScriptSineMovie(const QString& path) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 100), 12);
    auto s = swftest::sine(440, 16000, 44100, 1.0);
    swftest::defineSound(w, 1, {3, 3, true, false}, static_cast<uint32_t>(s.size()),
                         swftest::pcm16(s));
    swftest::BitWriter exports;
    exports.u16(1);
    exports.u16(1);
    exports.string("sine");
    w.tag(56, exports.data());
    auto call = [](const char* method, std::initializer_list<swftest::Asm> args) {
        return swftest::code().callMethod(swftest::code().get("s"), method, args).op(0x17);
    };
    w.doAction(swftest::code()
                   .set("s", swftest::code().newObject("Sound"))
                   .append(call("attachSound", {swftest::val("sine")}))
                   .append(call("start", {swftest::val(0), swftest::val(65535)}))
                   .append(call("setPan", {swftest::val(-100)}))
                   .op(0x07)  // once: the movie stays on its first frame
                   .bytes());
    w.showFrame();
    w.end();
    const auto bytes = w.finish();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// One channel of interleaved stereo.
std::vector<int16_t> channel(const std::vector<int16_t>& s, size_t which) {
    std::vector<int16_t> out;
    for (size_t i = which; i < s.size(); i += 2) out.push_back(s[i]);
    return out;
}

// The movie is heard through the desktop's sound server, and the volume (here the wheel,
// which moves the volume slider) sets how loud.
TEST_F(E2eTest, MovieSoundIsHeardAndFollowsTheVolume) {
    PulseServer pulse(runtimeDir(), home());
    ASSERT_TRUE(pulse.start()) << "pulseaudio did not start";
    const QString movie = home() + QStringLiteral("/sine.swf");
    writeSineMovie(movie);
    startPlayer({movie});
    ASSERT_FALSE(waitForWindow(QStringLiteral("^Kvadrik4$")).isEmpty())
        << playerErrors().toStdString();

    // A first start has volume 0 (no option.ini). The wheel moves the volume a notch at a
    // time; each stretch recorded shows where it has got to, so the test waits for the sound
    // it wants rather than counting on every notch arriving in time.
    moveMouse(screenSize().width() / 2, screenSize().height() / 2);
    // At full volume (level 55500 of 65535) the sine of peak 16000 has an RMS of about 9600.
    std::vector<int16_t> loud;
    for (int i = 0; i < 40 && rms(loud) < 8500; ++i) {
        click(4);
        click(4);
        loud = pulse.record(0.3);
    }
    ASSERT_GT(rms(loud), 8500) << playerErrors().toStdString();
    EXPECT_LT(rms(loud), 10500);
    EXPECT_NEAR(frequency(loud), 440, 10);  // whole samples between crossings: 100 or 101

    std::vector<int16_t> quiet = loud;
    for (int i = 0; i < 40 && rms(quiet) >= rms(loud) / 100; ++i) {
        click(5);
        click(5);
        quiet = pulse.record(0.3);
    }
    EXPECT_LT(rms(quiet), rms(loud) / 100) << "the wheel took the volume to nothing";
    // Back up notch by notch: the sound comes back quieter than at full volume.
    std::vector<int16_t> middle = quiet;
    for (int i = 0; i < 40 && rms(middle) <= rms(loud) / 10; ++i) {
        click(4);
        middle = pulse.record(0.3);
    }
    EXPECT_GT(rms(middle), rms(loud) / 10);
    EXPECT_LT(rms(middle), rms(loud) * 0.9);
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

// A sound a script starts and pans is heard as the script set it.
TEST_F(E2eTest, ScriptSoundIsHeardWhereTheScriptPutsIt) {
    PulseServer pulse(runtimeDir(), home());
    ASSERT_TRUE(pulse.start()) << "pulseaudio did not start";
    const QString movie = home() + QStringLiteral("/script.swf");
    writeScriptSineMovie(movie);
    startPlayer({movie});
    ASSERT_FALSE(waitForWindow(QStringLiteral("^Kvadrik4$")).isEmpty())
        << playerErrors().toStdString();
    moveMouse(screenSize().width() / 2, screenSize().height() / 2);
    std::vector<int16_t> heard;
    for (int i = 0; i < 40 && rms(channel(heard, 0)) < 8500; ++i) {
        click(4);
        click(4);
        heard = pulse.record(0.3);
    }
    const std::vector<int16_t> left = channel(heard, 0), right = channel(heard, 1);
    ASSERT_GT(rms(left), 8500) << playerErrors().toStdString();
    EXPECT_LT(rms(right), rms(left) / 100) << "panned to the left speaker";
    EXPECT_NEAR(frequency(heard), 440, 10);
    EXPECT_EQ(terminatePlayer(), 0) << playerErrors().toStdString();
}

}  // namespace
