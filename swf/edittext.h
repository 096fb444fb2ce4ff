#pragma once

#include <QFont>
#include <QPainterPath>
#include <QString>
#include <memory>
#include <span>

#include "swf/character.h"
#include "swf/htmltext.h"
#include "swf/pathpieces.h"

namespace swf {

class Font;

// A text field (DefineEditText), shown with its initial text: plain, or the HTML subset of
// the authoring tool, in the embedded font's outlines or in system fonts.
class EditText : public Character {
  public:
    using Align = TextAlign;
    struct Ink {
        QPainterPath path;  // twips
        Rgba color;
        PathPieces pieces;  // of `path`, for drawing in tiles
    };
    struct Field {
        Rect bounds;
        QString text;  // the text alone; HTML is reduced to its text at parse time
        std::vector<TextParagraph> paragraphs;  // the text as shown, with its formats
        QString variable;
        QFont font;  // pixel size in twips
        Rgba color{0, 0, 0, 255};
        Align align = Align::Left;
        int leftMargin = 0, rightMargin = 0, indent = 0, leading = 0;  // twips
        bool wordWrap = false, multiline = false, password = false, border = false;
        bool autoSize = false;             // the field grows to its text: not clipped to its bounds
        int height = 12 * kTwipsPerPixel;  // font height, twips
        // The text laid out as outlines, one path a colour, built at parse time and again
        // when a script changes the field: in the embedded font's glyphs when the field asks
        // for them, else in system fonts.
        std::vector<Ink> ink;
        std::shared_ptr<const Font> outlines;  // the embedded font laid out in, if any
    };
    // The paragraphs as shown: one line unless multiline, stars for a password.
    static std::vector<TextParagraph> shownParagraphs(const Field& f);

    // Where the laid-out text draws, in twips.
    static QRectF inkBounds(const Field& f);

    EditText(uint16_t id, Field field);

    const Field& field() const { return field_; }
    // The same field with its text laid out afresh (a script changed text or colour): its
    // text becomes one run in the field's own format.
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

// Lays out a field's shown text in a font's glyphs: lines broken at newlines and, for a
// word-wrapped multiline field, at the field's width; aligned and spaced by its layout and
// kerned by its kerning pairs. Runs take their size, colour and underline.
std::vector<EditText::Ink> layoutWithOutlines(const EditText::Field& f, const Font& font);
// The same in system fonts: each run's face, size, weight, slant, colour and underline.
std::vector<EditText::Ink> layoutWithSystemFont(const EditText::Field& f);

}  // namespace swf
