#include "swf/bitmapcodec.h"

#include <zlib.h>

#include <climits>

namespace swf::bitmapcodec {

bool checkSize(int64_t width, int64_t height, std::string* error) {
    if (width <= 0 || height <= 0) {
        *error = "empty bitmap (" + std::to_string(width) + "x" + std::to_string(height) + ")";
        return false;
    }
    if (width > kMaxSide || height > kMaxSide) {
        *error = "bitmap too large (" + std::to_string(width) + "x" + std::to_string(height) +
                 ", at most " + std::to_string(kMaxSide) + " a side)";
        return false;
    }
    return true;
}

bool inflateExact(std::span<const uint8_t> in, size_t size, std::vector<uint8_t>& out,
                  std::string* error, size_t* producedOut) {
    out.assign(size, 0);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        *error = "zlib could not start";
        return false;
    }
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(std::min<size_t>(in.size(), UINT_MAX));
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(size);
    int rc = Z_OK;
    while (z.avail_out > 0 && rc == Z_OK) rc = inflate(&z, Z_NO_FLUSH);
    size_t produced = size - z.avail_out;
    inflateEnd(&z);
    if (producedOut) *producedOut = produced;
    if (produced == size) return true;
    *error = rc == Z_STREAM_END || rc == Z_BUF_ERROR
                 ? "bitmap data short: " + std::to_string(produced) + " of " +
                       std::to_string(size) + " bytes"
                 : std::string("bitmap data corrupt (zlib: ") + (z.msg ? z.msg : "error") + ")";
    return false;
}

}  // namespace swf::bitmapcodec
