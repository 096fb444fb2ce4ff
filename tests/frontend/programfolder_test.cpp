#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/programfolder.h"

namespace {

TEST(ProgramFolder, AWritableExecutableFolderHoldsEverything) {
    QTemporaryDir exe;
    EXPECT_EQ(programFolder(exe.path() + "/", exe.path() + "/cfg", {}),
              QDir::cleanPath(exe.path()));
    EXPECT_FALSE(QFileInfo::exists(exe.path() + "/cfg"));
}

TEST(ProgramFolder, AReadOnlyInstallKeepsSettingsInTheConfigFolderWithLinksToItsData) {
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/bin", data = tmp.path() + "/share/kvadrik",
                  cfg = tmp.path() + "/home/.config/kvadrik";
    QDir().mkpath(exe);
    QDir().mkpath(data + "/skins");
    QDir().mkpath(data + "/icons");
    EXPECT_EQ(programFolder(exe, cfg, data, false), cfg);
    EXPECT_EQ(QFileInfo(cfg + "/skins").symLinkTarget(), data + "/skins");
    EXPECT_TRUE(QFileInfo(cfg + "/icons").isDir());
    EXPECT_EQ(programFolder(exe, cfg, data, false), cfg) << "a second start keeps the links";
    QFile::remove(cfg + "/skins");
    QDir().mkpath(cfg + "/skins/mine");
    EXPECT_EQ(programFolder(exe, cfg, data, false), cfg);
    EXPECT_TRUE(QFileInfo(cfg + "/skins/mine").isDir())
        << "the user's own skins folder is left alone";
}

// Root can write an installed bin/; share/kvadrik beside it still marks the installed copy.
TEST(ProgramFolder, AWritableInstalledCopyKeepsToTheConfigFolder) {
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/bin", data = tmp.path() + "/share/kvadrik",
                  cfg = tmp.path() + "/home/.config/kvadrik";
    QDir().mkpath(exe);
    QDir().mkpath(data + "/skins");
    EXPECT_EQ(programFolder(exe, cfg, data), cfg);
    EXPECT_EQ(QFileInfo(cfg + "/skins").symLinkTarget(), data + "/skins");
}

}  // namespace
