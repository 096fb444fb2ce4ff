#include "swf/textencoding.h"

#include <QStringDecoder>

namespace swf {
namespace {

QString decodeAnsi(std::string_view bytes) {
    QStringDecoder decoder("windows-1251");
    if (!decoder.isValid()) return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    return decoder(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

}  // namespace

QString decodeMovieText(std::string_view bytes, int swfVersion) {
    if (swfVersion >= 6) return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    return decodeAnsi(bytes);
}

QChar decodeFontCode(uint16_t code, bool wide, int swfVersion) {
    if (wide || swfVersion >= 6 || code > 0xff) return QChar(code);
    char c = static_cast<char>(code);
    QString s = decodeAnsi(std::string_view(&c, 1));
    return s.isEmpty() ? QChar(code) : s.front();
}

}  // namespace swf
