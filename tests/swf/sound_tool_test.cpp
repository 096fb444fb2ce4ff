#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

#include "tests/swf/sound_fixture.h"
#include "tests/swfwriter/videowriter.h"

namespace {

using swftest::Bytes;

std::pair<int, std::string> runTool(const QStringList& args) {
    QProcess p;
    p.start(KVADRIK_SWF_TOOL, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            (p.readAllStandardOutput() + p.readAllStandardError()).toStdString()};
}

// Sound 1 (0.5 s of 440 Hz, 22 kHz mono PCM, exported as "beep") started at frame 3, and a
// root stream.
Bytes soundMovie() {
    auto w = soundtest::movie();
    auto s = swftest::sine(440, 16000, 22050, 0.5);
    swftest::defineSound(w, 1, {3, 2, true, false}, static_cast<uint32_t>(s.size()),
                         swftest::pcm16(s));
    swftest::BitWriter exports;
    exports.u16(1);
    exports.u16(1);
    exports.string("beep");
    w.tag(56, exports.data());
    swftest::BitWriter buttonSound;  // button 9 plays sound 1 as the pointer comes over it
    for (uint16_t v : {9, 0, 1}) buttonSound.u16(v);
    buttonSound.u8(0);  // its sound info: no flags
    for (uint16_t v : {0, 0}) buttonSound.u16(v);
    w.tag(17, buttonSound.data());
    swftest::soundStreamHead(w, {3, 1, true, false}, 1102);
    swftest::defineVideoStream(w, 2, 5, 64, 48, 2);
    for (int f = 0; f < 10; ++f) {
        if (f == 3) swftest::startSound(w, 1);
        swftest::soundStreamBlock(w, swftest::pcm16(std::vector<int16_t>(1102, 0)));
        w.showFrame();
    }
    w.end();
    return w.finish();
}

TEST(SoundTool, AudioWritesTheMixAsWavAndInfoListsTheSounds) {
    QTemporaryDir dir;
    const QString movie = dir.filePath("s.swf"), wav = dir.filePath("s.wav");
    swftest::writeFile(movie.toStdString(), soundMovie());
    auto [code, out] = runTool({"audio", movie, "-o", wav, "--seconds", "1.5"});
    ASSERT_EQ(code, 0) << out;
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    ASSERT_EQ(b.size(), 44 + 66150 * 4) << "1.5 s of 44.1 kHz 16-bit stereo";
    EXPECT_EQ(b.left(4), "RIFF");
    EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
    std::vector<int16_t> samples(static_cast<size_t>(b.size() - 44) / 2);
    std::memcpy(samples.data(), b.constData() + 44, samples.size() * 2);
    size_t first = 0;
    while (first < samples.size() && std::abs(samples[first]) < 4000) ++first;
    EXPECT_NEAR(double(first / 2) / 44100, 0.3, 0.005) << "heard from frame 3";

    std::tie(code, out) = runTool({"info", movie});
    ASSERT_EQ(code, 0) << out;
    EXPECT_NE(out.find("sound 1: PCM-LE 22050 Hz 16-bit mono, 11025 samples, 0.50 s, exported as "
                       "\"beep\"\n"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("stream root: PCM-LE 11025 Hz 16-bit mono, 10 blocks, 1.00 s"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("video 2: Sorenson H.263 64x48, 0 of 5 frames"), std::string::npos) << out;
    EXPECT_NE(out.find("ignored: DefineButtonSound 1\n"), std::string::npos)
        << "without pointer input a button's sounds never play, which is no gap" << out;
}

TEST(SoundTool, AudioRefusesBadArguments) {
    EXPECT_EQ(runTool({"audio", "x.swf"}).first, 2) << "no -o";
    EXPECT_EQ(runTool({"audio", "x.swf", "-o", "y.wav", "--seconds", "-1"}).first, 2);
    EXPECT_EQ(runTool({"audio", "/nonexistent.swf", "-o", "/tmp/never.wav"}).first, 1);
}

}  // namespace
