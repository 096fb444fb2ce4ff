#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/programfolder.h"
#include "platform/fakes/fake_reports.h"

namespace {

TEST(ProgramFolder, AWritableExecutableFolderHoldsEverything) {
    platform::FakeReports reports;
    QTemporaryDir exe;
    EXPECT_EQ(programFolder(exe.path() + "/", exe.path() + "/cfg", {}, reports),
              QDir::cleanPath(exe.path()));
    EXPECT_FALSE(QFileInfo::exists(exe.path() + "/cfg"));
}

TEST(ProgramFolder, AReadOnlyInstallKeepsSettingsInTheConfigFolderWithLinksToItsData) {
    platform::FakeReports reports;
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/bin", data = tmp.path() + "/share/kvadrik",
                  cfg = tmp.path() + "/home/.config/kvadrik";
    QDir().mkpath(exe);
    QDir().mkpath(data + "/skins");
    QDir().mkpath(data + "/icons");
    EXPECT_EQ(programFolder(exe, cfg, data, false, reports), cfg);
    EXPECT_EQ(QFileInfo(cfg + "/skins").symLinkTarget(), data + "/skins");
    EXPECT_TRUE(QFileInfo(cfg + "/icons").isDir());
    EXPECT_EQ(programFolder(exe, cfg, data, false, reports), cfg)
        << "a second start keeps the links";
    QFile::remove(cfg + "/skins");
    QDir().mkpath(cfg + "/skins/mine");
    EXPECT_EQ(programFolder(exe, cfg, data, false, reports), cfg);
    EXPECT_TRUE(QFileInfo(cfg + "/skins/mine").isDir())
        << "the user's own skins folder is left alone";
    EXPECT_TRUE(reports.lines.isEmpty()) << reports.text();
}

// Root can write an installed bin/; share/kvadrik beside it still marks the installed copy.
TEST(ProgramFolder, AWritableInstalledCopyKeepsToTheConfigFolder) {
    platform::FakeReports reports;
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/bin", data = tmp.path() + "/share/kvadrik",
                  cfg = tmp.path() + "/home/.config/kvadrik";
    QDir().mkpath(exe);
    QDir().mkpath(data + "/skins");
    EXPECT_EQ(programFolder(exe, cfg, data, reports), cfg);
    EXPECT_EQ(QFileInfo(cfg + "/skins").symLinkTarget(), data + "/skins");
}

// A configuration folder that cannot be made is said once on the sink, naming it, and the
// executable's folder is used.
TEST(ProgramFolder, AConfigFolderThatCannotBeMadeIsReported) {
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/bin", data = tmp.path() + "/share/kvadrik";
    QDir().mkpath(exe);
    QDir().mkpath(data + "/skins");
    QFile plain(tmp.path() + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    platform::FakeReports reports;
    EXPECT_EQ(programFolder(exe, tmp.path() + "/plain/cfg", data, false, reports), exe);
    EXPECT_EQ(reports.lines, QStringList{tmp.path() + "/plain/cfg: cannot write the settings "
                                                      "folder; settings are not kept"});
}

}  // namespace
