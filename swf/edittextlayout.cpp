#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QStringList>
#include <QTextLayout>

#include "swf/edittext.h"
#include "swf/font.h"
#include "swf/shapegeometry.h"

// Text fields laid out as outlines, in an embedded font's glyphs or a system font.
namespace swf {
namespace {

// The gap kept between a field's bounds and its text.
constexpr double kGutter = 2 * kTwipsPerPixel;
// More lines than any field shows; bounds the work on a hostile text.
constexpr int kMaxLines = 2000;

Qt::Alignment alignment(EditText::Align a) {
    switch (a) {
        case EditText::Align::Right:
            return Qt::AlignRight;
        case EditText::Align::Center:
            return Qt::AlignHCenter;
        case EditText::Align::Justify:
            return Qt::AlignJustify;
        case EditText::Align::Left:
            break;
    }
    return Qt::AlignLeft;
}

class GlyphMetrics {
  public:
    GlyphMetrics(const Font& font, double height)
        : font_(font), scale_(height / font.data().emSquare) {
        for (size_t i = 0; i < font.data().codes.size(); ++i) {
            QChar c = font.charOf(i);
            if (!c.isNull() && !index_.contains(c)) index_.insert(c, int(i));
        }
        const FontData& d = font.data();
        ascent_ = d.ascent > 0 ? d.ascent * scale_ : height * 0.8;
        descent_ = d.descent > 0 ? d.descent * scale_ : height * 0.2;
        space_ = height * 0.25;
    }
    int glyph(QChar c) const { return index_.value(c, -1); }
    // Advance in twips; a font without a layout advances by the glyph's own width.
    double advance(QChar c) const {
        int g = glyph(c);
        if (g < 0) return c == ' ' ? space_ : 0;
        const FontData& d = font_.data();
        if (size_t(g) < d.advances.size()) return d.advances[g] * scale_;
        QRectF b = d.glyphs[g].boundingRect();
        return b.isEmpty() ? space_ : b.right() * scale_ + space_ * 0.2;
    }
    double width(const QString& s) const {
        double w = 0;
        for (QChar c : s) w += advance(c);
        return w;
    }
    const QPainterPath& path(int g) const { return font_.data().glyphs[g]; }
    double scale() const { return scale_; }
    double ascent() const { return ascent_; }
    double descent() const { return descent_; }

  private:
    const Font& font_;
    double scale_;
    double ascent_ = 0, descent_ = 0, space_ = 0;
    QHash<QChar, int> index_;
};

// Breaks one paragraph into lines no wider than `width` at spaces; a word longer than a
// line stays whole on its own line.
QStringList wrap(const QString& paragraph, const GlyphMetrics& m, double width) {
    QStringList lines;
    QString line;
    for (const QString& word : paragraph.split(' ')) {
        QString candidate = line.isEmpty() ? word : line + ' ' + word;
        if (!line.isEmpty() && m.width(candidate) > width) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    lines << line;
    return lines;
}

}  // namespace

QPainterPath layoutWithOutlines(const EditText::Field& f, const Font& font) {
    GlyphMetrics m(font, f.height);
    const double left = f.bounds.xMin + kGutter + f.leftMargin;
    const double width = f.bounds.width() - 2 * kGutter - f.leftMargin - f.rightMargin;
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    double baseline = f.bounds.yMin + kGutter + m.ascent();
    for (const QString& paragraph : EditText::shownText(f).split('\n')) {
        QStringList lines = f.wordWrap && f.multiline ? wrap(paragraph, m, width - f.indent)
                                                      : QStringList{paragraph};
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString& line = lines[i];
            double indent = i == 0 ? f.indent : 0;
            double free = width - indent - m.width(line);
            double x = left + indent;
            if (f.align == EditText::Align::Right) x += free;
            if (f.align == EditText::Align::Center) x += free / 2;
            for (QChar c : line) {
                if (int g = m.glyph(c); g >= 0) {
                    QTransform t(m.scale(), 0, 0, m.scale(), x, baseline);
                    out.addPath(t.map(m.path(g)));
                }
                x += m.advance(c);
            }
            baseline += m.ascent() + m.descent() + f.leading;
        }
    }
    settlePath(out);
    return out;
}

QPainterPath layoutWithSystemFont(const EditText::Field& f) {
    // f.font is at most kMaxLayoutSize high: lay out in its units, then scale by k.
    const double k = std::max(1.0, double(f.height) / f.font.pixelSize());
    const double width =
        std::max(1.0, double(f.bounds.width()) - 2 * kGutter - f.leftMargin - f.rightMargin) / k;
    QString text = EditText::shownText(f);
    text.replace('\n', QChar::LineSeparator);
    QTextLayout layout(text, f.font);
    QTextOption option(alignment(f.align));
    option.setWrapMode(f.wordWrap && f.multiline ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (int n = 0; n < kMaxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        const double indent = n == 0 ? f.indent / k : 0;
        line.setLineWidth(std::max(1.0, width - indent));
        line.setPosition(QPointF(indent, y));
        y += line.height() + f.leading / k;
    }
    layout.endLayout();
    QPainterPath laidOut;
    laidOut.setFillRule(Qt::WindingFill);
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
            laidOut.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i]));
    }
    QTransform toField(k, 0, 0, k, f.bounds.xMin + kGutter + f.leftMargin, f.bounds.yMin + kGutter);
    QPainterPath out = toField.map(laidOut);
    out.setFillRule(Qt::WindingFill);
    settlePath(out);
    return out;
}

}  // namespace swf
