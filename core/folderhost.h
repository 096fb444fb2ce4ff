#pragma once

#include "playlist/frmdir.h"

struct Program;

// The folder browser's view of the running program: the skin window's playlist and the
// options dialog's skins folder.
class ProgramFolderHost : public FolderBrowserHost {
  public:
    explicit ProgramFolderHost(Program& program) : program_(program) {}
    void appendToPlaylist(const QString& path) override;
    void setSkinsFolder(const QString& folder) override;

  private:
    Program& program_;
};
