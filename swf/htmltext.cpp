/*
 * Converts between text, in a small HTML subset or plain, and paragraphs made of formatted runs.
 * parseHtmlText cuts the source at angle brackets and feeds the pieces in order to an HtmlReader,
 * whose tags change the format and paragraph style that later text picks up. The reader's finish
 * must come last, as it closes the open paragraph and moves the result out. plainParagraphs and
 * paragraphsText do without the reader: one makes a paragraph per line, the other joins paragraphs
 * back into lines.
 */
#include "swf/htmltext.h"

#include <QHash>
#include <QStringList>
#include <algorithm>

namespace swf {
namespace {

// More than any field holds; bounds the work on a hostile text.
constexpr int kMaxParagraphs = 4000;
// Limits formats_, its base entry included, and styles_ separately.
constexpr int kMaxNesting = 64;

// Output is not scanned again, so "&amp;lt;" becomes the text "&lt;" and not "<". An unknown name,
// or a semicolon more than 10 characters away, leaves the ampersand as it stands and the
// characters after it are copied as usual.
QString decodeEntities(const QString& s) {
    if (!s.contains('&')) return s;
    static const QHash<QString, QChar> named = {{"amp", '&'},   {"lt", '<'},
                                                {"gt", '>'},    {"quot", '"'},
                                                {"apos", '\''}, {"nbsp", QChar(0xa0)}};
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        qsizetype end = s[i] == '&' ? s.indexOf(';', i) : -1;
        if (end < 0 || end - i > 10) {
            out += s[i];
            continue;
        }
        QString name = s.mid(i + 1, end - i - 1);
        bool ok = false;
        uint code = name.startsWith("#x") || name.startsWith("#X") ? name.mid(2).toUInt(&ok, 16)
                    : name.startsWith('#')                         ? name.mid(1).toUInt(&ok)
                                                                   : 0;
        if (ok && code > 0 && code < 0x110000) {
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else if (named.contains(name.toLower())) {
            out += named.value(name.toLower());
        } else {
            out += s[i];
            continue;
        }
        i = end;
    }
    return out;
}

// A tag's attributes: name=value with double, single or no quotes.
QHash<QString, QString> attributes(const QString& tag) {
    // The search starts at the first space, which skips the tag's name. A repeated attribute keeps
    // its last value, and an opening quote without its partner takes the rest of the tag.
    QHash<QString, QString> out;
    qsizetype i = tag.indexOf(' ');
    while (i >= 0 && i < tag.size()) {
        while (i < tag.size() && tag[i].isSpace()) ++i;
        qsizetype eq = tag.indexOf('=', i);
        if (eq < 0) break;
        QString name = tag.mid(i, eq - i).trimmed().toLower();
        qsizetype v = eq + 1;
        while (v < tag.size() && tag[v].isSpace()) ++v;
        QString value;
        if (v < tag.size() && (tag[v] == '"' || tag[v] == '\'')) {
            qsizetype close = tag.indexOf(tag[v], v + 1);
            if (close < 0) close = tag.size();
            value = tag.mid(v + 1, close - v - 1);
            i = close + 1;
        } else {
            qsizetype close = v;
            while (close < tag.size() && !tag[close].isSpace()) ++close;
            value = tag.mid(v, close - v);
            i = close;
        }
        out.insert(name, decodeEntities(value));
    }
    return out;
}

TextAlign alignOf(const QString& v, TextAlign fallback) {
    QString a = v.toLower();
    return a == "left"      ? TextAlign::Left
           : a == "right"   ? TextAlign::Right
           : a == "center"  ? TextAlign::Center
           : a == "justify" ? TextAlign::Justify
                            : fallback;
}

// The clamp works in pixels, before scaling, so a huge number still fits an int. Text that is not
// a number gives the fallback.
int twips(const QString& px, int fallback) {
    bool ok = false;
    double v = px.trimmed().toDouble(&ok);
    return ok ? static_cast<int>(std::clamp(v, -8192.0, 8192.0) * kTwipsPerPixel) : fallback;
}

// Builds paragraphs from a stream of text and tags. Text goes into current_ with the format on top
// of formats_; ending a paragraph stores current_ and starts another from paragraphStyle_.
class HtmlReader {
  public:
    HtmlReader(const TextFormat& base, const TextParagraph& baseParagraph)
        : paragraphStyle_(baseParagraph) {
        // The base format stays at the bottom of the stack, so formats_.back() is valid at any
        // time.
        formats_.push_back(base);
        paragraphStyle_.runs.clear();
        current_ = paragraphStyle_;
    }

    // Entities are decoded only after the source was cut into tags, so an escaped "<" is shown and
    // cannot open one.
    void text(const QString& raw) { append(decodeEntities(raw)); }

    void tag(const QString& inner) {
        const bool closing = inner.startsWith('/');
        QString name = (closing ? inner.mid(1) : inner).section(' ', 0, 0).toLower();
        if (name.endsWith('/')) name.chop(1);
        const auto attrs = attributes(inner);
        if (name == "br") {
            // A line break stays inside the paragraph as a character of its run.
            append("\n");
        } else if (name == "p" || name == "li") {
            if (closing) {
                // Closing stores the paragraph even without text, so "<p></p>" leaves an empty
                // line; opening, below, ends the current one only if it has text.
                endParagraph();
            } else {
                if (!current_.runs.empty()) endParagraph();
                if (name == "p") current_.align = alignOf(attrs.value("align"), current_.align);
                current_.bullet = name == "li";
            }
        } else if (name == "textformat") {
            closing ? popParagraphStyle() : pushParagraphStyle(attrs);
        } else if (name == "b" || name == "i" || name == "u" || name == "font") {
            closing ? popFormat() : pushFormat(name, attrs);
        }
    }

    std::vector<TextParagraph> finish() {
        // Text after the last closing tag still gets its paragraph, a closed last one is not
        // followed by an empty one, and empty input yields one paragraph.
        if (!current_.runs.empty() || paragraphs_.empty()) endParagraph();
        return std::move(paragraphs_);
    }

  private:
    void append(const QString& t) {
        if (t.isEmpty()) return;
        const TextFormat& f = formats_.back();
        // Equal neighbours share a run: "a<b></b>c" gives the single run "ac". As empty text is
        // turned away above, a paragraph with runs has text, which the other methods test for.
        if (!current_.runs.empty() && current_.runs.back().format == f)
            current_.runs.back().text += t;
        else
            current_.runs.push_back({t, f});
    }
    void endParagraph() {
        // Once the cap is reached, later text no longer gets into the result.
        if (paragraphs_.size() >= kMaxParagraphs) return;
        paragraphs_.push_back(current_);
        current_ = paragraphStyle_;
        current_.runs.clear();
    }
    void pushFormat(const QString& name, const QHash<QString, QString>& attrs) {
        if (formats_.size() >= kMaxNesting) return;
        // Starting from the enclosing format makes nested tags add up.
        TextFormat f = formats_.back();
        if (name == "b") f.bold = true;
        if (name == "i") f.italic = true;
        if (name == "u") f.underline = true;
        if (name == "font") {
            if (attrs.contains("face")) f.face = attrs.value("face").section(',', 0, 0).trimmed();
            if (attrs.contains("size")) {
                QString v = attrs.value("size").trimmed();
                bool relative = v.startsWith('+') || v.startsWith('-');
                // A signed size is added to the enclosing one: within 12 pixels, "+2" gives 14 and
                // "-20" is held at 1. The fallback of 0 or f.size leaves the size as it was when
                // the number is malformed.
                int size = twips(v, relative ? 0 : f.size);
                f.size = std::clamp(relative ? f.size + size : size, kTwipsPerPixel,
                                    1000 * kTwipsPerPixel);
            }
            QString c = attrs.value("color").trimmed();
            if (c.startsWith('#') && c.size() == 7) {
                bool ok = false;
                uint rgb = c.mid(1).toUInt(&ok, 16);
                if (ok)
                    f.color = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                               static_cast<uint8_t>(rgb), f.color.a};
            }
        }
        formats_.push_back(f);
    }
    // The newest format goes, whichever of the four tag names closes it.
    void popFormat() {
        if (formats_.size() > 1) formats_.pop_back();
    }
    void pushParagraphStyle(const QHash<QString, QString>& attrs) {
        if (styles_.size() >= kMaxNesting) return;
        styles_.push_back(paragraphStyle_);
        TextParagraph& s = paragraphStyle_;
        // "x" is not a number, so a missing attribute makes twips return the enclosing value.
        s.indent = twips(attrs.value("indent", "x"), s.indent);
        s.blockIndent = twips(attrs.value("blockindent", "x"), s.blockIndent);
        s.leading = twips(attrs.value("leading", "x"), s.leading);
        if (attrs.contains("tabstops")) {
            s.tabStops.clear();
            for (const QString& stop : attrs.value("tabstops").split(',', Qt::SkipEmptyParts))
                if (s.tabStops.size() < 64) s.tabStops.push_back(twips(stop, 0));
        }
        applyStyle();
    }
    void popParagraphStyle() {
        if (styles_.empty()) return;
        paragraphStyle_ = styles_.back();
        styles_.pop_back();
        applyStyle();
    }
    // A paragraph takes the spacing in force where it begins.
    void applyStyle() {
        // Text already in the paragraph fixes its spacing. Alignment and bullet are left out
        // below, so a textformat inside a centred paragraph keeps it centred.
        if (!current_.runs.empty()) return;
        current_.indent = paragraphStyle_.indent;
        current_.blockIndent = paragraphStyle_.blockIndent;
        current_.leading = paragraphStyle_.leading;
        current_.tabStops = paragraphStyle_.tabStops;
    }

    std::vector<TextFormat> formats_;
    TextParagraph paragraphStyle_;
    std::vector<TextParagraph> styles_;
    TextParagraph current_;
    std::vector<TextParagraph> paragraphs_;
};

}  // namespace

std::vector<TextParagraph> parseHtmlText(const QString& html, const TextFormat& base,
                                         const TextParagraph& baseParagraph) {
    HtmlReader reader(base, baseParagraph);
    qsizetype i = 0;
    while (i < html.size()) {
        qsizetype open = html.indexOf('<', i);
        if (open < 0) open = html.size();
        reader.text(html.mid(i, open - i));
        if (open >= html.size()) break;
        qsizetype close = html.indexOf('>', open);
        if (close < 0) break;  // an unclosed tag at the end: dropped
        reader.tag(html.mid(open + 1, close - open - 1).trimmed());
        i = close + 1;
    }
    return reader.finish();
}

std::vector<TextParagraph> plainParagraphs(const QString& text, const TextFormat& base,
                                           const TextParagraph& baseParagraph) {
    std::vector<TextParagraph> out;
    for (const QString& line : text.split('\n')) {
        if (out.size() >= kMaxParagraphs) break;
        TextParagraph p = baseParagraph;
        // An empty line stays as a paragraph without runs: "a\n\nb" gives three paragraphs.
        p.runs.clear();
        if (!line.isEmpty()) p.runs.push_back({line, base});
        out.push_back(std::move(p));
    }
    return out;
}

// A break inside a run and the end of a paragraph both come out as a newline.
QString paragraphsText(const std::vector<TextParagraph>& paragraphs) {
    QStringList lines;
    for (const TextParagraph& p : paragraphs) {
        QString t;
        for (const TextRun& r : p.runs) t += r.text;
        lines << t;
    }
    return lines.join('\n');
}

}  // namespace swf
