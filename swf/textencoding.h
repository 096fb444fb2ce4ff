#pragma once

#include <QString>
#include <string_view>

namespace swf {

// Text bytes of a movie: UTF-8 from version 6 on, the author's single-byte code page
// before (taken as Windows-1251, the code page of this player's users).
QString decodeMovieText(std::string_view bytes, int swfVersion);
// One character code of a font's code table; codes are UCS-2 from version 6 on or when
// the table is wide, else single bytes of the code page above.
QChar decodeFontCode(uint16_t code, bool wide, int swfVersion);

}  // namespace swf
