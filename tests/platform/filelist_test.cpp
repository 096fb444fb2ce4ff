/*
 * Tests the three list boxes for files, folders and drives against real folders, mostly temporary
 * ones made for the case. The mask matcher is checked alone first, then the file list built on it,
 * including when that list reads the disk. The folder and drive cases then follow how a path
 * becomes rows or a chosen drive, and count the change events along the way.
 */
#include <gtest/gtest.h>

#include "print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/toolkit/dirlistbox.h"
#include "platform/toolkit/drivelistbox.h"
#include "platform/toolkit/filelistbox.h"
#include "platform/toolkit/form.h"

namespace {

TEST(FileListBox, MasksMatchWithoutCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    // A pattern is split at semicolons and a whole name must fit one of the pieces, so "*.swf"
    // refuses intro.swfx. A question mark stands for a single character: x1.wav fits "x?.wav" and
    // x12.wav does not. Empty pieces match nothing, blanks around a piece are dropped, and case is
    // ignored for Cyrillic letters too.
    const Case cases[] = {
        {"intro.SWF", "*.swf", true},
        {"intro.swf", "*.AVI;*.SWF;*.MP3", true},
        {"intro.swfx", "*.swf", false},
        {"a.b.swf", "*.swf", true},
        {"README", "*.*", true},  // "*.*" is every name, as on Windows
        {"x1.wav", "x?.wav", true},
        {"x12.wav", "x?.wav", false},
        {"Фильм.SWF", "ФИЛЬМ.swf", true},
        {"clip.avi", "*.AVI;*.SWF;*.MP3;*.WAV;*.MPG;*.VOB;", true},
        {"clip.avi", "", false},
        {"clip.avi", ";;", false},
        {"clip.avi", " *.avi ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tk::FileListBox::matches(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)),
                  c.match)
            << c.name << " vs " << c.pattern;
}

TEST(FileListBox, ListsMatchingPlainFilesSortedWithoutHiddenOnes) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir d(tmp.path());
    for (auto n : {"b.AVI", "a.swf", "C.swf", ".hidden.swf", "c.txt"}) {
        QFile file(d.filePath(QString::fromUtf8(n)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A folder whose name fits the mask, which must still stay out of the list.
    d.mkdir("sub.swf");
    tk::Form f("FrmDIR");
    tk::FileListBox list(&f, "File1");
    list.setPattern("*.swf;*.avi");
    int pathChanges = 0;
    list.PathChange = [&] { ++pathChanges; };
    ASSERT_TRUE(list.setPath(tmp.path()));
    // The order ignores case: by character code C.swf would come first.
    EXPECT_EQ(list.files(), (QStringList{"a.swf", "b.AVI", "C.swf"}));
    // A refused path also fires no PathChange, so the count below stays at 1.
    EXPECT_FALSE(list.setPath(d.filePath("missing")));
    EXPECT_EQ(list.ListCount(), 3) << "a folder that is not there leaves the list as it was";
    EXPECT_EQ(pathChanges, 1);
    // An empty pattern empties the list; it does not mean every file.
    list.setPattern("");
    EXPECT_EQ(list.ListCount(), 0);
}

// The folder is read when the list is looked at: a box given its path and pattern, as the
// options dialog's skin list is at start, reads it once, and shows what is there then.
TEST(FileListBox, ReadsItsFolderWhenTheListIsLookedAt) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir d(tmp.path());
    const auto touch = [&](const char* name) {
        QFile file(d.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch("a.s2p");
    tk::Form f("FrmOPT");
    tk::FileListBox list(&f, "File1");
    list.setPattern("*.s2p");
    ASSERT_TRUE(list.setPath(tmp.path()));
    // Made after setPath but before the first look at the list, so it is listed.
    touch("b.s2p");
    EXPECT_EQ(list.files(), (QStringList{"a.s2p", "b.s2p"}));
    list.setListIndex(1);
    // files() has already read the folder, so this file shows up only after Refresh, which also
    // drops the selection.
    touch("c.s2p");
    EXPECT_EQ(list.ListCount(), 2) << "read once until told to read again";
    EXPECT_EQ(list.ListIndex(), 1);
    list.Refresh();
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.List(2), "c.s2p");
}

TEST(DirListBox, RowsRunFromTheRootToThePathThenItsSubfolders) {
    QTemporaryDir tmp;
    QDir d(tmp.path());
    d.mkpath("films/b");
    d.mkpath("films/A");
    d.mkpath("films/.cache");
    tk::Form f("FrmDIR");
    tk::DirListBox dir(&f, "Dir1");
    int changes = 0;
    dir.Change = [&] { ++changes; };
    ASSERT_TRUE(dir.setPath(d.filePath("films")));
    const QStringList rows = dir.rows();
    EXPECT_EQ(rows.front(), "/");
    EXPECT_EQ(rows[dir.pathRow()], d.filePath("films"));
    EXPECT_EQ(rows.mid(dir.pathRow() + 1),
              (QStringList{d.filePath("films/A"), d.filePath("films/b")}));
    // pathRow() is the row of films itself, so one further is films/A and two further is films/b.
    // Opening it is the second Change after setPath; the refused path adds none.
    dir.userOpen(dir.pathRow() + 2);
    EXPECT_EQ(dir.Path(), d.filePath("films/b"));
    EXPECT_FALSE(dir.setPath(d.filePath("nowhere")));
    EXPECT_EQ(changes, 2);
}

TEST(DriveListBox, ListsTheRootFirstAndChoosesTheFileSystemOfAPath) {
    tk::Form f("FrmDIR");
    tk::DriveListBox drives(&f, "Drive1");
    ASSERT_FALSE(drives.drives().isEmpty());
    EXPECT_EQ(drives.List(0), "/");
    int changes = 0;
    drives.Change = [&] { ++changes; };
    // Setting the root on a new box changes nothing, so Change stays silent.
    drives.setDrive("/");
    EXPECT_EQ(changes, 0);
    for (const QString& m : drives.drives()) {
        // The folders x/y need not exist. The root is a prefix of each path here, so a deeper
        // mount point has to win over it.
        drives.setDrive(m + (m == "/" ? "" : "/x/y"));
        EXPECT_EQ(drives.Drive(), m);
    }
}

}  // namespace
