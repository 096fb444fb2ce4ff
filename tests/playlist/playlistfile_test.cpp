/*
 * Tests the playlist file format in both directions: entries are built into bytes and parsed back,
 * and damaged input is parsed to see what survives. The first line holds the index of the last
 * entry, not the number of entries, and each entry follows as a quoted path line and a quoted name
 * line. A result can be incomplete and still usable, so the tests look at completeness, failure
 * and the error text separately.
 */
#include "playlist/playlistfile.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include "settings/record.h"

using playlist::Entry;
using playlist::ReadResult;

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Expected bytes are given as UTF-8 literals and converted here, because ordinary Cyrillic text is
// stored in Windows-1251.
QByteArray cp(const char* utf8) {
    return record::toCp1251(u(utf8));
}

std::vector<QString> paths(const ReadResult& r) {
    std::vector<QString> out;
    for (const Entry& e : r.entries) out.push_back(e.path);
    return out;
}

}  // namespace

TEST(PlaylistFile, WritesTheCountThenPathAndNamePerEntry) {
    const std::vector<Entry> two = {{u("C:\\films\\intro.swf"), u("1. intro.swf")},
                                    {u("/home/я/б.swf"), u("2. б.swf")}};
    EXPECT_EQ(playlist::build(two).bytes(),
              cp("1\r\n\"C:\\films\\intro.swf\"\r\n\"1. intro.swf\"\r\n\"/home/я/б.swf\"\r\n"
                 "\"2. б.swf\"\r\n"));
    EXPECT_EQ(playlist::build({}).bytes(), QByteArray("-1\r\n"));

    // The second entry is the one compared because its Cyrillic letters must survive the
    // conversion both ways.
    const ReadResult back = playlist::parse(playlist::build(two).bytes());
    EXPECT_TRUE(back.complete());
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[1].path, two[1].path);
    EXPECT_EQ(back.entries[1].name, two[1].name);
}

TEST(PlaylistFile, StoredNamesAndPathsAreKeptAsTheyAre) {
    // A doubled backslash and a name that does not match its path survive unchanged.
    const ReadResult r = playlist::parse("0\n\"C:\\\\x\\\\a.swf\"\n\"7. whatever\"\n");
    ASSERT_EQ(r.entries.size(), 1u);
    EXPECT_EQ(r.entries[0].path, u("C:\\\\x\\\\a.swf"));
    EXPECT_EQ(r.entries[0].name, u("7. whatever"));
}

// One damaged input and the outcome it must have; the name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct BadFile {
    const char* name;
    QByteArray bytes;
    size_t kept;  // entries read completely
    bool failed;  // nothing usable: a replacing caller keeps its playlist
    // A fragment the error must contain, not the whole message.
    const char* reason;
};

class PlaylistBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(PlaylistBadFile, KeepsWhatWasReadCompletelyAndSaysWhy) {
    const BadFile& c = GetParam();
    const ReadResult r = playlist::parse(c.bytes);
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(r.entries.size(), c.kept);
    EXPECT_EQ(r.failed, c.failed);
    EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.reason))) << r.error.toStdString();
    // The error has to stay on one line.
    EXPECT_FALSE(r.error.contains(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaylistBadFile,
    ::testing::Values(BadFile{"Empty", "", 0, true, "ends"},
                      BadFile{"CountNotANumber", "\"abc\"\r\n\"/a.swf\"\r\n\"1. a.swf\"\r\n", 0,
                              true, "not a number"},
                      BadFile{"CountBelowMinusOne", "-3\r\n", 0, true, "-3"},
                      BadFile{"EndsBeforeFirstEntry", "2\r\n", 0, true, "0 of 3 entries"},
                      BadFile{"EndsAfterAPath", "2\r\n\"/a.swf\"\r\n\"1. a.swf\"\r\n\"/b.swf\"\r\n",
                              1, false, "1 of 3 entries"},
                      BadFile{"EndsAfterTwoEntries",
                              "4\r\n\"/a\"\r\n\"1. a\"\r\n\"/b\"\r\n\"2. b\"\r\n", 2, false,
                              "line 6"}),
    [](const auto& info) { return std::string(info.param.name); });

// Too many entries is not a failure: the result is cut at the limit and stays usable. Paths are
// numbered from 0, so the last one kept, number 32766, is the 32767th. The error names the 40001
// entries promised by the count line, not the 32768 that are there.
TEST(PlaylistFile, ACountBeyondTheLimitKeepsTheFirst32767Entries) {
    record::Writer w;
    w.number(40000);  // 40001 entries promised; the file holds 32768
    for (int i = 0; i < 32768; ++i) {
        w.text(QStringLiteral("/m/%1.swf").arg(i));
        w.text(QStringLiteral("%1. %1.swf").arg(i + 1));
    }
    const ReadResult r = playlist::parse(w.bytes());
    EXPECT_FALSE(r.failed);
    ASSERT_EQ(r.entries.size(), size_t(playlist::kMaxEntries));
    EXPECT_EQ(r.entries.back().path, QStringLiteral("/m/32766.swf"));
    EXPECT_TRUE(r.error.contains(QStringLiteral("40001"))) << r.error.toStdString();
}

TEST(PlaylistFile, ReadAndWriteThroughTheFileSystem) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.pln"));
    // Nothing has been written yet, so this read must report a file that cannot be opened.
    const ReadResult missing = playlist::read(path);
    EXPECT_TRUE(missing.failed);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("cannot be opened")));

    ASSERT_TRUE(playlist::write(path, {{u("/a/ё.swf"), u("1. ё.swf")}}));
    const ReadResult r = playlist::read(path);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(paths(r), std::vector<QString>{u("/a/ё.swf")});

    QString why;
    // Writing does not create missing folders; it returns false and fills in the reason.
    EXPECT_FALSE(playlist::write(dir.filePath(QStringLiteral("no/such/dir/x.pln")), {}, &why));
    EXPECT_FALSE(why.isEmpty());
}

// Paths and names beyond Windows-1251 read back exactly (they used to become "?").
TEST(PlaylistFile, CharactersTheCodePageLacksReadBack) {
    // Mixes entries that fit the code page with ones that do not, in the path, in the name or in
    // both, so that special treatment of one entry would show if it disturbed its neighbours.
    const std::vector<Entry> entries = {{u("/m/a.swf"), u("1. a.swf")},
                                        {u("/m/日本.swf"), u("2. 日本.swf")},
                                        {u("/m/ёж.swf"), u("3. ёж.swf")},
                                        {u("/m/b.swf"), u("4. b€½é.swf")}};
    const ReadResult back = playlist::parse(playlist::build(entries).bytes());
    ASSERT_TRUE(back.complete()) << back.error.toStdString();
    ASSERT_EQ(back.entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back.entries[i].path, entries[i].path);
        EXPECT_EQ(back.entries[i].name, entries[i].name);
    }
}
