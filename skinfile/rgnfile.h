#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

#include "skinfile/limits.h"

// The window shape file rgn.dat: a vertex count n, then n + 1 points in pixels of the window at
// its design size. The outline is the polygon through the first n points; the last point is read
// and not used.
class RgnFile {
  public:
    static constexpr int kMaxPoints = skin::kMaxOutlinePoints;

    int n = 0;                   // number of polygon vertices; 0 means no shape
    std::vector<QPoint> points;  // n + 1 points as read

    // nullopt, with a one-line reason, for a count outside 0..4000, a count of 1 or 2 (no
    // outline), fewer points than promised or an item that is not a number.
    static std::optional<RgnFile> parse(const QByteArray& bytes, QString* error = nullptr);

    // The shape file of a skin folder (with trailing "/"), found only under exactly the name
    // "rgn.dat" as a regular, not hidden file; empty when there is none.
    static QString locate(const QString& folder);
};
