#include <gtest/gtest.h>
#include <QFile>

#include "settings/record.h"
#include "tests/support/app_fixture.h"

using coretest::App;

namespace {

QByteArray playlistBytes(int count, const QStringList& items) {
    record::Writer w;
    w.number(count);
    for (const QString& s : items) w.text(s);
    return w.bytes();
}

}  // namespace

// A movie argument, bare or quoted: one entry, selected as it plays, full screen, playing.
TEST(Cmdstr, MovieArgument) {
    struct Case {
        const char* arg;
        const char* path;  // nullptr: ignored
    };
    const Case cases[] = {
        {"C:\\m\\intro.swf", "C:\\m\\intro.swf"},
        {"\"C:\\m\\intro.swf\"", "C:\\m\\intro.swf"},
        {"/home/u/my films/intro.swf", "/home/u/my films/intro.swf"},
        {"\"/m/intro.swfx", "/m/intro.swf"},  // the last character goes whatever it is
        {"/m/INTRO.SWF", nullptr},            // upper case is not recognised
        {"/m/intro.avi", nullptr},
    };
    for (const Case& c : cases) {
        App a;
        a.file("pl.plw", playlistBytes(0, {"/old.swf", "1. old.swf"}));
        a.start(QString::fromUtf8(c.arg));
        if (!c.path) {
            EXPECT_EQ(a.paths(), QStringList{"/old.swf"}) << c.arg;
            EXPECT_TRUE(a.flash().movie.isEmpty()) << c.arg;
            EXPECT_EQ(a.obh().WindowState(), tk::StateNormal) << c.arg;
            continue;
        }
        EXPECT_EQ(a.paths(), QStringList{c.path}) << c.arg;
        EXPECT_EQ(a.names(), QStringList{"1. intro.swf"}) << c.arg;
        EXPECT_EQ(a.obh().List(1).ListIndex(), 0) << c.arg;
        EXPECT_EQ(a.gl().namef, "intro.swf") << c.arg;
        EXPECT_NE(a.obh().WindowState(), tk::StateNormal) << c.arg;
        EXPECT_EQ(a.flash().movie, QString(c.path)) << c.arg;
        EXPECT_TRUE(a.flash().playing) << c.arg;
    }
}

TEST(Cmdstr, PlaylistArgumentReplacesThePlaylistAndPlaysTheFirstPath) {
    App a;
    a.file("pl.plw", playlistBytes(0, {"/old.swf", "1. old.swf"}));
    const QString pln =
        a.file("three.pln", playlistBytes(2, {"/a.swf", "x", "/b.swf", "y", "/c.swf", "z"}));
    a.start(pln);
    EXPECT_EQ(a.paths(), QStringList({"/a.swf", "/b.swf", "/c.swf"}));
    EXPECT_EQ(a.names(), QStringList({"x", "y", "z"}));
    // The entry that plays is selected, so the next advance goes on to the second (it used to
    // play the first again).
    EXPECT_EQ(a.obh().List(1).ListIndex(), 0);
    EXPECT_EQ(a.flash().movie, "/a.swf");
    a.obh().nextt();
    EXPECT_EQ(a.flash().movie, "/b.swf");
}

// Several existing files whose joined text names no file (a multi-selection from a file
// manager): all of them in order, the first selected and playing. A path split at its blanks
// still joins.
TEST(Cmdstr, SeveralFilesBecomeThePlaylist) {
    App a;
    a.file("pl.plw", playlistBytes(0, {"/old.swf", "1. old.swf"}));
    const QString one = a.file("one.swf", "x"), two = a.file("two.swf", "x");
    a.start(one + ' ' + two, {one, two});
    EXPECT_EQ(a.paths(), QStringList({one, two}));
    EXPECT_EQ(a.names(), QStringList({"1. one.swf", "2. two.swf"}));
    EXPECT_EQ(a.obh().List(1).ListIndex(), 0);
    EXPECT_EQ(a.flash().movie, one);
    a.obh().nextt();
    EXPECT_EQ(a.flash().movie, two);
}

// An empty playlist file empties the playlist; one that gives nothing keeps it; one that
// ends early keeps what was read. Nothing plays from the first two.
TEST(Cmdstr, BadPlaylistArguments) {
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: no file
        QStringList paths;
        const char* plays;
    };
    const Case cases[] = {
        {"empty.pln", playlistBytes(-1, {}), {}, ""},
        {"missing.pln", {}, {"/old.swf"}, ""},
        {"notnumber.pln", playlistBytes(0, {}).replace("0", "abc"), {"/old.swf"}, ""},
        {"short.pln", playlistBytes(3, {"/a.swf", "x", "/b.swf"}), {"/a.swf"}, "/a.swf"},
    };
    for (const Case& c : cases) {
        App a;
        a.file("pl.plw", playlistBytes(0, {"/old.swf", "1. old.swf"}));
        const QString pln = a.path(c.name);
        if (!c.bytes.isEmpty()) a.file(c.name, c.bytes);
        a.reports.lines.clear();
        a.start(pln);
        const std::string err = a.reports.text();
        EXPECT_EQ(a.paths(), c.paths) << c.name;
        EXPECT_EQ(a.flash().movie, QString(c.plays)) << c.name;
        if (c.bytes != playlistBytes(-1, {})) {
            EXPECT_NE(err.find(c.name), std::string::npos) << c.name << ": " << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
}

TEST(Cmdstr, SkinArgumentIsLoadedAfterTheStoredSkin) {
    App a;
    const QString other = a.writeSkin("other");
    a.start(other);
    EXPECT_EQ(a.opt().namesk, other);
    EXPECT_TRUE(a.flash().movie.isEmpty());
    EXPECT_TRUE(a.obh().Visible());
    a.close();
    record::Reader r(a.read("option.ini"));
    r.text();
    EXPECT_EQ(r.text(), other);
}

TEST(Cmdstr, MissingSkinKeepsTheShownSkin) {
    App a;
    a.reports.lines.clear();
    a.start(a.path("gone.s2p"));
    const std::string err = a.reports.text();
    EXPECT_EQ(a.opt().namesk, a.path("skins/default.s2p"));
    EXPECT_NE(err.find("gone.s2p"), std::string::npos) << err;
}

// A path holding a double quote cannot be written to pl.plw: it is not kept, but it plays.
TEST(Cmdstr, PathWithAQuoteIsNotKeptButPlays) {
    App a;
    a.reports.lines.clear();
    a.start("/m/say \"hi\".swf");
    const std::string err = a.reports.text();
    EXPECT_TRUE(a.paths().isEmpty());
    EXPECT_EQ(a.flash().movie, "/m/say \"hi\".swf");
    EXPECT_NE(err.find("double quote"), std::string::npos) << err;
}
