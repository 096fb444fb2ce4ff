#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>
#include <memory>
#include <span>

#include "swf/character.h"

namespace swf {

class Font;

// A text field (DefineEditText), shown with its initial text in a system font.
class EditText : public Character {
  public:
    enum class Align { Left, Right, Center, Justify };
    struct Field {
        Rect bounds;
        QString text;  // plain text; HTML is reduced to its text at parse time
        QString variable;
        QFont font;  // pixel size in twips
        Rgba color{0, 0, 0, 255};
        Align align = Align::Left;
        int leftMargin = 0, rightMargin = 0, indent = 0, leading = 0;  // twips
        bool wordWrap = false, multiline = false, password = false, border = false;
        bool autoSize = false;             // the field grows to its text: not clipped to its bounds
        int height = 12 * kTwipsPerPixel;  // font height, twips
        // The text laid out as outlines (twips), built once at parse time: in the embedded
        // font's glyphs when the field asks for them, else in the system font.
        QPainterPath textPath;
        std::shared_ptr<const Font> outlines;  // the embedded font laid out in, if any
    };
    // The text as shown: one line unless multiline, stars for a password.
    static QString shownText(const Field& f);

    EditText(uint16_t id, Field field);

    const Field& field() const { return field_; }
    // The same field with its text laid out afresh (a script changed text or colour).
    static std::shared_ptr<const EditText> relaidOut(uint16_t id, Field f);

    void draw(QPainter& p, const ColorTransform& cx, uint16_t ratio,
              const DrawOptions& opt) const override;
    QPainterPath outline(uint16_t ratio) const override;
    Rect bounds() const override { return field_.bounds; }
    Extent extent(uint16_t) const override;

  private:
    Field field_;
};

ParseResult parseEditText(std::span<const uint8_t> body, const ParseEnv& env);

class Font;
// Lays out a field's shown text in a font's glyphs: lines broken at newlines and, for a
// word-wrapped multiline field, at the field's width; aligned and spaced by its layout.
QPainterPath layoutWithOutlines(const EditText::Field& f, const Font& font);
// The same in the field's system font.
QPainterPath layoutWithSystemFont(const EditText::Field& f);

}  // namespace swf
