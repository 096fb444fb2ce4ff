#include <QBuffer>
#include <QImageReader>
#include <csetjmp>
#include <cstdio>

#include "swf/bitmapcodec.h"
#include "swf/codeclibs.h"

namespace swf::bitmapcodec {
namespace {

bool isStandalone(uint8_t m) {
    return m == 0x01 || m == 0xd8 || m == 0xd9 || (m >= 0xd0 && m <= 0xd7);
}

// Copies the marker segments of one part, dropping SOI and EOI. Returns false once the
// image's own end is reached (an EOI after scan data), after which nothing belongs to it.
bool appendSegments(std::vector<uint8_t>& out, std::span<const uint8_t> in, bool& sawScan) {
    const size_t n = in.size();
    size_t i = 0;
    while (i + 1 < n) {
        if (in[i] != 0xff) {  // not a marker where one belongs: skip the byte
            ++i;
            continue;
        }
        uint8_t m = in[i + 1];
        if (m == 0xff || m == 0x00) {
            ++i;
            continue;
        }
        if (isStandalone(m)) {
            if (m == 0xd9 && sawScan) return false;
            i += 2;
            continue;
        }
        if (i + 4 > n) break;
        size_t len = (size_t(in[i + 2]) << 8) | in[i + 3];
        if (len < 2 || i + 2 + len > n) {
            out.insert(out.end(), in.begin() + i, in.end());  // let the decoder judge the rest
            break;
        }
        out.insert(out.end(), in.begin() + i, in.begin() + i + 2 + len);
        i += 2 + len;
        if (m == 0xda) {
            sawScan = true;
            size_t j = i;
            // Entropy-coded data runs to the next marker other than a stuffed zero or a restart.
            while (j + 1 < n && !(in[j] == 0xff && in[j + 1] != 0x00 &&
                                  !(in[j + 1] >= 0xd0 && in[j + 1] <= 0xd7)))
                ++j;
            if (j + 1 >= n) j = n;
            out.insert(out.end(), in.begin() + i, in.begin() + j);
            i = j;
        }
    }
    return true;
}

struct ErrorManager {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr c) {
    auto* e = reinterpret_cast<ErrorManager*>(c->err);
    (*c->err->format_message)(c, e->message);
    longjmp(e->jump, 1);
}

void onMessage(j_common_ptr, int) {}  // warnings (a short file) still give a picture

struct Decoded {
    int width = 0, height = 0;
    bool cmyk = false, inverted = false;
    std::vector<uint8_t> pixels;
    std::string error;
};

// Runs libjpeg. Kept free of objects with destructors, since libjpeg's errors leave it by
// longjmp; everything it fills lives in the caller's frame.
bool runDecoder(const JpegLib& j, jpeg_decompress_struct* cinfo, ErrorManager* err,
                std::span<const uint8_t> in, Decoded* out) {
    cinfo->err = j.jpeg_std_error(&err->mgr);
    err->mgr.error_exit = onError;
    err->mgr.emit_message = onMessage;
    if (setjmp(err->jump)) {
        out->error.assign(err->message);
        j.jpeg_destroy_decompress(cinfo);
        return false;
    }
    j.jpeg_CreateDecompress(cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    // Bounds what a hostile progressive stream can make libjpeg allocate for its buffers.
    cinfo->mem->max_memory_to_use = 512L << 20;
    j.jpeg_mem_src(cinfo, in.data(), static_cast<unsigned long>(in.size()));
    j.jpeg_read_header(cinfo, TRUE);
    if (!checkSize(cinfo->image_width, cinfo->image_height, &out->error)) {
        j.jpeg_destroy_decompress(cinfo);
        return false;
    }
    out->cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
    out->inverted = cinfo->saw_Adobe_marker;
    cinfo->out_color_space = out->cmyk ? JCS_CMYK : JCS_RGB;
    j.jpeg_start_decompress(cinfo);
    out->width = static_cast<int>(cinfo->output_width);
    out->height = static_cast<int>(cinfo->output_height);
    const size_t stride = size_t(out->width) * cinfo->output_components;
    out->pixels.resize(stride * out->height);
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = out->pixels.data() + stride * cinfo->output_scanline;
        j.jpeg_read_scanlines(cinfo, &row, 1);
    }
    j.jpeg_finish_decompress(cinfo);
    j.jpeg_destroy_decompress(cinfo);
    return true;
}

QImage toImage(const Decoded& d) {
    QImage img(d.width, d.height, QImage::Format_ARGB32);
    if (img.isNull()) return img;
    const int comps = d.cmyk ? 4 : 3;
    for (int y = 0; y < d.height; ++y) {
        const uint8_t* src = d.pixels.data() + size_t(y) * d.width * comps;
        auto* dst = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < d.width; ++x, src += comps) {
            if (!d.cmyk) {
                dst[x] = qRgb(src[0], src[1], src[2]);
                continue;
            }
            // CMYK with an APP14 marker is stored inverted; the plain form is turned round.
            int c = src[0], m = src[1], yy = src[2], k = src[3];
            if (!d.inverted) c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
            dst[x] = qRgb(c * k / 255, m * k / 255, yy * k / 255);
        }
    }
    return img;
}

bool startsWith(std::span<const uint8_t> d, std::initializer_list<uint8_t> sig) {
    if (d.size() < sig.size()) return false;
    return std::equal(sig.begin(), sig.end(), d.begin());
}

QImage decodeWithQt(std::span<const uint8_t> data, const char* format, std::string* error) {
    QByteArray bytes(reinterpret_cast<const char*>(data.data()),
                     static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    QSize size = reader.size();
    if (size.isValid() && !checkSize(size.width(), size.height(), error)) return {};
    QImage img = reader.read();
    if (img.isNull()) {
        *error = std::string(format) + " data: " + reader.errorString().toStdString();
        return {};
    }
    if (!checkSize(img.width(), img.height(), error)) return {};
    return img.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

std::vector<uint8_t> joinJpeg(std::span<const uint8_t> tables, std::span<const uint8_t> data) {
    std::vector<uint8_t> out{0xff, 0xd8};
    out.reserve(tables.size() + data.size() + 4);
    bool sawScan = false;
    if (appendSegments(out, tables, sawScan)) appendSegments(out, data, sawScan);
    out.push_back(0xff);
    out.push_back(0xd9);
    return out;
}

QImage decodeJpeg(std::span<const uint8_t> jpeg, std::string* error) {
    const JpegLib* lib = jpegLib(error);
    if (!lib) return {};
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    Decoded out;
    if (!runDecoder(*lib, &cinfo, &err, jpeg, &out)) {
        *error = "JPEG data: " + out.error;
        return {};
    }
    QImage img = toImage(out);
    if (img.isNull()) *error = "JPEG data: out of memory";
    return img;
}

QImage decodeImageData(std::span<const uint8_t> tables, std::span<const uint8_t> data, bool* isJpeg,
                       std::string* error) {
    *isJpeg = false;
    if (startsWith(data, {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a}))
        return decodeWithQt(data, "png", error);
    if (startsWith(data, {'G', 'I', 'F', '8'})) return decodeWithQt(data, "gif", error);
    *isJpeg = true;
    return decodeJpeg(joinJpeg(tables, data), error);
}

}  // namespace swf::bitmapcodec
