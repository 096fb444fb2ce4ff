#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/fakes/fake_reports.h"
#include "platform/fakes/fake_tools.h"
#include "platform/linux/processtools.h"
#include "settings/filetypes.h"
#include "settings/xdgfiles.h"
#include "tests/support/app_fixture.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

const QString kIcons = QStringLiteral(KVADRIK_SOURCE_DIR "/icons");
const QString kSwf = QStringLiteral("application/vnd.adobe.flash.movie");
const QString kPln = QStringLiteral("application/x-kvadrik-playlist");
const QString kS2p = QStringLiteral("application/x-kvadrik-skin");
const QString kFlashAlias = QStringLiteral("application/x-shockwave-flash");

bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A user's XDG tree in a temporary folder, with the desktop tools run inside it only.
class Xdg : public ::testing::Test {
  protected:
    void SetUp() override {
        dirs = {tmp.path() + QStringLiteral("/data"), tmp.path() + QStringLiteral("/config")};
        QDir().mkpath(dirs.dataHome);
        QDir().mkpath(dirs.configHome);
    }
    // Runs a tool with this tree as the user's. xdg-mime is told a GNOME desktop, so that it
    // asks gio, as file managers do: its generic way (the mimetype tool) lets the system's
    // globs win over the user's whatever their weights.
    QString tool(const QString& program, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                              "XDG_SESSION_DESKTOP"})
            env.remove(QLatin1String(v));
        env.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dirs.dataHome);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dirs.configHome);
        env.insert(QStringLiteral("HOME"), tmp.path());
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStandardPaths::findExecutable(program), args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    bool haveTools() {
        for (const char* t : {"xdg-mime", "gio", "update-mime-database"})
            if (QStandardPaths::findExecutable(QLatin1String(t)).isEmpty()) return false;
        return true;
    }
    QString file(const QString& name) {
        const QString p = tmp.path() + QLatin1Char('/') + name;
        write(p, "x");
        return p;
    }
    QString mimeapps() { return QString::fromUtf8(read(dirs.configHome + "/mimeapps.list")); }

    QTemporaryDir tmp;
    XdgDirs dirs;
    platform::ProcessTools tools;
    platform::FakeReports reports;
};

}  // namespace

// A path with a reserved character is quoted as one argument; % is doubled, \ is doubled
// twice; a plain path stays bare.
TEST(ExecLine, QuotesThePathByTheDesktopEntryRules) {
    const struct {
        const char* exe;
        const char* exec;
    } cases[] = {
        {"/usr/bin/kvadrik", "/usr/bin/kvadrik %f"},
        {"kvadrik", "kvadrik %f"},
        {"/opt/my player/kvadrik", R"("/opt/my player/kvadrik" %f)"},
        {R"(/o/a"b/kvadrik)", R"("/o/a\\"b/kvadrik" %f)"},
        {"/o/$HOME/kvadrik", R"("/o/\\$HOME/kvadrik" %f)"},
        {"/o/`id`/kvadrik", R"("/o/\\`id\\`/kvadrik" %f)"},
        {"/o/100%f/kvadrik", "/o/100%%f/kvadrik %f"},
        {"/o/100% sure/kvadrik", R"("/o/100%% sure/kvadrik" %f)"},
        {R"(/o/a\b/kvadrik)", R"("/o/a\\\\b/kvadrik" %f)"},
        {"/o/it's/kvadrik", R"("/o/it's/kvadrik" %f)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xdg::execLine(QString::fromUtf8(c.exe)), QString::fromUtf8(c.exec)) << c.exe;
}

// A launcher reads the Exec line back to the very path: an executable in a folder whose
// name holds blanks, quotes, $, backquotes and a backslash is started with the opened file
// as its one argument. (gio looks the program up before it undoes "%%", so a "%" in the
// path is checked by the table above only.)
TEST_F(Xdg, LauncherRunsTheQuotedPath) {
    if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        GTEST_SKIP() << "gio is not installed";
    const QString folder = tmp.path() + QStringLiteral(R"(/my "odd" $HOME `id` a\b it's)");
    const QString exe = folder + QStringLiteral("/kvadrik");
    const QString out = tmp.path() + QStringLiteral("/args.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
    // Opened before the launch, so the program's write finds a reader.
    const int fd = ::open(QFile::encodeName(out).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(write(exe, ("#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + out + "'\n").toUtf8()));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString entry = tmp.path() + QStringLiteral("/kvadrik.desktop");
    ASSERT_TRUE(write(entry, xdg::desktopEntry(exe, {kSwf}).toUtf8()));
    const QString movie = file(QStringLiteral("a movie.swf"));
    tool(QStringLiteral("gio"), {QStringLiteral("launch"), entry, movie});
    // gio launch returns once the program is started: wait for its lines, up to a minute.
    QByteArray got;
    while (!got.endsWith(".swf\n")) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 60000) <= 0) break;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) got.append(buf, n);
        if (n == 0) break;  // the program closed its end
    }
    ::close(fd);
    EXPECT_EQ(QString::fromUtf8(got), exe + QLatin1Char('\n') + movie + QLatin1Char('\n'));
}

// All three types ticked: the desktop tools see Kvadrik's types for the globs (the playlist
// type over Debian's own *.pln) and Kvadrik as their default application.
TEST_F(Xdg, RegisteredTypesReadBackThroughXdgMime) {
    if (!haveTools()) GTEST_SKIP() << "xdg-mime, gio or update-mime-database missing";
    FileTypes ft(dirs, tools, reports);
    ASSERT_TRUE(ft.apply({true, true, true}, QStringLiteral("/opt/my player/kvadrik"), kIcons));
    const QString q = QStringLiteral("query");
    EXPECT_EQ(tool("xdg-mime", {q, "filetype", file("a.pln")}), kPln);
    EXPECT_EQ(tool("xdg-mime", {q, "filetype", file("b.s2p")}), kS2p);
    EXPECT_EQ(tool("xdg-mime", {q, "filetype", file("c.swf")}), kSwf);
    for (const QString& t : {kSwf, kFlashAlias, kPln, kS2p})
        EXPECT_EQ(tool("xdg-mime", {q, "default", t}), FileTypes::kDesktopId) << t.toStdString();
    const QString entry = QString::fromUtf8(read(dirs.dataHome + "/applications/kvadrik.desktop"));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/my player/kvadrik\" %f\n")));
    EXPECT_TRUE(entry.contains(kSwf + ";" + kFlashAlias + ";" + kPln + ";" + kS2p + ";"));
    for (const char* icon : {"mimetypes/kvadrik-swf", "mimetypes/kvadrik-pln",
                             "mimetypes/kvadrik-s2p", "apps/kvadrik"}) {
        const QImage img(dirs.dataHome + "/icons/hicolor/64x64/" + icon + ".png");
        EXPECT_EQ(img.size(), QSize(64, 64)) << icon;
    }
    // Applying again writes the same files.
    const QString before = mimeapps();
    ASSERT_TRUE(ft.apply({true, true, true}, QStringLiteral("/opt/my player/kvadrik"), kIcons));
    EXPECT_EQ(mimeapps(), before);

    // All cleared: the playlist glob goes back to Debian's type; nothing of Kvadrik is left.
    ASSERT_TRUE(ft.apply({false, false, false}, QStringLiteral("/opt/my player/kvadrik"), kIcons));
    EXPECT_NE(tool("xdg-mime", {q, "filetype", file("a.pln")}), kPln);
    EXPECT_FALSE(QFile::exists(dirs.dataHome + "/applications/kvadrik.desktop"));
    EXPECT_FALSE(QFile::exists(dirs.dataHome + "/mime/packages/kvadrik.xml"));
    EXPECT_FALSE(mimeapps().contains(FileTypes::kDesktopId));
}

// Clearing a type takes out only Kvadrik: another program's default comes back, and a type
// whose default is another program's is left alone.
TEST_F(Xdg, ClearingLeavesOtherProgramsDefaults) {
    if (!haveTools()) GTEST_SKIP() << "xdg-mime, gio or update-mime-database missing";
    ASSERT_TRUE(write(dirs.dataHome + "/applications/other.desktop",
                      "[Desktop Entry]\nType=Application\nName=Other\nExec=other %f\n"
                      "MimeType=" +
                          kSwf.toUtf8() + ";" + kS2p.toUtf8() + ";\n"));
    ASSERT_TRUE(write(dirs.configHome + "/mimeapps.list",
                      "[Default Applications]\n" + kSwf.toUtf8() + "=other.desktop;\n" +
                          kS2p.toUtf8() + "=other.desktop;\ntext/plain=editor.desktop;\n"));
    FileTypes ft(dirs, tools, reports);
    ASSERT_TRUE(ft.apply({true, false, false}, QStringLiteral("/usr/bin/kvadrik"), kIcons));
    const QString q = QStringLiteral("query");
    EXPECT_EQ(tool("xdg-mime", {q, "default", kSwf}), FileTypes::kDesktopId);
    EXPECT_TRUE(mimeapps().contains(kSwf + "=kvadrik.desktop;other.desktop;"));
    ASSERT_TRUE(ft.apply({false, false, false}, QStringLiteral("/usr/bin/kvadrik"), kIcons));
    EXPECT_EQ(tool("xdg-mime", {q, "default", kSwf}), QStringLiteral("other.desktop"));
    EXPECT_EQ(tool("xdg-mime", {q, "default", kS2p}), QStringLiteral("other.desktop"));
    EXPECT_EQ(mimeapps(), "[Default Applications]\n" + kSwf + "=other.desktop;\n" + kS2p +
                              "=other.desktop;\ntext/plain=editor.desktop;\n");
}

// The databases are refreshed only by the tools that exist, each run on its own folder.
TEST_F(Xdg, DatabasesRefreshedWhereTheToolsExist) {
    platform::FakeTools fake;
    FileTypes ft(dirs, fake, reports);
    ASSERT_TRUE(ft.apply({false, true, false}, QStringLiteral("/usr/bin/kvadrik"), kIcons));
    EXPECT_TRUE(fake.runs.isEmpty());
    fake.installed = QStringList{"update-mime-database", "update-desktop-database"};
    ASSERT_TRUE(ft.apply({false, true, false}, QStringLiteral("/usr/bin/kvadrik"), kIcons));
    EXPECT_EQ(fake.runs,
              QStringList({"update-mime-database " + dirs.dataHome + "/mime",
                           "update-desktop-database -q " + dirs.dataHome + "/applications"}));
}

// A tree that cannot be written: false with one report for each file, nothing else changes.
TEST_F(Xdg, UnwritableTreeIsReported) {
    write(tmp.path() + "/plain", "x");
    dirs = {tmp.path() + "/plain/data", tmp.path() + "/plain/config"};
    platform::FakeTools none;
    FileTypes ft(dirs, none, reports);
    EXPECT_FALSE(ft.apply({true, false, false}, QStringLiteral("/usr/bin/kvadrik"), kIcons));
    // The MIME package, two icons, the desktop entry and mimeapps.list.
    ASSERT_EQ(reports.lines.size(), 5) << reports.text();
    for (const QString& line : reports.lines)
        EXPECT_TRUE(line.startsWith(tmp.path() + "/plain/") &&
                    line.contains(": cannot register the file types: "))
            << line.toStdString();
    EXPECT_EQ(read(tmp.path() + "/plain"), "x");
}

// The page's "Применить": the ticked boxes of the options dialog, for the running program,
// into the user's folders named by the XDG variables.
TEST_F(Xdg, ApplyOfTheOptionsPage) {
    const QByteArray oldData = qgetenv("XDG_DATA_HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_DATA_HOME", dirs.dataHome.toUtf8());
    qputenv("XDG_CONFIG_HOME", dirs.configHome.toUtf8());
    coretest::App a;
    QDir().mkpath(a.path("icons"));
    QFile::copy(kIcons + "/.pln.ico", a.path("icons/.pln.ico"));
    a.start();
    a.opt().Check2(1).setValue(1);
    const bool ok = applyFileTypes(a.opt());
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    ASSERT_TRUE(ok);
    EXPECT_EQ(mimeapps(), "[Default Applications]\n" + kPln + "=kvadrik.desktop;\n\n" +
                              "[Added Associations]\n" + kPln + "=kvadrik.desktop;\n");
    const QString entry = QString::fromUtf8(read(dirs.dataHome + "/applications/kvadrik.desktop"));
    EXPECT_TRUE(entry.contains(xdg::execLine(QCoreApplication::applicationFilePath())));
    EXPECT_TRUE(entry.contains("MimeType=" + kPln + ";\n"));
    EXPECT_FALSE(QImage(dirs.dataHome + "/icons/hicolor/64x64/mimetypes/kvadrik-pln.png").isNull());
}
