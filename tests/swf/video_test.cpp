#include <gtest/gtest.h>

#include "tests/swf/engine_fixture.h"
#include "tests/swfwriter/videowriter.h"

namespace {

using namespace enginetest;

constexpr int kW = 64, kH = 48, kFrames = 8;

// Picture k: a solid colour of its own, with a white square in its top-left quarter.
const QColor kColours[kFrames] = {Qt::red,     Qt::green, Qt::blue,          Qt::yellow,
                                  Qt::magenta, Qt::cyan,  QColor(128, 0, 0), QColor(0, 0, 128)};

std::vector<std::vector<uint32_t>> pictures() {
    std::vector<std::vector<uint32_t>> out;
    for (const QColor& c : kColours) {
        std::vector<uint32_t> px(kW * kH, c.rgb() & 0xffffff);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) px[size_t(y * kW + x)] = 0xffffff;
        out.push_back(px);
    }
    return out;
}

struct VideoCase {
    const char* name;
    const char* encoder;
    uint8_t codec;
    int gop;  // pictures from one key frame to the next
};

void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}

// A 10 fps movie that shows the stream at double size, frame k of the video at frame k.
Bytes videoMovie(const VideoCase& c) {
    auto packets = swftest::encodeVideo(c.encoder, kW, kH, pictures(), c.gop);
    EXPECT_EQ(packets.size(), size_t{kFrames}) << c.encoder;
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 2 * kW, 2 * kH), 10);
    swftest::defineVideoStream(w, 1, kFrames, kW, kH, c.codec, true);
    for (int k = 0; k < kFrames && k < int(packets.size()); ++k) {
        swftest::videoFrame(w, 1, static_cast<uint16_t>(k), packets[size_t(k)]);
        swftest::Place p = k == 0 ? swftest::Place::at(1, 1, swftest::scaleRotate(2, 2, 0, 0, 0))
                                  : swftest::Place{};
        if (k > 0) {
            p.depth = 1;
            p.move = true;
        }
        p.ratio = k;
        w.place2(p);
        w.showFrame();
    }
    w.end();
    return w.finish();
}

class VideoCodecs : public ::testing::TestWithParam<VideoCase> {};

// Each frame shows its own picture where the placement puts it; going back shows the earlier
// picture again (decoded afresh from a key frame).
TEST_P(VideoCodecs, ShowsTheFrameOfEachStepAndAfterASeek) {
    Playing p(videoMovie(GetParam()));
    EXPECT_TRUE(p.reports.lines->empty()) << p.reports.all();
    p.player.play();
    for (int k = 0; k < kFrames; ++k) {
        if (k > 0) p.frames(1);
        ASSERT_EQ(p.player.currentFrame(), k);
        QImage img = p.render(2 * kW, 2 * kH);
        EXPECT_PIXEL(img, 96, 72, kColours[k]) << "frame " << k;
        EXPECT_PIXEL(img, 12, 12, QColor(Qt::white)) << "frame " << k;
    }
    for (int k : {2, 5, 1}) {
        p.player.gotoFrame(k);
        QImage img = p.render(2 * kW, 2 * kH);
        EXPECT_PIXEL(img, 96, 72, kColours[k]) << "seek to " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, VideoCodecs,
                         // FFmpeg's own screen video 2 encoder writes inter frames its
                         // decoder does not take: key frames only there.
                         ::testing::Values(VideoCase{"SorensonH263", "flv", 2, 4},
                                           VideoCase{"ScreenVideo", "flashsv", 3, 4},
                                           VideoCase{"ScreenVideo2", "flashsv2", 6, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(Video, BadFramesAndUnknownCodecsAreReportedOnce) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 64, 48), 10);
    swftest::defineVideoStream(w, 1, 2, 64, 48, 2);
    swftest::defineVideoStream(w, 2, 1, 64, 48, 9);
    // Every codec gets frames that are not what they say, VP6 with and without alpha too.
    for (uint8_t codec : {3, 4, 5, 6}) swftest::defineVideoStream(w, codec * 10, 2, 64, 48, codec);
    swftest::videoFrame(w, 1, 0, Bytes(100, 0x5a));
    swftest::videoFrame(w, 1, 1, Bytes(100, 0xa5));
    for (uint16_t id : {30, 40, 50, 60}) {
        swftest::videoFrame(w, id, 0, Bytes(300, 0x5a));
        swftest::videoFrame(w, id, 1, Bytes{0, 0, 1});
    }
    swftest::videoFrame(w, 7, 0, Bytes(10, 0));
    w.place2(swftest::Place::at(1, 1));
    w.place2(swftest::Place::at(2, 2));
    for (uint16_t id : {30, 40, 50, 60}) w.place2(swftest::Place::at(id, id));
    w.showFrame();
    w.end();
    Playing p(w.finish());
    p.render(64, 48);
    p.player.play();
    p.frames(1);
    p.render(64, 48);
    EXPECT_TRUE(p.reports.has("unknown video codec 9")) << p.reports.all();
    EXPECT_TRUE(p.reports.has("video 7")) << p.reports.all();
    for (const std::string& l : *p.reports.lines) EXPECT_EQ(l.rfind("t.swf: ", 0), 0u) << l;
}

}  // namespace
