#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class Reports;
}

// Files dropped onto the skin window from another program: movies join the playlist as the
// open dialog's choice does, a folder gives its movies as the folder browser's OK does, a
// playlist file replaces the playlist as loading one does, and a skin file is applied as a
// skin chosen in the options dialog. Nothing else is taken.
class FileDrop {
  public:
    // What a drop changes.
    class Target {
      public:
        // Appends one movie with its numbered display name.
        virtual void appendMovie(const QString& path) = 0;
        // Replaces the playlist with the entries of a playlist file.
        virtual void loadPlaylist(const QString& file) = 0;
        // Loads and shows a skin file as the current skin (not yet stored).
        virtual void applySkin(const QString& file) = 0;

      protected:
        ~Target() = default;
    };

    enum class Kind { None, Movie, Folder, Playlist, Skin };

    FileDrop(Target& target, platform::Reports& reports);

    // What a dropped path is, by its file name's ending (any case) and what is there.
    static Kind kindOf(const QString& path);
    // Whether dropping `files` would take any of them.
    static bool accepts(const QStringList& files);
    // Takes the files. Movies and folders are appended in the order given. A playlist or a
    // skin is taken only when dropped by itself, as each replaces what the player shows;
    // what is not taken is said in one line each.
    void drop(const QStringList& files);

  private:
    void appendFolder(const QString& folder);

    Target& target_;
    platform::Reports& reports_;
};
