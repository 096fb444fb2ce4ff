#pragma once

#include <QImage>

// A skin picture in the smallest form that draws the same pixels. Skins are drawn from
// bitmaps of a few colours, yet decoded they take four bytes a pixel, and their frame pieces
// are wide enough for any window (3840 pixels): an opaque picture of at most 256 colours is
// kept as one byte a pixel against a table of its colours, one of at most two as one bit.
// Any other picture comes back as it is.
QImage compactPicture(const QImage& picture);
