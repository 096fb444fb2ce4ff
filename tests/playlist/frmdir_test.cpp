#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "playlist/folderbrowser.h"
#include "playlist/frmdir.h"

namespace {

struct Host : FolderBrowserHost {
    void appendToPlaylist(const QString& path) override { added << path; }
    void setSkinsFolder(const QString& folder) override { skins << folder; }
    QStringList added, skins;
};

class Browser : public ::testing::Test {
  protected:
    void SetUp() override {
        movies = dir.path() + QStringLiteral("/movies");
        QDir().mkpath(movies + QStringLiteral("/sub.swf"));
        for (const char* name : {"c.txt", "b.avi", "a.swf", ".h.swf"}) {
            QFile f(movies + QLatin1Char('/') + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    void tick(FrmDIR& d, int i, int v) { d.Check1(i).setValue(v); }

    QTemporaryDir dir;
    QString movies;
    Host host;
    FolderBrowser browser{host};
};

}  // namespace

// The default boxes list a.swf and b.avi (no text, no hidden file, no folder), in order.
TEST_F(Browser, FolderAddWithTheDefaultBoxes) {
    FrmDIR& d = browser.openFolderAdd();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.Patch.Text(), d.Dir1.Path());  // the activation
    EXPECT_TRUE(d.Label2.Visible());
    EXPECT_TRUE(d.Command3.Visible());
    EXPECT_EQ(d.Width(), FrmDIR::kNarrow);
    d.Dir1.setPath(movies);
    EXPECT_EQ(d.Patch.Text(), movies);
    EXPECT_EQ(d.Label2.Caption(), QStringLiteral("2"));
    EXPECT_EQ(d.File1.files(), QStringList({"a.swf", "b.avi"}));
    d.Command4.Click();
    EXPECT_EQ(host.added, QStringList({movies + "/a.swf", movies + "/b.avi"}));
    EXPECT_FALSE(d.Visible());
    EXPECT_EQ(browser.dialog(), nullptr);
}

TEST(BrowserPattern, TheTypeBoxesBuildThePattern) {
    const struct {
        int values[FrmDIR::kTypes];
        const char* pattern;
    } cases[] = {
        {{1, 1, 1, 1, 1, 1, 1, 0}, "*.AVI;*.SWF;*.MP3;*.WAV;*.MPG;*.VOB;*.WMA"},
        {{1, 1, 1, 1, 1, 1, 0, 0}, "*.AVI;*.SWF;*.MP3;*.WAV;*.MPG;*.VOB;"},
        {{0, 1, 0, 0, 0, 0, 0, 0}, "*.SWF;"},
        {{0, 1, 0, 0, 0, 0, 0, 1}, "*.*"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FrmDIR::pattern(c.values), QLatin1String(c.pattern));
}

// " *.*" lists every file and clearing it restores the boxes' pattern; every box clear lists
// nothing; the ">" button widens and narrows.
TEST_F(Browser, TypeBoxesAndWidth) {
    FrmDIR& d = browser.openFolderAdd();
    d.Patch.setText(movies);
    tick(d, 7, 1);
    EXPECT_EQ(d.Label2.Caption(), QStringLiteral("3"));
    tick(d, 7, 0);
    EXPECT_EQ(d.Label2.Caption(), QStringLiteral("2"));
    EXPECT_EQ(d.File1.Pattern(), QStringLiteral("*.AVI;*.SWF;*.MP3;*.WAV;*.MPG;*.VOB;*.WMA"));
    for (int i = 0; i < 7; ++i) tick(d, i, 0);
    EXPECT_EQ(d.File1.Pattern(), QString());
    EXPECT_EQ(d.Label2.Caption(), QStringLiteral("0"));
    d.Command4.Click();  // an empty list appends nothing and closes
    EXPECT_TRUE(host.added.isEmpty());

    FrmDIR& e = browser.openFolderAdd();
    EXPECT_EQ(e.File1.Pattern(), QStringLiteral("*.swf;*.avi;*.mpg;*.mp3;*.wav;*.wma;*.vob"));
    e.Command3.Click();
    EXPECT_EQ(e.Width(), FrmDIR::kWide);
    e.Command3.Click();
    EXPECT_EQ(e.Width(), FrmDIR::kNarrow);
}

// A Patch that names no folder leaves the list, appends nothing and keeps the dialog open.
TEST_F(Browser, PatchNamingNoFolder) {
    FrmDIR& d = browser.openFolderAdd();
    d.Patch.setText(movies);
    d.Patch.setText(movies + QStringLiteral("/nothing"));
    EXPECT_EQ(d.File1.Path(), movies);
    EXPECT_EQ(d.Label2.Caption(), QStringLiteral("2"));
    d.Command4.Click();
    EXPECT_TRUE(host.added.isEmpty());
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(browser.dialog(), &d);
}

// Skin-folder mode: the labels, ">" and the second OK hidden; OK writes the folder.
TEST_F(Browser, SkinFolderMode) {
    FrmDIR& d = browser.openSkinFolder();
    EXPECT_FALSE(d.inFolderAddMode());
    EXPECT_FALSE(d.Label1.Visible());
    EXPECT_FALSE(d.Label2.Visible());
    EXPECT_FALSE(d.Command3.Visible());
    d.Dir1.setPath(movies);
    d.Command1.Click();
    EXPECT_EQ(host.skins, QStringList{movies});
    EXPECT_EQ(browser.dialog(), nullptr);
    FrmDIR& e = browser.openSkinFolder();
    e.Command2.Click();  // Cancel
    EXPECT_EQ(browser.dialog(), nullptr);
    EXPECT_EQ(host.skins.size(), 1);
}

// Opened again while open it is the same dialog; loaddir turns it to folder-add mode, the
// options dialog leaves the mode as it is. A drive change moves the folder tree.
TEST_F(Browser, OpeningTwiceShowsTheSameDialog) {
    FrmDIR& d = browser.openSkinFolder();
    d.Dir1.setPath(movies);
    FrmDIR& e = browser.openFolderAdd();
    EXPECT_EQ(&d, &e);
    EXPECT_TRUE(e.inFolderAddMode());
    EXPECT_EQ(e.Patch.Text(), movies);
    EXPECT_EQ(&browser.openSkinFolder(), &d);
    EXPECT_TRUE(d.inFolderAddMode());
    d.Drive1.setDrive(QStringLiteral("/"));
    d.Drive1.Change();
    EXPECT_EQ(d.Dir1.Path(), QStringLiteral("/"));
    EXPECT_EQ(d.Patch.Text(), QStringLiteral("/"));
}

TEST(BrowserPaths, JoinedWithOneSlash) {
    EXPECT_EQ(FrmDIR::joinPath("/", "a.swf"), QStringLiteral("/a.swf"));
    EXPECT_EQ(FrmDIR::joinPath("/m/", "a.swf"), QStringLiteral("/m/a.swf"));
    EXPECT_EQ(FrmDIR::joinPath("/m", "a.swf"), QStringLiteral("/m/a.swf"));
}
