/*
 * Sets a field's text in an embedded font and returns it as one path a colour. Each paragraph is
 * cut at newlines, each of those lines is wrapped if the field asks for it, and the resulting
 * lines are placed from the top down. GlyphMetrics answers in twips for whatever size a run has,
 * while OutlineLayout carries the current top and the line count from one paragraph to the next. A
 * layout object serves for one run, since taking the ink empties its builder.
 */
#include <QHash>
#include <algorithm>
#include <cmath>

#include "swf/edittext.h"
#include "swf/edittextink.h"
#include "swf/font.h"

// Text fields laid out in an embedded font's glyphs.
namespace swf {
namespace {

// Glyphs, advances and kerning of an embedded font at any size: its own glyph table, or a
// DefineFont4's OpenType data looked up by character.
class GlyphMetrics {
  public:
    // A font with raw data starts with an empty index that glyph() fills as it goes. For a glyph
    // table the index is built here, and the first of two glyphs with the same character wins.
    explicit GlyphMetrics(const Font& font) : font_(font), raw_(font.raw().get()) {
        if (raw_) return;
        for (size_t i = 0; i < font.data().codes.size(); ++i) {
            QChar c = font.charOf(i);
            if (!c.isNull() && !index_.contains(c)) index_.insert(c, int(i));
        }
    }
    // Returns -1 for a character the font lacks, whichever source it has; callers must test for
    // that before indexing. With raw data the misses are stored too, so each character is looked
    // up once.
    int glyph(QChar c) {
        if (!raw_) return index_.value(c, -1);
        auto it = index_.find(c);
        if (it != index_.end()) return *it;
        QList<quint32> g = raw_->glyphIndexesForString(QString(c));
        int index = g.isEmpty() || g[0] == 0 ? -1 : int(g[0]);  // 0 is the missing glyph
        index_.insert(c, index);
        return index;
    }
    // Font units to twips: with an em of 1024 and a size of 240 the factor is 0.234, so an advance
    // of 512 becomes 120 twips.
    double scale(double size) const {
        return size / (raw_ ? raw_->pixelSize() : font_.data().emSquare);
    }
    // Advance in twips at `size`; a font without a layout advances by the glyph's own width.
    double advance(QChar c, double size) {
        const double space = size * 0.25;
        int g = glyph(c);
        // A missing space still separates words by a quarter of the size; other missing characters
        // take no room.
        if (g < 0) return c == ' ' ? space : 0;
        if (raw_) return raw_->advancesForGlyphIndexes({quint32(g)}).value(0).x() * scale(size);
        const FontData& d = font_.data();
        if (size_t(g) < d.advances.size()) return d.advances[size_t(g)] * scale(size);
        // The glyph's right edge plus a twentieth of the size: at size 200 an edge at 100 twips
        // gives an advance of 110. An empty glyph counts as a space.
        QRectF b = d.glyphs[size_t(g)].boundingRect();
        return b.isEmpty() ? space : b.right() * scale(size) + space * 0.2;
    }
    // The layout's kerning between two neighbours, in twips.
    double kern(QChar a, QChar b, double size) {
        const FontData& d = font_.data();
        if (raw_ || d.kerning.empty()) return 0;
        int g1 = glyph(a), g2 = glyph(b);
        if (g1 < 0 || g2 < 0) return 0;
        // Pairs are keyed by character code, not glyph index, hence the way back through `codes`.
        return d.kern(d.codes[size_t(g1)], d.codes[size_t(g2)]) * scale(size);
    }
    double ascent(double size) const {
        if (raw_) return raw_->ascent() * scale(size);
        const FontData& d = font_.data();
        // A font that gives no ascent gets 0.8 of the size, and 0.2 for a missing descent, so the
        // two make up one size: 192 and 48 twips at 240.
        return d.ascent > 0 ? d.ascent * scale(size) : size * 0.8;
    }
    double descent(double size) const {
        if (raw_) return raw_->descent() * scale(size);
        const FontData& d = font_.data();
        return d.descent > 0 ? d.descent * scale(size) : size * 0.2;
    }
    QPainterPath path(int g) const {
        return raw_ ? raw_->pathForGlyph(quint32(g)) : font_.data().glyphs[size_t(g)];
    }

  private:
    const Font& font_;
    const QRawFont* raw_;
    QHash<QChar, int> index_;
};

// One character and the format of its run.
struct Piece {
    // `format` points into the paragraph being laid out, so a Piece must not outlive that
    // paragraph's turn in run().
    QChar c;
    const TextFormat* format;
};
using Line = std::vector<Piece>;

// Pixel-designed fonts are drawn at small sizes: there glyphs start on whole pixels, as
// the authoring tool shows them, instead of being smeared over two.
constexpr double kSnapBelow = 24.5 * kTwipsPerPixel;

// At 20 twips a pixel, 47 becomes 40 for text of size 240 but stays 47 at size 600.
double snapped(double v, double size) {
    return size < kSnapBelow ? std::round(v / kTwipsPerPixel) * kTwipsPerPixel : v;
}

class OutlineLayout {
  public:
    OutlineLayout(const EditText::Field& f, const Font& font) : f_(f), m_(font) {
        left_ = f.bounds.xMin + kFieldGutter + f.leftMargin;
        // Both gutters and both margins come off: a box 2000 twips wide with margins of 100 leaves
        // 1720. The result may be negative in a narrow box.
        width_ = f.bounds.width() - 2 * kFieldGutter - f.leftMargin - f.rightMargin;
        top_ = f.bounds.yMin + kFieldGutter;
    }

    std::vector<EditText::Ink> run() {
        for (const TextParagraph& para : EditText::shownParagraphs(f_)) {
            // Starts with one empty line, so a paragraph without text still takes up a line's
            // height.
            std::vector<Line> hard(1);
            for (const TextRun& r : para.runs)
                for (QChar c : r.text) {
                    if (c == '\n')
                        hard.emplace_back();
                    else
                        hard.back().push_back({c, &r.format});
                }
            // Cleared after the first line placed, so that the paragraph's indent and bullet
            // appear once, not after each newline or wrap.
            bool first = true;
            for (const Line& line : hard) {
                const double block = para.blockIndent + (para.bullet ? f_.height : 0);
                const double avail = width_ - block;
                for (const Line& l : f_.wordWrap&& f_.multiline ? wrap(line, avail, para.indent)
                                                                : std::vector<Line>{line}) {
                    // The count runs across paragraphs; at the limit, the lines placed so far are
                    // returned.
                    if (++lines_ > kMaxFieldLines) return ink_.take();
                    place(l, para, block, first);
                    first = false;
                }
            }
        }
        return ink_.take();
    }

  private:
    // The largest run sets the line's height. An empty line has no run to ask and uses the field's
    // height.
    double sizeOf(const Line& l) const {
        double size = 0;
        for (const Piece& p : l) size = std::max(size, double(p.format->size));
        return size > 0 ? size : f_.height;
    }
    double widthOf(const Line& l) const {
        double w = 0;
        for (size_t i = 0; i < l.size(); ++i) w += step(l, i);
        return w;
    }
    double step(const Line& l, size_t i) const {
        double size = l[i].format->size;
        double w = m_.advance(l[i].c, size);
        // A kerning pair is scaled by one size, so neighbours of different sizes are not kerned.
        if (i + 1 < l.size() && l[i + 1].format->size == l[i].format->size)
            w += m_.kern(l[i].c, l[i + 1].c, size);
        return w;
    }

    // Breaks a line at spaces so that each part fits `width`; a longer word stays whole.
    std::vector<Line> wrap(const Line& line, double width, double indent) const {
        std::vector<Line> out(1);
        size_t lastSpace = 0;
        // With room for four equal characters, "aa bb" overflows at the last b: `lastSpace` is 3,
        // "bb" moves to a new line and the old one is cut to "aa". Spaces themselves cause no
        // break, so they may hang over the edge.
        for (const Piece& p : line) {
            out.back().push_back(p);
            if (p.c == ' ') lastSpace = out.back().size();
            double limit = width - (out.size() == 1 ? indent : 0);
            if (p.c != ' ' && widthOf(out.back()) > limit && lastSpace > 0) {
                Line rest(out.back().begin() + long(lastSpace), out.back().end());
                out.back().resize(lastSpace - 1);  // the space goes with the break
                out.push_back(std::move(rest));
                // The position counted within the old line; zero means the new line has no space
                // to break at yet.
                lastSpace = 0;
            }
        }
        return out;
    }

    void place(const Line& l, const TextParagraph& para, double block, bool firstLine) {
        const double size = sizeOf(l);
        const double indent = firstLine ? para.indent : 0;
        // Just the baseline is rounded. `top_` keeps its fraction, so rounding does not add up
        // down the field.
        const double baseline = snapped(top_ + m_.ascent(size), size);
        // Negative when the line is too long, in which case right or centre alignment moves its
        // start to the left.
        double free = width_ - block - indent - widthOf(l);
        double x = left_ + block + indent;
        if (para.align == TextAlign::Right) x += free;
        if (para.align == TextAlign::Center) x += free / 2;
        // The bullet hangs in the space `block` reserves: at size 240 its centre lies 144 twips
        // left of the block's edge and 72 above the baseline, with a radius of 28.8.
        if (para.bullet && firstLine && !l.empty())
            ink_.bullet(left_ + block - size * 0.6, baseline - size * 0.3, size * 0.12,
                        l.front().format->color);
        for (size_t i = 0; i < l.size(); ++i) {
            const TextFormat& fmt = *l[i].format;
            // The glyph is drawn at the rounded place, but `x` moves on by exact advances, so
            // spacing errors do not pile up along the line.
            const double gx = snapped(x, fmt.size);
            if (int g = m_.glyph(l[i].c); g >= 0) {
                const double s = m_.scale(fmt.size);
                ink_.add(fmt.color, QTransform(s, 0, 0, s, gx, baseline).map(m_.path(g)));
            }
            double w = l[i].c == '\t' ? tab(x - left_, para, fmt.size) : step(l, i);
            // Outside the glyph test, so spaces and tabs are underlined as well.
            if (fmt.underline) ink_.underline(gx, gx + w, baseline, fmt.size, fmt.color);
            x += w;
        }
        top_ += m_.ascent(size) + m_.descent(size) + para.leading;
    }

    // From `at` (twips from the left margin) to the next tab stop.
    double tab(double at, const TextParagraph& para, double size) const {
        // Takes the first stop beyond `at`, which relies on ascending stops: with 400 and 800,
        // text at 500 moves on by 300. Text exactly on a stop goes to the next.
        for (int stop : para.tabStops)
            if (stop > at) return stop - at;
        const double every = size * 2;
        // Past the last stop, tabs fall on multiples of twice the size: at 500 with size 240 the
        // step is 480 - 20 = 460, ending at 960.
        return every - std::fmod(at, every);
    }

    const EditText::Field& f_;
    // Mutable because a glyph lookup may add to the index, even from the const measuring methods.
    mutable GlyphMetrics m_;
    double left_ = 0, width_ = 0, top_ = 0;
    int lines_ = 0;
    InkBuilder ink_;
};

}  // namespace

std::vector<EditText::Ink> layoutWithOutlines(const EditText::Field& f, const Font& font) {
    return OutlineLayout(f, font).run();
}

}  // namespace swf
