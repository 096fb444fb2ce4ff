#pragma once

#include <QString>
#include <QStringList>

// The freedesktop files of the registration, as text.
namespace xdg {

// The Exec value that runs `exe` on one file: the path (in double quotes when it holds a
// character the Desktop Entry rules reserve, a backslash then put before each double quote,
// backquote, dollar sign and backslash in it), then "%f"; written
// with the escapes of a desktop entry's string values (a backslash doubled, a line break as
// backslash-n) and a percent sign doubled.
QString execLine(const QString& exe);

// A desktop entry for the player running `exe`, opening the given MIME types.
QString desktopEntry(const QString& exe, const QStringList& mimeTypes);

// mimeapps.list: `text` with `desktopId` made the default application of `mimeType` (first
// in its list, other applications kept after it) and added to its associations.
QString setDefault(const QString& text, const QString& mimeType, const QString& desktopId);
// `text` with `desktopId` taken out of the default and added applications of `mimeType`;
// other applications' entries stay as they are.
QString removeApp(const QString& text, const QString& mimeType, const QString& desktopId);

}  // namespace xdg
