#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace skingen {

// Composes the skin written under `root` (skins/default.s2p and its folder) the way the skin
// loader places it, at `window` pixels (the design size or larger: elements, frame pieces and
// the outline follow the edges as the resize handling moves them). The same stacking as the
// loader: playlist box, frame pieces in creation order, elements, video pane. Outside the
// outline the image is transparent. nullopt-like null image, with a reason, on failure.
QImage preview(const QString& root, QSize window, QString* error);

}  // namespace skingen
