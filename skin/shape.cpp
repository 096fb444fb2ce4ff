// The window shape: rgn.dat read at each load and re-anchored on every change of size.
#include "skin/shape.h"

#include <QPolygon>

#include "platform/services/reports.h"
#include "platform/toolkit/decimal.h"
#include "platform/toolkit/form.h"
#include "settings/datafile.h"
#include "skinfile/rgnfile.h"
#include "skinfile/skinfolder.h"

namespace {

QRegion polygonRegion(const std::vector<QPoint>& pts, int n) {
    return QRegion(QPolygon(QList<QPoint>(pts.begin(), pts.begin() + n)), Qt::OddEvenFill);
}

}  // namespace

WindowShape::WindowShape(tk::Form& window, platform::Reports& reports)
    : window_(window), reports_(reports) {}

void WindowShape::reset() {
    rgnN = 0;
    rgnPts.clear();
    rgnCur.clear();
}

void WindowShape::setrgn(const QString& skinPath) {
    if (skinPath.isEmpty()) return;  // the bare window has no shape
    const QString file = RgnFile::locate(SkinFolder::folderOf(skinPath));
    if (file.isEmpty()) return;
    QString why;
    std::optional<RgnFile> r;
    if (auto bytes = record::readFile(file, &why)) r = RgnFile::parse(*bytes, &why);
    if (!r) {
        reports_.report(file, why + QStringLiteral("; the window stays rectangular"));
        return;
    }
    rgnN = r->n;
    rgnPts = rgnCur = std::move(r->points);
    if (rgnN == 0) return;
    rgnH = polygonRegion(rgnPts, rgnN);
    window_.setRegion(rgnH);
}

// A point keeps its x while x * 15 < splitX and otherwise keeps its distance to the right
// edge; the same for y with splitY and the bottom edge. Pixels, halves to even.
void WindowShape::reanchorShape(float designW, float designH, int16_t splitX, int16_t splitY) {
    if (rgnN == 0) {
        if (window_.region()) window_.setRegion(std::nullopt);
        rgnH.reset();
        return;
    }
    const double w = window_.Width() / double(tk::kTwipsPerPixel),
                 h = window_.Height() / double(tk::kTwipsPerPixel);
    const double dw = designW / double(tk::kTwipsPerPixel),
                 dh = designH / double(tk::kTwipsPerPixel);
    for (int k = 0; k < rgnN; ++k) {
        const QPoint p = rgnPts[k];
        const int x = p.x() * tk::kTwipsPerPixel < splitX
                          ? p.x()
                          : static_cast<int>(roundHalfEven(w - (dw - p.x())));
        const int y = p.y() * tk::kTwipsPerPixel < splitY
                          ? p.y()
                          : static_cast<int>(roundHalfEven(h - (dh - p.y())));
        rgnCur[k] = QPoint(x, y);
    }
    rgnH = polygonRegion(rgnCur, rgnN);
    window_.setRegion(rgnH);
}
