/*
 * Reads and writes sequential text records, one item after another. On the way in, span() finds
 * the bytes of the next item and moves the position past its separator, decoded() turns them into
 * text, and the typed reads parse and clamp that text. A value that cannot be parsed sets the
 * error, while one that is merely out of range is replaced and noted. On the way out, the writer
 * gathers everything as Unicode and picks the encoding only when the bytes are asked for.
 */
#include "settings/record.h"

#include <QLocale>
#include <cmath>

#include "settings/cp1251.h"
#include "settings/datafile.h"

namespace record {

QByteArray toCp1251(const QString& s) {
    return cp1251::encode(s);
}

QString fromCp1251(const QByteArray& b) {
    return cp1251::decode(b);
}

bool fitsCp1251(const QString& s) {
    // The first character beyond ASCII settles the answer, because the round trip compares the
    // whole string.
    for (QChar c : s)
        if (c.unicode() >= 0x80) return fromCp1251(toCp1251(s)) == s;
    return true;  // plain ASCII, the common case, needs no round trip
}

QString shown(const QString& s, int max) {
    QString out = s.left(max);
    // Line and paragraph separators do not belong to the control category, so they are tested
    // separately; left in, they could break a one-line report.
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    if (s.size() > max) out += QChar(0x2026);
    return out;
}

namespace {
const QByteArray kBom("\xEF\xBB\xBF");
}

Reader::Reader(QByteArray bytes) : data_(std::move(bytes)) {
    if (data_.startsWith(kBom)) {
        utf8_ = true;
        pos_ = kBom.size();
    }
}

std::optional<Reader> Reader::open(const QString& path, QString* error) {
    auto bytes = readFile(path, error);
    if (!bytes) return std::nullopt;
    return Reader(std::move(*bytes));
}

bool Reader::atEnd() const {
    return pos_ >= data_.size();
}

// Takes CR LF, a lone CR or a lone LF as one line end. It counts a line in any case, so call it
// only at a line end.
void Reader::skipLineEnd() {
    if (pos_ < data_.size() && data_[pos_] == '\r') {
        ++pos_;
        if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    } else if (pos_ < data_.size() && data_[pos_] == '\n') {
        ++pos_;
    }
    ++curLine_;
}

// Finds the next item and consumes it with its separator, a comma or a line end. An empty line
// counts as an item of size 0. Nothing is decoded here, which lets integer() skip that work.
std::optional<Reader::Span> Reader::span() {
    line_ = curLine_;
    if (atEnd()) {
        // After a last item that ends at the end of the file, the next one would start on
        // the following line.
        const char last = data_.isEmpty() ? '\n' : data_.back();
        if (last != '\n' && last != '\r' && last != ',') ++line_;
        error_ = QStringLiteral("the file ends before this item");
        return std::nullopt;
    }
    while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
    Span sp;
    sp.line = curLine_;
    auto isEnd = [&](char c) { return c == ',' || c == '\r' || c == '\n'; };
    if (pos_ < data_.size() && data_[pos_] == '"') {
        // Commas and line ends inside the quotes belong to the text. Without a closing quote the
        // text runs to the end of the data.
        qsizetype close = data_.indexOf('"', pos_ + 1);
        if (close < 0) close = data_.size();
        sp.start = pos_ + 1;
        sp.size = close - sp.start;
        const QByteArrayView raw(data_.constData() + sp.start, sp.size);
        // A CR LF pair is counted once under each character, so one is taken off for each pair:
        // "a\r\nb" gives 1 + 1 - 1 = 1 line.
        curLine_ += static_cast<int>(raw.count('\n') + raw.count('\r') - raw.count("\r\n"));
        sp.quoted = true;
        // Whatever stands between the closing quote and the next separator is dropped.
        pos_ = std::min(close + 1, data_.size());
        while (pos_ < data_.size() && !isEnd(data_[pos_])) ++pos_;
    } else {
        sp.start = pos_;
        while (pos_ < data_.size() && !isEnd(data_[pos_])) ++pos_;
        sp.size = pos_ - sp.start;
        while (sp.size > 0 &&
               (data_[sp.start + sp.size - 1] == ' ' || data_[sp.start + sp.size - 1] == '\t'))
            --sp.size;
    }
    if (pos_ < data_.size()) {
        if (data_[pos_] == ',')
            ++pos_;
        else
            skipLineEnd();
    }
    return sp;
}

Item Reader::decoded(const Span& sp) const {
    const QByteArrayView raw(data_.constData() + sp.start, sp.size);
    return Item{sp.quoted, utf8_ ? QString::fromUtf8(raw) : fromCp1251(raw.toByteArray()), sp.line};
}

std::optional<Item> Reader::item() {
    auto sp = span();
    if (!sp) return std::nullopt;
    return decoded(*sp);
}

std::optional<QString> Reader::text() {
    auto it = item();
    if (!it) return std::nullopt;
    return it->text;
}

// Empty text counts as 0. A quoted number is tried in the user's locale first, a bare one with a
// full stop first, and each falls back to the other way.
std::optional<double> Reader::number(const Item& it) {
    if (it.text.isEmpty()) return 0.0;
    bool ok = false;
    double v = 0;
    if (!it.quoted) v = it.text.toDouble(&ok);  // bare numbers use a full stop
    if (!ok) v = QLocale().toDouble(it.text, &ok);
    if (!ok) v = it.text.toDouble(&ok);
    // Texts such as "inf" and "nan" can parse successfully, yet they cannot be clamped or rounded
    // sensibly.
    if (!ok || !std::isfinite(v)) {
        error_ = QStringLiteral("\"%1\" is not a number").arg(shown(it.text));
        return std::nullopt;
    }
    return v;
}

namespace {

// A bare optional sign and at most 15 digits: a whole number a double holds exactly, so
// reading it here gives what parsing it as a double and rounding gives.
std::optional<int64_t> plainWhole(QByteArrayView raw) {
    qsizetype i = 0;
    const bool neg = !raw.isEmpty() && raw[0] == '-';
    if (!raw.isEmpty() && (raw[0] == '-' || raw[0] == '+')) i = 1;
    const qsizetype digits = raw.size() - i;
    if (digits < 1 || digits > 15) return std::nullopt;
    int64_t v = 0;
    for (; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return neg ? -v : v;
}

}  // namespace

// Numbers are most of a skin or playlist file: a plain whole one within range skips the
// decoding and the double parse. Anything else, or out of range, takes the general way,
// which also notes the clamp.
std::optional<int64_t> Reader::integer(double lo, double hi) {
    auto sp = span();
    if (!sp) return std::nullopt;
    if (!sp->quoted) {
        const auto v = plainWhole(QByteArrayView(data_.constData() + sp->start, sp->size));
        if (v && *v >= lo && *v <= hi) return *v;
    }
    const Item it = decoded(*sp);
    auto v = number(it);
    if (!v) return std::nullopt;
    // Rounding comes before the clamp: 2.5 gives 2 and 3.5 gives 4, while 40000 read as 16 bits
    // becomes 32767 with a note.
    return static_cast<int64_t>(clamped(std::nearbyint(*v), lo, hi, it));
}

std::optional<int32_t> Reader::int32() {
    auto v = integer(INT32_MIN, INT32_MAX);
    if (!v) return std::nullopt;
    return static_cast<int32_t>(*v);
}

double Reader::clamped(double v, double lo, double hi, const Item& it) {
    if (v >= lo && v <= hi) return v;
    const double c = v < lo ? lo : hi;
    notes_ << QStringLiteral("line %1: %2 is out of range, %3 is used")
                  .arg(it.line)
                  .arg(shown(it.text))
                  .arg(QString::number(c, 'g', 17));
    return c;
}

std::optional<int16_t> Reader::int16() {
    auto v = integer(INT16_MIN, INT16_MAX);
    if (!v) return std::nullopt;
    return static_cast<int16_t>(*v);
}

std::optional<Decimal> Reader::decimal(double lo, double hi) {
    auto it = item();
    if (!it) return std::nullopt;
    Item copy = *it;
    // Written under one locale and read under another: "," and "." both mean the point.
    copy.text.replace(QLatin1Char(','), QLatin1Char('.'));
    // Marked as bare so that the full stop form is tried first; some locales would take the full
    // stop in "1.234" for a grouping mark.
    copy.quoted = false;
    auto v = number(copy);
    if (!v) return std::nullopt;
    // The untouched item is passed on, so a note quotes the text as the file has it.
    return Decimal::fromDouble(clamped(*v, lo, hi, *it));
}

void Writer::text(const QString& s) {
    // Once one text does not fit, the flag stays false and later texts are not tested.
    if (fits_ && !record::fitsCp1251(s)) fits_ = false;
    out_ += QLatin1Char('"');
    out_ += s;
    out_ += QLatin1String("\"\r\n");
}

void Writer::number(int64_t n) {
    out_ += QString::number(static_cast<qlonglong>(n));
    out_ += QLatin1String("\r\n");
}

QByteArray Writer::bytes() const {
    // The choice covers the whole file, including items added before the text that did not fit.
    return fits_ ? toCp1251(out_) : kBom + out_.toUtf8();
}

bool Writer::commit(const QString& path, QString* error) const {
    return writeFile(path, bytes(), error);
}

QString decimalText(Decimal d) {
    // The raw value counts ten-thousandths: 15000 splits into 1 and "5000", which is trimmed to
    // 1.5. The sign is set aside because the whole part of -0.5 is 0 and would lose it.
    int64_t raw = d.raw();
    bool neg = raw < 0;
    uint64_t a = neg ? static_cast<uint64_t>(-raw) : static_cast<uint64_t>(raw);
    QString s = QString::number(a / 10000);
    QString frac = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    if (!frac.isEmpty()) s += QLocale().decimalPoint() + frac;
    return neg ? QLatin1Char('-') + s : s;
}

}  // namespace record
