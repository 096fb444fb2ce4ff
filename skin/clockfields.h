#pragma once

#include <QLocale>
#include <QString>
#include <QTime>

// The skin's clock fields: text fields whose text in the skin is exactly "00:00" show the
// time of day.
namespace clockfields {

// The locale's long time format without its time-zone name ("HH:mm:ss t" gives "HH:mm:ss").
QString longTimeFormat(const QLocale& locale);
// The time in the user's long time format, without a time-zone name (14:05:09).
QString clockText(const QTime& time, const QLocale& locale = QLocale::system());

}  // namespace clockfields
