#include "swf/container.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

#include "tests/swf/engine_fixture.h"

using namespace enginetest;
using swftest::Compression;

namespace {

Bytes threeFrames(Compression c) {
    swftest::SwfWriter w(10, swftest::pxRect(0, 0, 550, 400), 24.5);
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {0, 0, 255, 255});
    for (int i = 0; i < 3; ++i) {
        w.place2(swftest::Place::moveTo(1, swftest::translate(i * 20, 0)));
        w.showFrame();
    }
    w.end();
    return w.finish(c);
}

struct CompressionCase {
    Compression c;
    const char* signature;
};

class ContainerTest : public ::testing::TestWithParam<CompressionCase> {};

TEST_P(ContainerTest, HeaderAndFramesSurviveEachCompression) {
    Reports r;
    Bytes file = threeFrames(GetParam().c);
    auto m = parse(file, r);
    EXPECT_EQ(m->file.signature(), GetParam().signature);
    EXPECT_EQ(m->file.version, 10);
    EXPECT_EQ(m->header.frame.width(), 550 * 20);
    EXPECT_EQ(m->header.frame.height(), 400 * 20);
    EXPECT_DOUBLE_EQ(m->header.frameRate, 24.5);
    EXPECT_EQ(m->header.frameCount, 3);
    EXPECT_EQ(m->root()->framesLoaded(), 3);
    EXPECT_EQ(m->state(), swf::Movie::State::Done);
    EXPECT_TRUE(r.lines->empty()) << r.all();
}

// Fed a few bytes at a time, the parser reads each tag once all of it is there and ends
// with the same movie; frames appear one by one rather than all at the end.
TEST_P(ContainerTest, StreamedInSmallChunksGivesTheSameMovie) {
    Bytes file = threeFrames(GetParam().c);
    Reports r;
    auto movie = std::make_shared<swf::Movie>();
    swf::MovieParser parser(movie, std::make_shared<swf::Diagnostics>("t.swf", r.sink()));
    std::vector<int> seen;
    for (size_t pos = 0; pos < file.size(); pos += 5) {
        parser.feed({file.data() + pos, std::min<size_t>(5, file.size() - pos)});
        if (seen.empty() || seen.back() != movie->root()->framesLoaded())
            seen.push_back(movie->root()->framesLoaded());
    }
    parser.finish();
    // Compressed bytes may carry more than one frame, so only the ends and a step between
    // them are sure.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 3);
    EXPECT_TRUE(r.lines->empty()) << r.all();
}

INSTANTIATE_TEST_SUITE_P(Signatures, ContainerTest,
                         ::testing::Values(CompressionCase{Compression::None, "FWS"},
                                           CompressionCase{Compression::Zlib, "CWS"},
                                           CompressionCase{Compression::Lzma, "ZWS"}),
                         [](const auto& info) { return std::string(info.param.signature); });

struct BadFile {
    const char* name;
    Bytes bytes;
    const char* report;  // part of the one line expected
    int frames;          // frames still shown
};

std::vector<BadFile> badFiles() {
    Bytes good = threeFrames(Compression::None);
    Bytes cwsGood = threeFrames(Compression::Zlib);
    Bytes cut(good.begin(), good.end() - 9);  // inside the last frame's tags
    Bytes corrupt = cwsGood;
    for (size_t i = 12; i < corrupt.size(); ++i) corrupt[i] ^= 0x5a;
    Bytes lyingTag = good;
    // The first tag's long header claims far more bytes than the file holds.
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 10, 10), 12);
    w.showFrame();
    Bytes body(10, 0);
    w.longTag(2, body);
    Bytes longLie = w.finish();
    longLie[longLie.size() - 14] = 0xff;  // length field of the long tag, high byte
    Bytes badLzma = threeFrames(Compression::Lzma);
    badLzma[12] = 0xff, badLzma[13] = 0xff, badLzma[14] = 0xff,
    badLzma[15] = 0xff;  // dictionary 4 GiB
    badLzma[16] = 0xff;
    return {
        {"empty", {}, "empty", 0},
        {"not a movie", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "signature", 0},
        {"cut in the header", Bytes(good.begin(), good.begin() + 10), "header", 0},
        {"cut inside a tag", cut, "cut short inside a tag", 2},
        {"corrupt zlib", corrupt, "corrupt zlib", 0},
        {"tag longer than the file", longLie, "cut short inside a tag", 1},
        {"LZMA dictionary too large", badLzma, "LZMA", 0},
    };
}

TEST(ContainerErrors, BadFilesReportOnceAndKeepWhatLoaded) {
    for (const BadFile& bad : badFiles()) {
        SCOPED_TRACE(bad.name);
        Reports r;
        auto m = parse(bad.bytes, r);
        EXPECT_TRUE(r.has(bad.report)) << r.all();
        EXPECT_TRUE(r.has("t.swf: ")) << r.all();
        EXPECT_EQ(m->root()->framesLoaded(), bad.frames);
        EXPECT_NE(m->state(), swf::Movie::State::Loading);
    }
}

// A zlib bomb: a small file that inflates far beyond the limit stops at the limit.
TEST(ContainerErrors, DecompressionStopsAtTheLimit) {
    Bytes zeros(8 << 20, 0);
    Bytes packed = swftest::zlibCompress(zeros);
    Bytes file = {'C', 'W', 'S', 8, 0xff, 0xff, 0xff, 0x7f};
    file.insert(file.end(), packed.begin(), packed.end());
    swf::FileHeader h;
    ASSERT_EQ(swf::parseFileHeader(file, h, nullptr), swf::HeaderStatus::Ok);
    swf::Decompressor d(h, 1 << 20);
    std::vector<uint8_t> out;
    EXPECT_EQ(d.feed({file.data() + 8, file.size() - 8}, out), swf::Decompressor::Status::Limit);
    EXPECT_EQ(out.size(), 1u << 20);

    Reports r;
    swf::LoadLimits limits;
    limits.maxBodyBytes = 1 << 20;
    parse(file, r, limits);
    EXPECT_TRUE(r.has("larger than 1 MiB")) << r.all();
}

TEST(ContainerErrors, ShortAndLongTagHeaders) {
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 10, 10), 12);
    w.longTag(1, {});  // a ShowFrame in the long form
    w.showFrame();
    w.end();
    Reports r;
    auto m = parse(w.finish(), r);
    EXPECT_EQ(m->root()->framesLoaded(), 2);
    EXPECT_TRUE(r.lines->empty()) << r.all();
}

}  // namespace

// The demo movies are what a first start plays, at the player's default aspect (rigid 4:3):
// a movie of any other shape showed squashed.
TEST(ShippedDemos, AreAllFourByThree) {
    const char* const names[] = {"01-welcome.swf", "02-orbits.swf", "03-morph.swf",
                                 "04-melody.swf"};
    for (const char* name : names) {
        std::ifstream in(std::string(KVADRIK_SOURCE_DIR "/demo/") + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Reports r;
        auto m = parse(file, r);
        EXPECT_TRUE(r.lines->empty()) << name << ": " << r.all();
        EXPECT_EQ(m->header.frame.width() * 3, m->header.frame.height() * 4) << name;
    }
}
