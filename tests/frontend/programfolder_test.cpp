#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

#include "app/programfolder.h"

namespace {

TEST(ProgramFolder, AWritableExecutableFolderHoldsEverything) {
    QTemporaryDir exe;
    EXPECT_EQ(programFolder(exe.path() + "/", exe.path() + "/cfg", {}), QDir::cleanPath(exe.path()));
    EXPECT_FALSE(QFileInfo::exists(exe.path() + "/cfg"));
}

TEST(ProgramFolder, AReadOnlyInstallKeepsSettingsInTheConfigFolderWithLinksToItsData) {
    if (::geteuid() == 0) GTEST_SKIP() << "root can write into a read-only folder";
    QTemporaryDir tmp;
    const QString exe = tmp.path() + "/bin", data = tmp.path() + "/share/kvadrik", cfg = tmp.path() + "/home/.config/kvadrik";
    QDir().mkpath(exe);
    QDir().mkpath(data + "/skins");
    QDir().mkpath(data + "/icons");
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(programFolder(exe, cfg, data), cfg);
    EXPECT_EQ(QFileInfo(cfg + "/skins").symLinkTarget(), data + "/skins");
    EXPECT_TRUE(QFileInfo(cfg + "/icons").isDir());
    EXPECT_EQ(programFolder(exe, cfg, data), cfg) << "a second start keeps the links";
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
