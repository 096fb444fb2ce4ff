#pragma once

#include <QString>
#include <vector>

#include "swf/types.h"

namespace swf {

enum class TextAlign { Left, Right, Center, Justify };

// How a run of a text field's text looks. Sizes in twips.
struct TextFormat {
    QString face;
    int size = 12 * kTwipsPerPixel;
    Rgba color{0, 0, 0, 255};
    bool bold = false, italic = false, underline = false;
    bool operator==(const TextFormat&) const = default;
};

struct TextRun {
    QString text;
    TextFormat format;
};

// One paragraph: its runs (a line break inside it is '\n'), its alignment and spacing.
struct TextParagraph {
    std::vector<TextRun> runs;
    TextAlign align = TextAlign::Left;
    int indent = 0, blockIndent = 0, leading = 0;  // twips
    bool bullet = false;
    std::vector<int> tabStops;  // twips from the left margin
};

// The HTML a text field may hold: <b> <i> <u> <font face size color> <p align> <br> <li>
// <textformat indent blockindent leading tabstops>, the usual entities; other tags are
// dropped and their text kept. `base` is the field's own format and paragraph settings.
std::vector<TextParagraph> parseHtmlText(const QString& html, const TextFormat& base,
                                         const TextParagraph& baseParagraph);
// Plain text as paragraphs of one run each, split at line ends.
std::vector<TextParagraph> plainParagraphs(const QString& text, const TextFormat& base,
                                           const TextParagraph& baseParagraph);
// The text alone: paragraphs joined by '\n'.
QString paragraphsText(const std::vector<TextParagraph>& paragraphs);

}  // namespace swf
