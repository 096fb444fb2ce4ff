#include "settings/filetypes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>
#include <QStandardPaths>

#include "platform/services/program.h"
#include "platform/services/reports.h"
#include "platform/services/toolrunner.h"
#include "settings/frmopt.h"
#include "settings/xdgfiles.h"

namespace {

const QString kMarker = QStringLiteral("X-Kvadrik-Registration=true\n");
const QString kAppIcon = QStringLiteral("kvadrik");
const QString kIconSize = QStringLiteral("64x64");

void report(platform::Reports& r, const QString& path, const QString& why) {
    r.report(path, QStringLiteral("cannot register the file types: ") + why);
}

bool writeFile(platform::Reports& r, const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        report(r, path, QStringLiteral("cannot make its folder"));
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        report(r, path, f.errorString());
        return false;
    }
    return true;
}

bool removeFile(platform::Reports& r, const QString& path) {
    if (!QFileInfo(path).isFile() || QFile::remove(path)) return true;
    report(r, path, QStringLiteral("cannot remove it"));
    return false;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool anyTicked(const std::array<bool, FileTypes::kTypes>& ticked) {
    for (bool t : ticked)
        if (t) return true;
    return false;
}

// The type and its older name: xdg-utils look a default up under the name a tool gave,
// without resolving aliases.
QStringList namesOf(const FileTypes::Type& t) {
    return t.alias.isEmpty() ? QStringList{t.mimeType} : QStringList{t.mimeType, t.alias};
}

QString xmlEscaped(const QString& s) {
    return s.toHtmlEscaped();
}

}  // namespace

const QString FileTypes::kDesktopId = QStringLiteral("kvadrik.desktop");

XdgDirs XdgDirs::user() {
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
}

const FileTypes::Type& FileTypes::type(int row) {
    static const Type types[kTypes] = {
        {QStringLiteral(".swf"), QStringLiteral("application/vnd.adobe.flash.movie"),
         QStringLiteral("application/x-shockwave-flash"), QStringLiteral("kvadrik-swf"),
         QStringLiteral("Flash movie"), false},
        {QStringLiteral(".pln"), QStringLiteral("application/x-kvadrik-playlist"), QString(),
         QStringLiteral("kvadrik-pln"), QStringLiteral("Kvadrik playlist"), true},
        {QStringLiteral(".s2p"), QStringLiteral("application/x-kvadrik-skin"), QString(),
         QStringLiteral("kvadrik-s2p"), QStringLiteral("Kvadrik skin"), true},
    };
    return types[row];
}

FileTypes::FileTypes(XdgDirs dirs, platform::ToolRunner& tools, platform::Reports& reports)
    : dirs_(std::move(dirs)), tools_(tools), reports_(reports) {}

bool FileTypes::apply(const std::array<bool, kTypes>& ticked, const QString& exe,
                      const QString& iconsDir) {
    bool ok = writeMimePackage(ticked);
    ok = writeIcons(ticked, iconsDir) && ok;
    ok = writeDesktopEntry(ticked, exe) && ok;
    ok = writeDefaults(ticked) && ok;
    refresh();
    return ok;
}

// Ours is the one with the marker; a desktop entry of that name the user made stays.
bool FileTypes::writeDesktopEntry(const std::array<bool, kTypes>& ticked, const QString& exe) {
    const QString path = dirs_.dataHome + QStringLiteral("/applications/") + kDesktopId;
    const bool ours =
        !QFileInfo::exists(path) || readFile(path).contains(kMarker.trimmed().toUtf8());
    if (!ours) return true;
    if (!anyTicked(ticked)) return removeFile(reports_, path);
    QStringList types;
    for (int i = 0; i < kTypes; ++i)
        if (ticked[i]) types << namesOf(type(i));
    return writeFile(reports_, path, (xdg::desktopEntry(exe, types) + kMarker).toUtf8());
}

// Kvadrik's own types win over other definitions of their globs by a higher weight.
bool FileTypes::writeMimePackage(const std::array<bool, kTypes>& ticked) {
    const QString path = dirs_.dataHome + QStringLiteral("/mime/packages/kvadrik.xml");
    if (!anyTicked(ticked)) return removeFile(reports_, path);
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (int i = 0; i < kTypes; ++i) {
        if (!ticked[i]) continue;
        const Type& t = type(i);
        xml += QStringLiteral("  <mime-type type=\"%1\">\n").arg(t.mimeType);
        xml += QStringLiteral("    <comment>%1</comment>\n").arg(xmlEscaped(t.comment));
        xml += QStringLiteral("    <icon name=\"%1\"/>\n").arg(t.icon);
        xml += QStringLiteral("    <glob pattern=\"*%1\"%2/>\n")
                   .arg(t.extension, t.own ? QStringLiteral(" weight=\"80\"") : QString());
        if (!t.alias.isEmpty()) xml += QStringLiteral("    <alias type=\"%1\"/>\n").arg(t.alias);
        xml += QStringLiteral("  </mime-type>\n");
    }
    xml += QStringLiteral("</mime-info>\n");
    return writeFile(reports_, path, xml.toUtf8());
}

// The icons as PNG pictures of the hicolor theme; the player's own is the movie type's.
bool FileTypes::writeIcons(const std::array<bool, kTypes>& ticked, const QString& iconsDir) {
    const QString base = dirs_.dataHome + QStringLiteral("/icons/hicolor/") + kIconSize;
    bool ok = true;
    for (int i = 0; i < kTypes; ++i) {
        const QString png =
            base + QStringLiteral("/mimetypes/") + type(i).icon + QStringLiteral(".png");
        if (!ticked[i]) {
            ok = removeFile(reports_, png) && ok;
            continue;
        }
        const QString ico =
            iconsDir + QLatin1Char('/') + type(i).extension + QStringLiteral(".ico");
        const QImage img(ico);
        if (img.isNull()) {
            report(reports_, ico, QStringLiteral("cannot read the icon"));
            ok = false;
            continue;
        }
        const QImage icon = img.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QByteArray bytes;
        {
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            icon.save(&buf, "PNG");
        }
        ok = writeFile(reports_, png, bytes) && ok;
        if (i == 0)
            ok = writeFile(reports_, base + QStringLiteral("/apps/") + kAppIcon + ".png", bytes) &&
                 ok;
    }
    return ok;
}

bool FileTypes::writeDefaults(const std::array<bool, kTypes>& ticked) {
    const QString path = dirs_.configHome + QStringLiteral("/mimeapps.list");
    const QString before = QString::fromUtf8(readFile(path));
    QString text = before;
    for (int i = 0; i < kTypes; ++i)
        for (const QString& name : namesOf(type(i)))
            text = ticked[i] ? xdg::setDefault(text, name, kDesktopId)
                             : xdg::removeApp(text, name, kDesktopId);
    if (text == before) return true;
    return writeFile(reports_, path, text.toUtf8());
}

void FileTypes::refresh() {
    const QString mime = QStringLiteral("update-mime-database");
    const QString desktop = QStringLiteral("update-desktop-database");
    const QString mimeDir = dirs_.dataHome + QStringLiteral("/mime");
    const QString appDir = dirs_.dataHome + QStringLiteral("/applications");
    if (tools_.has(mime) && QFileInfo(mimeDir + QStringLiteral("/packages")).isDir())
        tools_.run(mime, {mimeDir});
    if (tools_.has(desktop) && QFileInfo(appDir).isDir())
        tools_.run(desktop, {QStringLiteral("-q"), appDir});
}

bool applyFileTypes(FrmOPT& opt) {
    std::array<bool, FileTypes::kTypes> ticked{};
    for (int i = 0; i < FileTypes::kTypes; ++i)
        ticked[i] = opt.Check2.exists(i) && opt.Check2(i).Value() == 1;
    FileTypes ft(XdgDirs::user(), opt.program.services.tools, opt.program.services.reports);
    return ft.apply(ticked, QCoreApplication::applicationFilePath(),
                    opt.program.folder + QStringLiteral("/icons"));
}
