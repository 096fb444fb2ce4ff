/*
 * Sets a field's text with Qt's text layout and turns the glyphs into outlines, one path a colour.
 * Lines are positioned in layout units, which are twips divided by a factor that keeps large fonts
 * within a size limit; toField brings the results back to twips in the field's place. Each
 * paragraph starts at the height where the one before ended. The builder's final step, which the
 * embedded font layout uses too, is also defined here.
 */
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>

#include "swf/edittext.h"
#include "swf/edittextink.h"
#include "swf/font.h"
#include "swf/shapegeometry.h"

// Text fields laid out in system fonts.
namespace swf {

// The pieces are made after settlePath, so that they match the path stored beside them. Moving the
// ink out ends the builder's use.
std::vector<EditText::Ink> InkBuilder::take() {
    for (EditText::Ink& ink : ink_) {
        settlePath(ink.path);
        ink.pieces = PathPieces(ink.path);
    }
    return std::move(ink_);
}

namespace {

Qt::Alignment alignment(TextAlign a) {
    switch (a) {
        case TextAlign::Right:
            return Qt::AlignRight;
        case TextAlign::Center:
            return Qt::AlignHCenter;
        case TextAlign::Justify:
            return Qt::AlignJustify;
        case TextAlign::Left:
            break;
    }
    // Placed after the switch rather than in a default case, so that a compiler can warn when an
    // alignment is added and not handled.
    return Qt::AlignLeft;
}

// Fonts are laid out at most kMaxLayoutSize high: a field whose largest run is bigger is
// laid out in units of `k` twips and its outlines scaled up by k.
double layoutUnit(const std::vector<TextParagraph>& paragraphs, int fieldHeight) {
    // Starts from the field's height, which also covers a field without runs. A largest run of
    // twice kMaxLayoutSize gives a unit of 2: the text is laid out at half size and its outlines
    // doubled. Smaller text keeps a unit of 1.
    int largest = fieldHeight;
    for (const TextParagraph& p : paragraphs)
        for (const TextRun& r : p.runs) largest = std::max(largest, r.format.size);
    return std::max(1.0, double(largest) / kMaxLayoutSize);
}

class SystemLayout {
  public:
    explicit SystemLayout(const EditText::Field& f)
        : f_(f), paragraphs_(EditText::shownParagraphs(f)), k_(layoutUnit(paragraphs_, f.height)) {
        // Kept in twips and at least 1, even when the margins use up the box.
        width_ = std::max(1.0, f.bounds.width() - 2 * kFieldGutter - f.leftMargin - f.rightMargin);
    }

    std::vector<EditText::Ink> run() {
        double y = 0;  // layout units below the field's top gutter
        for (const TextParagraph& para : paragraphs_) {
            // Once the line limit is reached, later paragraphs are not even prepared.
            if (lines_ >= kMaxFieldLines) break;
            y = paragraph(para, y);
        }
        return ink_.take();
    }

  private:
    QFont fontOf(const TextFormat& fmt) const {
        QFont font = deviceFont(fmt.face, fmt.bold, fmt.italic,
                                static_cast<int>(std::lround(fmt.size / k_)));
        font.setUnderline(false);  // drawn with the ink, in the run's colour
        return font;
    }

    double paragraph(const TextParagraph& para, double y) {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        // The first run's format gives the layout its base font and the bullet its size. Without
        // runs, the field's own font family and height stand in.
        const TextFormat base =
            para.runs.empty() ? TextFormat{f_.font.family(), f_.height} : para.runs.front().format;
        // One range for each run, even an empty one, because inkOf pairs range i with run i. Runs
        // "ab" and "cde" give start 0, length 2 and start 2, length 3.
        for (const TextRun& r : para.runs) {
            QTextLayout::FormatRange range;
            range.start = int(text.size());
            range.length = int(r.text.size());
            range.format.setFont(fontOf(r.format));
            formats << range;
            text += r.text;
        }
        // Qt's layout breaks a line at this separator. One character replaces one, so the ranges
        // above still fit.
        text.replace('\n', QChar::LineSeparator);
        QTextLayout layout(text, fontOf(base));
        layout.setFormats(formats);
        QTextOption option(alignment(para.align));
        option.setWrapMode(f_.wordWrap && f_.multiline ? QTextOption::WordWrap
                                                       : QTextOption::NoWrap);
        QList<qreal> tabs;
        for (int stop : para.tabStops) tabs << stop / k_;
        // Without stops of its own the paragraph keeps Qt's default tab distance.
        if (!tabs.isEmpty()) option.setTabArray(tabs);
        layout.setTextOption(option);
        const double block = (para.blockIndent + (para.bullet ? base.size : 0)) / k_;
        layout.beginLayout();
        // `n` counts within the paragraph and decides the indent; `lines_` counts across the field
        // and enforces the limit.
        for (int n = 0; lines_ < kMaxFieldLines; ++n, ++lines_) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            const double indent = block + (n == 0 ? para.indent / k_ : 0);
            // The indent comes off the width, so the right edge stays put: with a width of 2000, a
            // unit of 1 and an indent of 200, the first line is 1800 wide from 200 and the next is
            // 2000 wide from 0.
            line.setLineWidth(std::max(1.0, width_ / k_ - indent));
            line.setPosition(QPointF(indent, y));
            // Leading is in twips and must be divided like the other distances, or it would grow
            // with the unit.
            y += line.height() + para.leading / k_;
        }
        layout.endLayout();
        inkOf(layout, para, formats);
        if (para.bullet && layout.lineCount() > 0) {
            QTextLine first = layout.lineAt(0);
            // The centre passes through toField, so its offsets are in layout units; the radius
            // goes straight to the builder and stays in twips.
            QPointF at = toField(QPointF(block - base.size * 0.6 / k_,
                                         first.y() + first.ascent() - base.size * 0.3 / k_));
            ink_.bullet(at.x(), at.y(), base.size * 0.12, base.color);
        }
        return y;
    }

    // The outlines of each run in the run's colour, underlined where it asks.
    void inkOf(const QTextLayout& layout, const TextParagraph& para,
               const QList<QTextLayout::FormatRange>& formats) {
        for (int l = 0; l < layout.lineCount(); ++l) {
            QTextLine line = layout.lineAt(l);
            for (qsizetype i = 0; i < formats.size(); ++i) {
                const TextFormat& fmt = para.runs[size_t(i)].format;
                // The part of the run that lies on this line: a run over 4 to 10 gives 4 to 6 on a
                // line ending at 6, and 6 to 10 on the next.
                const int from = std::max(formats[i].start, line.textStart());
                const int to = std::min(formats[i].start + formats[i].length,
                                        line.textStart() + line.textLength());
                if (from >= to) continue;
                QPainterPath path;
                // One stretch of text can yield several glyph runs, for instance when Qt takes
                // missing characters from another font, so each is drawn with its own raw font.
                for (const QGlyphRun& run : line.glyphRuns(from, to - from)) {
                    const QRawFont font = run.rawFont();
                    const QList<quint32> glyphs = run.glyphIndexes();
                    const QList<QPointF> positions = run.positions();
                    for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g)
                        path.addPath(font.pathForGlyph(glyphs[g]).translated(positions[g]));
                }
                // Positions already include the place given to the line by setPosition, so the one
                // transform is enough.
                ink_.add(fmt.color, toField().map(path));
                if (fmt.underline) {
                    const double x0 = line.cursorToX(from), x1 = line.cursorToX(to);
                    QPointF a = toField(QPointF(x0, line.y() + line.ascent()));
                    QPointF b = toField(QPointF(x1, line.y() + line.ascent()));
                    // The ends are mapped to twips first, because the builder rounds to whole
                    // pixels and takes the thickness from the run's real size.
                    ink_.underline(a.x(), b.x(), a.y(), fmt.size, fmt.color);
                }
            }
        }
    }

    // Scales first, then moves: with a unit of 2, the point (10, 5) lands 20 twips right of the
    // text's left edge and 10 below its top.
    QTransform toField() const {
        return QTransform(k_, 0, 0, k_, f_.bounds.xMin + kFieldGutter + f_.leftMargin,
                          f_.bounds.yMin + kFieldGutter);
    }
    QPointF toField(QPointF p) const { return toField().map(p); }

    const EditText::Field& f_;
    // Must stay declared before `k_`, whose initializer reads it.
    std::vector<TextParagraph> paragraphs_;
    double k_;
    double width_;
    int lines_ = 0;
    InkBuilder ink_;
};

}  // namespace

std::vector<EditText::Ink> layoutWithSystemFont(const EditText::Field& f) {
    return SystemLayout(f).run();
}

}  // namespace swf
