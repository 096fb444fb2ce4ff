#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/toolkit/decimal.h"

// The sequential text record format shared by option.ini, pl.plw, *.pln, *.s2p and rgn.dat:
// one item a line, texts in double quotes, numbers bare, Windows-1251 bytes. A file holding a
// text that Windows-1251 cannot encode is written in UTF-8 after a byte-order mark instead.
namespace record {

struct Item {
    bool quoted = false;  // written as a text in double quotes
    QString text;         // the item's characters (without quotes or trailing blanks)
    int line = 0;         // 1-based line where the item starts
};

// Reads items one by one. Every read reports failure as an empty optional and records why in
// error(), so a caller can say which file and line went wrong.
class Reader {
  public:
    // Bytes starting with a UTF-8 byte-order mark are read as UTF-8, others as Windows-1251.
    explicit Reader(QByteArray bytes);
    // Reads the whole file (a regular file of sane size, see readFile); nullopt with the
    // reason in `error` otherwise.
    static std::optional<Reader> open(const QString& path, QString* error = nullptr);

    bool atEnd() const;
    std::optional<Item> item();

    std::optional<QString> text();
    // Halves to even; a text parsed in the user's locale. A number beyond the type's range
    // is clamped to it and noted (see notes()).
    std::optional<int32_t> int32();
    std::optional<int16_t> int16();
    // A decimal written with the locale's separator, or with the other one of "," and ".";
    // one outside lo..hi is clamped and noted.
    std::optional<Decimal> decimal(double lo, double hi);

    int line() const { return line_; }  // line of the last item read (or attempted)
    const QString& error() const { return error_; }
    // One line for each value that was read but changed to fit ("line 3: 1e308 is out of
    // range, 65535 is used").
    const QStringList& notes() const { return notes_; }

  private:
    // Where an item's bytes lie, before they are decoded.
    struct Span {
        qsizetype start = 0;
        qsizetype size = 0;
        bool quoted = false;
        int line = 0;
    };
    std::optional<Span> span();
    Item decoded(const Span& sp) const;
    std::optional<int64_t> integer(double lo, double hi);
    std::optional<double> number(const Item& it);
    double clamped(double v, double lo, double hi, const Item& it);
    void skipLineEnd();

    QByteArray data_;
    bool utf8_ = false;
    qsizetype pos_ = 0;
    int curLine_ = 1;
    int line_ = 0;
    QString error_;
    QStringList notes_;
};

// Collects items and writes them with CR LF line ends: in Windows-1251 when every text fits
// it (so every copy of the program reads the file), otherwise in UTF-8 after a byte-order mark,
// so no character is lost.
class Writer {
  public:
    void text(const QString& s);
    void number(int64_t n);
    QByteArray bytes() const;
    bool fitsCp1251() const { return fits_; }
    // Replaces the file atomically (see writeFile): on failure the old file stays whole,
    // false is returned and `error` says why in one line.
    bool commit(const QString& path, QString* error = nullptr) const;

  private:
    QString out_;
    bool fits_ = true;
};

QByteArray toCp1251(const QString& s);
QString fromCp1251(const QByteArray& b);
// Whether Windows-1251 holds every character of `s`.
bool fitsCp1251(const QString& s);

// A text from a file shown in a one-line report: control characters as "?", cut to
// `max` characters with "…".
QString shown(const QString& s, int max = 60);

// A decimal as written in option.ini: at most four fractional digits, no trailing zeros,
// the locale's decimal separator.
QString decimalText(Decimal d);

}  // namespace record
