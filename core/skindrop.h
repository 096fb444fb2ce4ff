#pragma once

#include "drop/filedrop.h"

struct Program;
namespace tk {
class Form;
}

// Files dropped onto the skin window, taken into the running program: the skin window's
// playlist and the options dialog's current skin.
class SkinWindowDrop final : private FileDrop::Target {
  public:
    explicit SkinWindowDrop(Program& program);
    SkinWindowDrop(const SkinWindowDrop&) = delete;
    SkinWindowDrop& operator=(const SkinWindowDrop&) = delete;

    // Makes `window` (the skin window) take drops; its handlers delegate here.
    void attach(tk::Form& window);

  private:
    void appendMovie(const QString& path) override;
    void loadPlaylist(const QString& file) override;
    void applySkin(const QString& file) override;

    Program& program_;
    FileDrop drop_;
};
