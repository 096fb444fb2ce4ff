#pragma once

#include <QByteArray>
#include <QString>

// Windows-1251, the code page of the program's files, by its table. Qt converts it only
// through ICU, whose converter and its data take about a megabyte of the process for the
// whole run once opened: more than the program's own code for its files. The results are
// the same as Qt's, byte for byte: a character the code page lacks becomes 0x1A (one for a
// pair of surrogates) unless it is one that shows nothing, which is left out, as is a first
// surrogate at the very end.
namespace cp1251 {

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);

}  // namespace cp1251
