// The window shape: rgn.dat read at each load and re-anchored on every change of size.
#include <QPolygon>

#include "platform/services/reports.h"
#include "settings/datafile.h"
#include "skin/frmobh.h"
#include "skin/rgnfile.h"
#include "skin/skinfolder.h"

namespace {

QRegion polygonRegion(const std::array<QPoint, FrmOBH::kMaxRgn + 1>& pts, int n) {
    return QRegion(QPolygon(QList<QPoint>(pts.begin(), pts.begin() + n)), Qt::OddEvenFill);
}

}  // namespace

void FrmOBH::setrgn() {
    const QString skinPath = loadingPath_;
    if (skinPath.isEmpty()) return;  // the bare window has no shape
    const QString file = RgnFile::locate(SkinFolder::folderOf(skinPath));
    if (file.isEmpty()) return;
    QString why;
    std::optional<RgnFile> r;
    if (auto bytes = record::readFile(file, &why)) r = RgnFile::parse(*bytes, &why);
    if (!r) {
        program.services.reports.report(file,
                                        why + QStringLiteral("; the window stays rectangular"));
        return;
    }
    rgnN = r->n;
    for (size_t k = 0; k < r->points.size(); ++k) rgnPts[k] = rgnCur[k] = r->points[k];
    if (rgnN == 0) return;
    rgnH = polygonRegion(rgnPts, rgnN);
    setRegion(rgnH);
}

// A point keeps its x while x * 15 < splitX and otherwise keeps its distance to the right
// edge; the same for y with splitY and the bottom edge. Pixels, halves to even.
void FrmOBH::reanchorShape() {
    if (rgnN == 0) {
        if (region()) setRegion(std::nullopt);
        rgnH.reset();
        return;
    }
    const double w = Width() / 15.0, h = Height() / 15.0;
    const double dw = skinW / 15.0, dh = skinH / 15.0;
    for (int k = 0; k < rgnN; ++k) {
        const QPoint p = rgnPts[k];
        const int x =
            p.x() * 15 < splitX ? p.x() : static_cast<int>(roundHalfEven(w - (dw - p.x())));
        const int y =
            p.y() * 15 < splitY ? p.y() : static_cast<int>(roundHalfEven(h - (dh - p.y())));
        rgnCur[k] = QPoint(x, y);
    }
    rgnH = polygonRegion(rgnCur, rgnN);
    setRegion(rgnH);
}
