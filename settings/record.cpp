#include "settings/record.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cmath>

namespace record {

// Opening a converter costs far more than converting one item, and a playlist file holds tens
// of thousands of items: each thread keeps one of each. The code page is single-byte, so a
// stateless converter carries nothing from one call to the next.
QByteArray toCp1251(const QString& s) {
    thread_local QStringEncoder enc("windows-1251", QStringConverter::Flag::Stateless);
    return enc.encode(s);
}

QString fromCp1251(const QByteArray& b) {
    thread_local QStringDecoder dec("windows-1251", QStringConverter::Flag::Stateless);
    return dec.decode(b);
}

Reader::Reader(QByteArray bytes) : data_(std::move(bytes)) {}

std::optional<Reader> Reader::open(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return Reader(f.readAll());
}

bool Reader::atEnd() const { return pos_ >= data_.size(); }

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
        it.text = fromCp1251(raw);
        pos_ = std::min(close + 1, data_.size());
        while (pos_ < data_.size() && !isEnd(data_[pos_])) ++pos_;
    } else {
        qsizetype start = pos_;
        while (pos_ < data_.size() && !isEnd(data_[pos_])) ++pos_;
        QByteArray raw = data_.mid(start, pos_ - start);
        while (!raw.isEmpty() && (raw.back() == ' ' || raw.back() == '\t')) raw.chop(1);
        it.text = fromCp1251(raw);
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
        error_ = QStringLiteral("\"%1\" is not a number").arg(it.text);
        return std::nullopt;
    }
    return v;
}

std::optional<int32_t> Reader::int32() {
    auto it = item();
    if (!it) return std::nullopt;
    auto v = number(*it);
    if (!v) return std::nullopt;
    double r = std::nearbyint(*v);
    if (r < INT32_MIN || r > INT32_MAX) {
        error_ = QStringLiteral("%1 is out of range").arg(it->text);
        return std::nullopt;
    }
    return static_cast<int32_t>(r);
}

std::optional<int16_t> Reader::int16() {
    auto v = int32();
    if (!v) return std::nullopt;
    if (*v < INT16_MIN || *v > INT16_MAX) {
        error_ = QStringLiteral("%1 is out of range").arg(*v);
        return std::nullopt;
    }
    return static_cast<int16_t>(*v);
}

std::optional<Decimal> Reader::decimal() {
    auto it = item();
    if (!it) return std::nullopt;
    Item copy = *it;
    // Written under one locale and read under another: "," and "." both mean the point.
    copy.text.replace(QLatin1Char(','), QLatin1Char('.'));
    copy.quoted = false;
    auto v = number(copy);
    if (!v) return std::nullopt;
    return Decimal::fromDouble(*v);
}

void Writer::text(const QString& s) {
    out_ += '"';
    out_ += toCp1251(s);
    out_ += "\"\r\n";
}

void Writer::number(int64_t n) {
    out_ += QByteArray::number(static_cast<qlonglong>(n));
    out_ += "\r\n";
}

bool Writer::commit(const QString& path, QString* error) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(out_) != out_.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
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
