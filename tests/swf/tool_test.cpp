/*
 * Runs the command-line tool as a separate process and checks its exit code, its two output
 * streams and the images it writes. Each test gets a fresh temporary directory with a small
 * generated movie; some tests write further movies there. Text output is turned into a
 * key-to-value map before it is checked, while pictures are loaded back and sampled by pixel. The
 * last test assembles its own scripted movie to check stepping, intervals and a refused action.
 */
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "tests/swf/engine_fixture.h"
#include "tests/swfwriter/actasm.h"

using namespace enginetest;

namespace {

// The code is -1 when the process did not exit normally, which keeps a crash apart from an error
// the tool reports itself.
struct ToolRun {
    int code;
    std::string out, err;
};

// Blocks until the tool ends, for at most 120000 ms, and only then collects both streams.
// KVADRIK_SWF_TOOL has to be defined by the build as the program to start.
ToolRun tool(const QStringList& args) {
    QProcess p;
    p.start(KVADRIK_SWF_TOOL, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

// Splits each line at its first ": ", so "size: 100x100" gives "size" and "100x100". A line that
// merely ends in a colon gives an empty value, other lines are skipped, and a repeated key keeps
// its last value.
std::map<std::string, std::string> keyValues(const std::string& out) {
    std::map<std::string, std::string> kv;
    size_t pos = 0;
    while (pos < out.size()) {
        size_t end = out.find('\n', pos);
        // On a last line without a newline, end is npos; the length is then huge and substr cuts
        // it to the rest of the text.
        std::string line = out.substr(pos, end - pos);
        size_t colon = line.find(": ");
        if (colon != std::string::npos)
            kv[line.substr(0, colon)] = line.substr(colon + 2);
        else if (!line.empty() && line.back() == ':')
            kv[line.substr(0, line.size() - 1)] = "";
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return kv;
}

class Tool : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        swftest::SwfWriter w = movingRect(6);
        // The LZMA choice is what makes the info test expect the signature "ZWS".
        file_ = write("m.swf", w.finish(swftest::Compression::Lzma));
    }
    QString write(const char* name, const Bytes& b) {
        QString path = dir_.filePath(name);
        swftest::writeFile(path.toStdString(), b);
        return path;
    }
    // Deletes the directory and everything in it when the fixture is destroyed after each test.
    QTemporaryDir dir_;
    QString file_;
};

TEST_F(Tool, InfoPrintsTheHeaderAndTagCounts) {
    ToolRun r = tool({"info", file_});
    ASSERT_EQ(r.code, 0) << r.err;
    auto kv = keyValues(r.out);
    EXPECT_EQ(kv["signature"], "ZWS");
    EXPECT_EQ(kv["version"], "8");
    EXPECT_EQ(kv["size"], "100x100");
    EXPECT_EQ(kv["rate"], "10");
    EXPECT_EQ(kv["frames"], "6");
    EXPECT_NE(kv["supported"].find("PlaceObject2 6"), std::string::npos) << kv["supported"];
    EXPECT_NE(kv["supported"].find("ShowFrame 6"), std::string::npos) << kv["supported"];
    // Tested by presence, because the list may be empty; reading it with kv[...] would give an
    // empty string for a missing key as well.
    EXPECT_TRUE(kv.count("unsupported"));
}

TEST_F(Tool, InfoKeepsTheFractionOfAPixel) {
    swftest::SwfWriter w(8, swf::Rect{0, 2010, 0, 2005}, 10);  // 100.5 x 100.25 px
    w.showFrame();
    w.end();
    ToolRun r = tool({"info", write("f.swf", w.finish())});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(keyValues(r.out)["size"], "100.5x100.25");
}

// Frame 3 of the moving square, drawn at twice the stage size.
TEST_F(Tool, RenderWritesTheFrameAsThePlayerShowsIt) {
    QString out = dir_.filePath("f.png");
    ToolRun r = tool({"render", file_, "--frame", "3", "--size", "200x200", "-o", out});
    ASSERT_EQ(r.code, 0) << r.err;
    QImage img(out);
    ASSERT_EQ(img.size(), QSize(200, 200));
    // At double size pixel (70, 10) is stage point (35, 5), which the square has reached by frame
    // 3.
    EXPECT_PIXEL(img, 70, 10, Qt::red);
    EXPECT_PIXEL(img, 10, 10, Qt::white);
}

TEST_F(Tool, BenchReportsMedianAndWorst) {
    ToolRun r = tool({"bench", file_, "--size", "64x64"});
    ASSERT_EQ(r.code, 0) << r.err;
    auto kv = keyValues(r.out);
    EXPECT_EQ(kv["frames"], "6");
    // Times differ between runs, so only the unit is checked.
    EXPECT_NE(kv["median"].find(" ms"), std::string::npos);
    EXPECT_NE(kv["worst"].find(" ms"), std::string::npos);
}

TEST_F(Tool, ErrorsGoToStandardErrorWithAFailingCode) {
    QString junk = write("junk.swf", Bytes{'n', 'o', 'p', 'e'});
    struct Case {
        QStringList args;
        const char* says;
    } cases[] = {
        {{"info", junk}, "signature"},
        {{"render", junk, "-o", dir_.filePath("x.png")}, "no frame"},
        {{"info", dir_.filePath("absent.swf")}, "cannot open"},
        {{"render", file_, "--size", "0x10", "-o", dir_.filePath("x.png")}, "bad size"},
        {{"render", file_, "--frame", "-2", "-o", dir_.filePath("x.png")}, "frame"},
        {{"render", file_}, "-o"},
        {{"dance", file_}, "unknown command"},
    };
    // Each failure must return a nonzero code, name its cause on standard error and leave standard
    // output empty, so scripts reading that output never get half a result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ToolRun r = tool(c.args);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// Every real movie given for trying things on: no crash, and sensible facts.
TEST_F(Tool, WorksOnTheSampleMovies) {
    QDir samples("/work/shared/samples");
    QStringList files = samples.entryList({"*.swf"}, QDir::Files);
    if (files.isEmpty()) GTEST_SKIP() << "no sample movies on this machine";
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        ToolRun info = tool({"info", samples.filePath(f)});
        EXPECT_EQ(info.code, 0) << info.err;
        auto kv = keyValues(info.out);
        EXPECT_GT(std::stoi(kv["frames"]), 0);
        ToolRun render = tool(
            {"render", samples.filePath(f), "--size", "160x120", "-o", dir_.filePath("s.png")});
        EXPECT_EQ(render.code, 0) << render.err;
        EXPECT_EQ(QImage(dir_.filePath("s.png")).size(), QSize(160, 120));
    }
}

}  // namespace

namespace {

// A movie whose first frame stops it and starts an interval that moves a red square right by
// 20 px every 250 ms, refusing one address on the way; --steps plays it as the player does.
TEST_F(Tool, StepsPlayScriptsAndIntervalsAndInfoCountsActions) {
    using swftest::code;
    swftest::SwfWriter w(8, swftest::pxRect(0, 0, 100, 20), 10);
    w.setBackground({255, 255, 255, 255});
    w.defineRect(1, swftest::pxRect(0, 0, 10, 10), {255, 0, 0, 255});
    // The shape is wrapped in a sprite because a script can only address a named clip, here as
    // _root.box.
    swftest::TagList s;
    s.place2(swftest::Place::at(1, 1));
    s.showFrame();
    s.end();
    w.defineSprite(2, s);
    swftest::Place box = swftest::Place::at(1, 2);
    box.name = "box";
    w.place2(box);
    // Assembles _root.box._x = _root.box._x + 20; 0x47 adds the two values on top of the stack.
    swftest::Asm step = code().setMember(
        code().get("_root.box"), "_x", code().get("_root.box").getMember("_x").push({20}).op(0x47));
    // Stop (0x07) comes first: if the two-frame movie looped, frame 1 would run again and start
    // another interval. 0x17 drops the interval id that setInterval leaves on the stack. The 0x83
    // record holds two zero-terminated strings, the address and an empty target.
    w.doAction(code()
                   .op(0x07)
                   .call("setInterval", {code().function("", {}, step), swftest::val(250)})
                   .op(0x17)
                   .record(0x83, {'h', 't', 't', 'p', ':', '/', '/', 'e', 0, 0})
                   .bytes());
    w.showFrame();
    w.showFrame();
    w.end();
    QString movie = write("steps.swf", w.finish());
    QString out = dir_.filePath("steps.png");
    // Ten steps at 10 frames a second make 1000 ms, and four calls move the box by 4 * 20 = 80 px.
    // It then covers x 80 to 90, so (85, 5) is red and its starting place is white.
    ToolRun r = tool({"render", movie, "--steps", "10", "-o", out});  // 1000 ms: four calls
    EXPECT_EQ(r.code, 0) << r.err;
    // The refusal is only reported; the run itself still has to succeed with code 0.
    EXPECT_NE(r.err.find("opens nothing from outside"), std::string::npos) << r.err;
    QImage img(out);
    EXPECT_PIXEL(img, 85, 5, QColor(Qt::red));
    EXPECT_PIXEL(img, 5, 5, QColor(Qt::white));

    r = tool({"info", movie});
    auto kv = keyValues(r.out);
    EXPECT_NE(kv["actions"].find("Stop 1"), std::string::npos) << r.out;
    EXPECT_NE(kv["actions"].find("DefineFunction 1"), std::string::npos) << r.out;
    EXPECT_EQ(kv["refused actions"], "GetURL 1");
}

}  // namespace
