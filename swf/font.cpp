/*
 * Stores a parsed font, settles whether its own outlines can be drawn, and builds the system font
 * used in their place.
 */
#include "swf/font.h"

#include <algorithm>

#include "swf/fontmatch.h"
#include "swf/textencoding.h"

namespace swf {

Font::Font(uint16_t id, FontData data) : Character(id), data_(std::move(data)) {
    for (const QPainterPath& g : data_.glyphs) {
        // One drawn glyph is enough, as a space is empty in a good font too.
        if (!g.isEmpty()) {
            hasOutlines_ = true;
            break;
        }
    }
}

Font::Font(uint16_t id, FontData data, std::shared_ptr<const QRawFont> raw)
    : Character(id), data_(std::move(data)), raw_(std::move(raw)) {
    // Here the raw font alone decides; without one, text falls back to a system font.
    hasOutlines_ = raw_ && raw_->isValid();
}

QChar Font::charOf(size_t index) const {
    // The code table may be shorter than the glyph list, or empty.
    if (index >= data_.codes.size()) return {};
    return decodeFontCode(data_.codes[index], data_.wideCodes, data_.swfVersion);
}

QStringList deviceFamilies(const QString& name, bool bold, bool italic) {
    QString family = matchFontFamily(name, bold, italic);
    if (family.isEmpty()) family = name;
    QStringList families{family};
    if (family != "DejaVu Sans") families << "DejaVu Sans";
    return families;
}

}  // namespace swf

namespace swf {

QFont deviceFont(const QString& name, bool bold, bool italic, int pixelSize) {
    QFont font;
    font.setFamilies(deviceFamilies(name, bold, italic));
    // Qt accepts only pixel sizes above zero.
    font.setPixelSize(std::clamp(pixelSize, 1, kMaxLayoutSize));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::ForceOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace swf
