#pragma once

#include <QString>
#include <array>

class FrmOPT;
namespace platform {
class Reports;
class ToolRunner;
}  // namespace platform

// The user's freedesktop folders the registration writes to.
struct XdgDirs {
    QString dataHome;    // $XDG_DATA_HOME: applications/, mime/, icons/
    QString configHome;  // $XDG_CONFIG_HOME: mimeapps.list
    // The current user's (the XDG variables, or ~/.local/share and ~/.config).
    static XdgDirs user();
};

// File-type registration, per user, the freedesktop way: a desktop entry for the player, MIME
// definitions for its own types, the types' icons in the hicolor theme and the player as the
// default application of each ticked type. Nothing here runs a shell.
class FileTypes {
  public:
    static constexpr int kTypes = 3;  // rows of the page: .swf, .pln, .s2p
    static const QString kDesktopId;  // "kvadrik.desktop"

    struct Type {
        QString extension;  // ".swf"
        QString mimeType;   // the standard type for .swf, Kvadrik's own for the others
        QString alias;      // an older name of the type that tools still give, or empty
        QString icon;       // icon name in the theme
        QString comment;
        bool own;  // Kvadrik defines the type, winning over other globs
    };
    static const Type& type(int row);

    // `tools` refreshes the databases with the tools it has. What cannot be written goes to
    // reports.
    FileTypes(XdgDirs dirs, platform::ToolRunner& tools, platform::Reports& reports);

    // Registers each ticked type for the executable `exe`, with the icons of `iconsDir`
    // (.swf.ico, .pln.ico, .s2p.ico); a clear type loses Kvadrik's own entries only. Then
    // the MIME and desktop databases are refreshed where their tools exist. A file that
    // cannot be written is reported, one report each; returns false then.
    bool apply(const std::array<bool, kTypes>& ticked, const QString& exe, const QString& iconsDir);

  private:
    bool writeDesktopEntry(const std::array<bool, kTypes>& ticked, const QString& exe);
    bool writeMimePackage(const std::array<bool, kTypes>& ticked);
    bool writeIcons(const std::array<bool, kTypes>& ticked, const QString& iconsDir);
    bool writeDefaults(const std::array<bool, kTypes>& ticked);
    void refresh();

    XdgDirs dirs_;
    platform::ToolRunner& tools_;
    platform::Reports& reports_;
};

// The "Применить" of the options dialog's page "Типы файлов": the boxes Check2(0..2) applied
// for the running executable with the icons of the program's folder, for the current user.
bool applyFileTypes(FrmOPT& opt);
