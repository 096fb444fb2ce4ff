#include "settings/datafile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "tests/support/fsize_limit.h"

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Only regular files of sane size are read; everything else is refused at once with its
// reason (a FIFO would wait for a writer for ever, /dev/zero would never end).
TEST(DataFile, ReadsRegularFilesOnly) {
    QTemporaryDir dir;
    const QString file = dir.filePath("a.pln"), fifo = dir.filePath("fifo.pln"),
                  zero = dir.filePath("zero.pln"), folder = dir.filePath("folder.pln");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("-1\r\n");
    f.close();
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", QFile::encodeName(zero).constData()), 0);
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        QString path;
        qint64 limit;
        const char* why;  // nullptr: read
    };
    const Case cases[] = {
        {file, record::kMaxFileBytes, nullptr},
        {file, 4, nullptr},
        {file, 3, "4 bytes, more than the 3"},
        {fifo, record::kMaxFileBytes, "not a regular file"},
        {zero, record::kMaxFileBytes, "not a regular file"},
        {folder, record::kMaxFileBytes, "not a regular file"},
        {dir.filePath("none.pln"), record::kMaxFileBytes, "cannot be opened: No such file"},
    };
    for (const Case& c : cases) {
        QString why;
        auto bytes = record::readFile(c.path, &why, c.limit);
        if (!c.why) {
            ASSERT_TRUE(bytes) << why.toStdString();
            EXPECT_EQ(*bytes, "-1\r\n");
        } else {
            EXPECT_FALSE(bytes) << c.path.toStdString();
            EXPECT_TRUE(why.startsWith(QLatin1String(c.why))) << why.toStdString();
        }
    }
}

// A write that fails at any point leaves the old file as it was and no temporary file; the
// reason names the step and the system's cause.
TEST(DataFile, AFailedWriteKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pl.plw");
    ASSERT_TRUE(record::writeFile(path, "old\r\n"));
    const QByteArray big(10000, 'x');
    QString why;
    {
        testsupport::FileSizeLimit limit(4096);
        EXPECT_FALSE(record::writeFile(path, big, &why));
    }
    EXPECT_EQ(why, "cannot be written: File too large");
    EXPECT_EQ(contents(path), "old\r\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pl.plw"});

    EXPECT_FALSE(record::writeFile(dir.filePath("no/such/pl.plw"), big, &why));
    EXPECT_TRUE(why.startsWith("cannot be created: No such file")) << why.toStdString();

    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(record::writeFile(path, big, &why));
    EXPECT_EQ(contents(path), big);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A link is followed: the file it names is replaced and the link stays.
TEST(DataFile, AWriteThroughALinkReplacesItsTarget) {
    QTemporaryDir dir;
    const QString target = dir.filePath("real.ini"), link = dir.filePath("option.ini");
    ASSERT_TRUE(record::writeFile(target, "1\r\n"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(record::writeFile(link, "2\r\n"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contents(target), "2\r\n");
}

TEST(DataFile, KeepsABadCopyAndMovesOtherThingsAside) {
    QTemporaryDir dir;
    const QString file = dir.filePath("pl.plw"), fifo = dir.filePath("option.ini");
    ASSERT_TRUE(record::writeFile(file, "x"));
    ASSERT_TRUE(record::keepBadCopy(file));
    EXPECT_EQ(contents(file + ".bad"), "x");
    EXPECT_TRUE(QFile::exists(file));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(record::keepBadCopy(fifo));  // returns at once: a FIFO is not copied
    EXPECT_FALSE(QFileInfo::exists(fifo));
}

// A file counts only under exactly its name: not in another letter case, not as a folder,
// hidden ones too, and a missing folder lists nothing.
TEST(DataFile, ListsAFileOnlyUnderItsExactName) {
    QTemporaryDir dir;
    for (const char* name : {"rgn.dat", "PL.PLW", ".hidden"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("pl.plw.d"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("skin.s2p"));
    const struct {
        const char* name;
        bool listed;
    } cases[] = {
        {"rgn.dat", true}, {"RGN.DAT", false},  {"pl.plw", false}, {"PL.PLW", true},
        {".hidden", true}, {"skin.s2p", false}, {"rgn", false},    {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(record::listsFile(dir.path(), QString::fromLatin1(c.name)), c.listed) << c.name;
    EXPECT_FALSE(record::listsFile(dir.filePath("none"), QStringLiteral("rgn.dat")));
}
