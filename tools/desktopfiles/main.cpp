// kvadrik-desktopfiles ICONS OUTDIR: writes the desktop entry, the MIME package and the
// hicolor icons of an installed Kvadrik under OUTDIR (applications/, mime/, icons/), laid
// out as <prefix>/share. They are the files a user's registration writes, for every type.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "platform/linux/stderrreports.h"
#include "platform/services/toolrunner.h"
#include "settings/filetypes.h"

namespace {

// The package's files are written into a staging tree: the package manager refreshes the
// system's databases when the package is installed, so no tool is run here.
class NoTools : public platform::ToolRunner {
  public:
    bool has(const QString&) const override { return false; }
    bool run(const QString&, const QStringList&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kvadrik-desktopfiles ICONS OUTDIR\n");
        return 2;
    }
    const QString out = QDir(args[2]).absolutePath();
    // mimeapps.list is a user's choice; the package has none, so it goes to a scratch folder.
    platform::StderrReports reports;
    NoTools tools;
    FileTypes ft({out, out + QStringLiteral("/.unused-config")}, tools, reports);
    const bool ok = ft.apply({true, true, true}, QStringLiteral("kvadrik"), args[1]);
    QDir(out + QStringLiteral("/.unused-config")).removeRecursively();
    return ok ? 0 : 1;
}
