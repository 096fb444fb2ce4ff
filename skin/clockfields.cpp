/*
 * Builds clock text from the locale's long time pattern and writes it into the skin's matching
 * text fields.
 */
#include "skin/clockfields.h"

#include "skin/frmobh.h"

namespace clockfields {

QString longTimeFormat(const QLocale& locale) {
    const QString f = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (const QChar c : f) {
        if (c == QLatin1Char('\'')) quoted = !quoted;
        // A t inside quotes is literal text and stays.
        if (!quoted && c == QLatin1Char('t')) continue;
        out += c;
    }
    return out.trimmed();
}

QString clockText(const QTime& time, const QLocale& locale) {
    return locale.toString(time, longTimeFormat(locale));
}

}  // namespace clockfields

void FrmOBH::TxtFunktion() {
    const QString now = clockfields::clockText(QTime::currentTime());
    // Tests the text kept from load, so a field still matches once its shown text has changed.
    for (int i = 1; i <= nText; ++i)
        if (Text1.exists(i) && txtInit[i] == QLatin1String("00:00")) Text1(i).setText(now);
}
