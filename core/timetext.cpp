#include "core/timetext.h"

namespace {

QString part(int32_t v) {
    QString s = QString::number(v);
    return v < 10 ? QLatin1Char('0') + s : s;
}

}  // namespace

QString timeText(int32_t seconds) {
    const int32_t h = seconds / 3600;
    const int32_t m = (seconds % 3600) / 60;
    const int32_t s = seconds % 60;
    if (h == 0) return part(m) + QLatin1Char(':') + part(s);
    return part(h) + QLatin1Char(':') + part(m) + QLatin1Char(':') + part(s);
}
