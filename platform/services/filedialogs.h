#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace platform {

// The open/save file dialog and the colour dialog. A filter is written as on Windows,
// "description|pattern|description|pattern…", a pattern being ";"-separated masks.
// A cancelled file dialog gives the empty name.
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    virtual QString openFile(const QString& filter, const QString& title = {}) = 0;
    virtual QString saveFile(const QString& filter, const QString& title = {}) = 0;
    // A folder chosen by the user, starting at `start`; the empty name when cancelled.
    virtual QString chooseFolder(const QString& start) = 0;
    // The chosen colour as 0x00BBGGRR; nothing when cancelled.
    virtual std::optional<uint32_t> chooseColor(uint32_t initial) = 0;
};

}  // namespace platform
