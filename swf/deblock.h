#pragma once

#include <QImage>

namespace swf {

// Softens the steps a JPEG leaves at the borders of its 8 x 8 blocks, as DefineBitsJPEG4's
// deblocking parameter asks (`strength` 1.0 is the usual amount, 0 leaves the image as it
// is). Only small steps between flat neighbours are softened: real edges are kept.
void deblock(QImage& image, double strength);

}  // namespace swf
