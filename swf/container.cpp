/*
 * Reads the movie's outer layers: the plain file header, the compressed body behind it, and the
 * header at the start of that body. The caller parses the file header first, since it selects the
 * decompressor's method and supplies the LZMA properties, then feeds the following bytes in
 * chunks. Output from all three methods passes through append, which enforces the size limit.
 * Errors and the end of a stream are remembered between calls.
 */
#include "swf/container.h"

#include <lzma.h>
#include <zlib.h>

#include <cstring>

#include "swf/bitreader.h"

namespace swf {

std::string FileHeader::signature() const {
    switch (compression) {
        case Compression::Zlib:
            return "CWS";
        case Compression::Lzma:
            return "ZWS";
        default:
            return "FWS";
    }
}

HeaderStatus parseFileHeader(std::span<const uint8_t> bytes, FileHeader& out, std::string* error) {
    if (bytes.size() < 3) return HeaderStatus::NeedMore;
    if (bytes[1] != 'W' || bytes[2] != 'S' ||
        (bytes[0] != 'F' && bytes[0] != 'C' && bytes[0] != 'Z')) {
        if (error) *error = "not a movie file (no FWS, CWS or ZWS signature)";
        return HeaderStatus::Bad;
    }
    // Set before size() is asked, because size() depends on it: 17 bytes for LZMA, 8 otherwise.
    out.compression = bytes[0] == 'F'   ? Compression::None
                      : bytes[0] == 'C' ? Compression::Zlib
                                        : Compression::Lzma;
    if (bytes.size() < out.size()) return HeaderStatus::NeedMore;
    BitReader r(bytes);
    r.skip(3);
    out.version = r.u8();
    out.fileLength = r.u32();
    if (out.compression == Compression::Lzma) {
        r.u32();  // compressed length: the stream's own end marks the end
        auto props = r.bytes(5);
        std::memcpy(out.lzmaProps, props.data(), 5);
    }
    return HeaderStatus::Ok;
}

HeaderStatus parseMovieHeader(std::span<const uint8_t> body, MovieHeader& out) {
    BitReader r(body);
    out.frame = r.rect();
    uint16_t rate = r.u16();
    // 8.8 fixed point: a stored 7808 gives 7808 / 256 = 30.5 frames per second.
    out.frameRate = rate / 256.0;
    out.frameCount = r.u16();
    // The rectangle, rate and count may already be overwritten here, so the caller must ignore
    // them unless the result is Ok.
    if (!r.ok()) return HeaderStatus::NeedMore;
    out.size = r.pos();
    return HeaderStatus::Ok;
}

// Library state that lives across feed calls. The two flags record which stream was started, so
// the destructor ends only that one.
struct Decompressor::Impl {
    z_stream z{};
    lzma_stream x = LZMA_STREAM_INIT;
    bool zOpen = false, xOpen = false;
    uint8_t head[13] = {};
    bool headFed = false;
    ~Impl() {
        if (zOpen) inflateEnd(&z);
        if (xOpen) lzma_end(&x);
    }
};

// LZMA's dictionary comes from the file; a hostile one may ask for gigabytes.
constexpr uint64_t kLzmaMemLimit = 128ull << 20;

// A constructor has no status to return, so a failed start is left in error_ and feed then answers
// Error.
Decompressor::Decompressor(const FileHeader& header, uint64_t limit)
    : compression_(header.compression), limit_(limit), impl_(std::make_unique<Impl>()) {
    if (compression_ == Compression::Zlib) {
        impl_->zOpen = inflateInit(&impl_->z) == Z_OK;
        if (!impl_->zOpen) error_ = "cannot start zlib";
    } else if (compression_ == Compression::Lzma) {
        impl_->xOpen = lzma_alone_decoder(&impl_->x, kLzmaMemLimit) == LZMA_OK;
        if (!impl_->xOpen) {
            error_ = "cannot start LZMA";
            return;
        }
        // The .lzma container the decoder reads: the movie's five property bytes and an
        // unknown size, so streams with and without an end marker both decode.
        std::memcpy(impl_->head, header.lzmaProps, 5);
        std::memset(impl_->head + 5, 0xff, 8);
    }
}

Decompressor::~Decompressor() = default;

// With a limit of 100 and 90 bytes produced, a chunk of 20 adds 10 and returns Limit. Reaching
// exactly 100 is still Ok.
Decompressor::Status Decompressor::append(const uint8_t* data, size_t n,
                                          std::vector<uint8_t>& out) {
    if (produced_ + n > limit_) {
        n = static_cast<size_t>(limit_ - produced_);
        out.insert(out.end(), data, data + n);
        produced_ += n;
        return Status::Limit;
    }
    out.insert(out.end(), data, data + n);
    produced_ += n;
    return Status::Ok;
}

Decompressor::Status Decompressor::feed(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
    if (!error_.empty()) return Status::Error;
    // Bytes after the end of the compressed stream are ignored.
    if (finished_) return Status::End;
    if (compression_ == Compression::None) return append(in.data(), in.size(), out);

    if (compression_ == Compression::Zlib) {
        uint8_t buf[64 * 1024];
        z_stream& z = impl_->z;
        z.next_in = const_cast<Bytef*>(in.data());
        z.avail_in = static_cast<uInt>(in.size());
        // Runs again while input is left or the buffer came back full, since a full buffer may
        // mean that more output is waiting inside zlib.
        do {
            z.next_out = buf;
            z.avail_out = sizeof buf;
            int ret = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR only means that no progress is possible now; the next chunk resumes the
            // stream.
            if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
                error_ = std::string("corrupt zlib data") +
                         (z.msg ? std::string(" (") + z.msg + ")" : "");
                return Status::Error;
            }
            // Appended before the end test, because the call that ends the stream can also deliver
            // its last bytes.
            if (append(buf, sizeof buf - z.avail_out, out) == Status::Limit) return Status::Limit;
            if (ret == Z_STREAM_END) {
                finished_ = true;
                return Status::End;
            }
            if (ret == Z_BUF_ERROR) break;
        } while (z.avail_in > 0 || z.avail_out == 0);
        return Status::Ok;
    }

    if (!impl_->headFed) {
        // The 13 built header bytes must reach the decoder once, ahead of any byte from the file.
        impl_->headFed = true;
        Status st = runLzma({impl_->head, sizeof impl_->head}, out);
        if (st != Status::Ok) return st;
    }
    return runLzma(in, out);
}

// The same loop as for zlib. The decoder keeps its position between calls, so the header and each
// later chunk form one continuous stream.
Decompressor::Status Decompressor::runLzma(std::span<const uint8_t> in, std::vector<uint8_t>& out) {
    uint8_t buf[64 * 1024];
    lzma_stream& x = impl_->x;
    x.next_in = in.data();
    x.avail_in = in.size();
    do {
        x.next_out = buf;
        x.avail_out = sizeof buf;
        lzma_ret ret = lzma_code(&x, LZMA_RUN);
        if (ret != LZMA_OK && ret != LZMA_STREAM_END && ret != LZMA_BUF_ERROR) {
            error_ = ret == LZMA_MEMLIMIT_ERROR ? "LZMA dictionary too large" : "corrupt LZMA data";
            return Status::Error;
        }
        if (append(buf, sizeof buf - x.avail_out, out) == Status::Limit) return Status::Limit;
        if (ret == LZMA_STREAM_END) {
            finished_ = true;
            return Status::End;
        }
        if (ret == LZMA_BUF_ERROR) break;
    } while (x.avail_in > 0 || x.avail_out == 0);
    return Status::Ok;
}

}  // namespace swf
