#pragma once

#include <QImage>
#include <QImageReader>
#include <optional>

// Reads a picture into pixels of their own pages, taken from the system and given back when
// the image goes. A decoding thread frees its 32-bit picture as soon as it is compacted; from
// malloc the buffer would be left in that thread's arena, whose top is never trimmed, and after
// the first large one freed malloc takes every later one of that size from an arena. Nothing
// when the picture is small or the reader cannot tell its size and form ahead (the caller then
// reads it the ordinary way); a null image when it was read and failed.
std::optional<QImage> readIntoPages(QImageReader& reader);
