#pragma once

#include <QImage>
#include <QString>
#include <map>

namespace skingen {

// Every bitmap of the skin folder, by its name relative to the folder ("BTN/3BTN2.bmp",
// "7.bmp"), as opaque RGB images.
std::map<QString, QImage> skinPictures();

// The file-type icons, by file name (".swf.ico", ".pln.ico", ".s2p.ico"), with alpha.
std::map<QString, QImage> fileIcons();

}  // namespace skingen
