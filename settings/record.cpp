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
    for (QChar c : s)
        if (c.unicode() >= 0x80) return fromCp1251(toCp1251(s)) == s;
    return true;  // plain ASCII, the common case, needs no round trip
}

QString shown(const QString& s, int max) {
    QString out = s.left(max);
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

QString Reader::decode(const QByteArray& raw) const {
    return utf8_ ? QString::fromUtf8(raw) : fromCp1251(raw);
}

bool Reader::atEnd() const {
    return pos_ >= data_.size();
}

void Reader::skipLineEnd() {
    if (pos_ < data_.size() && data_[pos_] == '\r') {
        ++pos_;
        if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
    } else if (pos_ < data_.size() && data_[pos_] == '\n') {
        ++pos_;
    }
    ++curLine_;
}

std::optional<Item> Reader::item() {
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
    Item it;
    it.line = curLine_;
    auto isEnd = [&](char c) { return c == ',' || c == '\r' || c == '\n'; };
    if (pos_ < data_.size() && data_[pos_] == '"') {
        qsizetype close = data_.indexOf('"', pos_ + 1);
        if (close < 0) close = data_.size();
        QByteArray raw = data_.mid(pos_ + 1, close - pos_ - 1);
        curLine_ += static_cast<int>(raw.count('\n') + raw.count('\r') - raw.count("\r\n"));
        it.quoted = true;
        it.text = decode(raw);
        pos_ = std::min(close + 1, data_.size());
        while (pos_ < data_.size() && !isEnd(data_[pos_])) ++pos_;
    } else {
        qsizetype start = pos_;
        while (pos_ < data_.size() && !isEnd(data_[pos_])) ++pos_;
        QByteArray raw = data_.mid(start, pos_ - start);
        while (!raw.isEmpty() && (raw.back() == ' ' || raw.back() == '\t')) raw.chop(1);
        it.text = decode(raw);
    }
    if (pos_ < data_.size()) {
        if (data_[pos_] == ',')
            ++pos_;
        else
            skipLineEnd();
    }
    return it;
}

std::optional<QString> Reader::text() {
    auto it = item();
    if (!it) return std::nullopt;
    return it->text;
}

std::optional<double> Reader::number(const Item& it) {
    if (it.text.isEmpty()) return 0.0;
    bool ok = false;
    double v = 0;
    if (!it.quoted) v = it.text.toDouble(&ok);  // bare numbers use a full stop
    if (!ok) v = QLocale().toDouble(it.text, &ok);
    if (!ok) v = it.text.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        error_ = QStringLiteral("\"%1\" is not a number").arg(shown(it.text));
        return std::nullopt;
    }
    return v;
}

std::optional<int32_t> Reader::int32() {
    auto it = item();
    if (!it) return std::nullopt;
    auto v = number(*it);
    if (!v) return std::nullopt;
    return static_cast<int32_t>(clamped(std::nearbyint(*v), INT32_MIN, INT32_MAX, *it));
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
    auto it = item();
    if (!it) return std::nullopt;
    auto v = number(*it);
    if (!v) return std::nullopt;
    return static_cast<int16_t>(clamped(std::nearbyint(*v), INT16_MIN, INT16_MAX, *it));
}

std::optional<Decimal> Reader::decimal(double lo, double hi) {
    auto it = item();
    if (!it) return std::nullopt;
    Item copy = *it;
    // Written under one locale and read under another: "," and "." both mean the point.
    copy.text.replace(QLatin1Char(','), QLatin1Char('.'));
    copy.quoted = false;
    auto v = number(copy);
    if (!v) return std::nullopt;
    return Decimal::fromDouble(clamped(*v, lo, hi, *it));
}

void Writer::text(const QString& s) {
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
    return fits_ ? toCp1251(out_) : kBom + out_.toUtf8();
}

bool Writer::commit(const QString& path, QString* error) const {
    return writeFile(path, bytes(), error);
}

QString decimalText(Decimal d) {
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
