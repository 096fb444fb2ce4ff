#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/toolkit/decimal.h"

// The sequential text record format shared by option.ini, pl.plw, *.pln, *.s2p and rgn.dat:
// one item a line, texts in double quotes, numbers bare, Windows-1251 bytes.
namespace record {

struct Item {
    bool quoted = false;   // written as a text in double quotes
    QString text;          // the item's characters (without quotes or trailing blanks)
    int line = 0;          // 1-based line where the item starts
};

// Reads items one by one. Every read reports failure as an empty optional and records why in
// error(), so a caller can say which file and line went wrong.
class Reader {
public:
    explicit Reader(QByteArray bytes);
    // Reads the whole file; nullopt when it cannot be opened.
    static std::optional<Reader> open(const QString& path);

    bool atEnd() const;
    std::optional<Item> item();

    std::optional<QString> text();
    std::optional<int32_t> int32();  // halves to even; a text parsed in the user's locale
    std::optional<int16_t> int16();
    // A decimal written with the locale's separator, or with the other one of "," and ".".
    std::optional<Decimal> decimal();

    int line() const { return line_; }  // line of the last item read (or attempted)
    const QString& error() const { return error_; }

private:
    std::optional<double> number(const Item& it);
    void skipLineEnd();

    QByteArray data_;
    qsizetype pos_ = 0;
    int curLine_ = 1;
    int line_ = 0;
    QString error_;
};

// Collects items and writes them with CR LF line ends in Windows-1251.
class Writer {
public:
    void text(const QString& s);
    void number(int64_t n);
    const QByteArray& bytes() const { return out_; }
    // Writes to a temporary file beside `path` and renames it into place, so a crash or a full
    // disk never leaves a truncated file. On failure the old file stays and false is returned.
    bool commit(const QString& path, QString* error = nullptr) const;

private:
    QByteArray out_;
};

QByteArray toCp1251(const QString& s);
QString fromCp1251(const QByteArray& b);

// A decimal as written in option.ini: at most four fractional digits, no trailing zeros,
// the locale's decimal separator.
QString decimalText(Decimal d);

}  // namespace record
