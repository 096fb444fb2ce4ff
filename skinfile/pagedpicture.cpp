#include "skinfile/pagedpicture.h"

#include <sys/mman.h>

namespace {

// Smaller pictures are not worth a mapping of their own.
constexpr qsizetype kMinBytes = qsizetype{16} << 10;
constexpr int kMaxSide = 1 << 15;

struct Pages {
    void* data;
    size_t bytes;
};

void unmapPages(void* info) {
    const auto* pages = static_cast<Pages*>(info);
    munmap(pages->data, pages->bytes);
    delete pages;
}

}  // namespace

std::optional<QImage> readIntoPages(QImageReader& reader) {
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (format == QImage::Format_Invalid || size.isEmpty() || size.width() > kMaxSide ||
        size.height() > kMaxSide)
        return std::nullopt;
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    const qsizetype bpl = ((qsizetype{size.width()} * depth + 31) / 32) * 4;
    const qsizetype bytes = bpl * size.height();
    if (bytes < kMinBytes) return std::nullopt;
    void* data =
        mmap(nullptr, size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) return std::nullopt;
    auto* pages = new Pages{data, size_t(bytes)};
    QImage image(static_cast<uchar*>(data), size.width(), size.height(), bpl, format, unmapPages,
                 pages);
    if (image.isNull()) {
        unmapPages(pages);
        return std::nullopt;
    }
    // A reader that made an image of its own has decoded the picture all the same.
    if (!reader.read(&image)) return QImage();
    return image;
}
