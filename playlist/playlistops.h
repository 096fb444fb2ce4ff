#pragma once

#include <QString>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/listbox.h"

namespace platform {
class FileDialogs;
class Reports;
}  // namespace platform

// The playlist boxes of the skin window and their operations: List(0) holds the full paths
// (hidden), List(1) the display names; the current entry is List(1)'s selection. Both exist
// once a skin load has made them; before that every operation does nothing. Failures are
// reported in one line; a playlist file that gives nothing leaves the playlist as it is.
class PlaylistBoxes {
  public:
    // What a double click on the playlist asks of the rest of the window: play `path` (empty:
    // no entry is current) from the movie's first frame.
    class Player {
      public:
        virtual void playEntry(const QString& path) = 0;

      protected:
        ~Player() = default;
    };

    // `folder` is the program's folder, where pl.plw lies.
    PlaylistBoxes(tk::ControlArray<tk::ListBox>& list, const QString& folder,
                  platform::FileDialogs& dialogs, platform::Reports& reports, Player& player);

    void svskd();    // writes pl.plw
    void loskd();    // appends the entries of pl.plw
    void clear();    // empties both lists; playback goes on
    void delfile();  // removes the current entry; the one that followed becomes current
    void savpl();    // save dialog; writes the playlist to the chosen name + ".pln"
    void lodpl();    // open dialog; replaces the playlist with the file's entries
    // Replaces the playlist with the entries of the playlist file `name`, as lodpl does with
    // the file chosen in its dialog.
    void lodpl(const QString& name);
    // DblClick of the List array: plays the current entry from frame 1.
    void List_DblClick(int index);

  private:
    bool hasPlaylist() const { return List.exists(0) && List.exists(1); }
    QString plwPath() const { return folder_ + QStringLiteral("/pl.plw"); }

    tk::ControlArray<tk::ListBox>& List;
    const QString& folder_;
    platform::FileDialogs& dialogs_;
    platform::Reports& reports_;
    Player& player_;
};
