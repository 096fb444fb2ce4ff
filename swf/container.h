#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "swf/types.h"

namespace swf {

enum class Compression { None, Zlib, Lzma };  // FWS, CWS, ZWS

// The bytes before the (possibly compressed) body: signature, version, declared length and,
// for ZWS, the compressed length and the five LZMA property bytes.
struct FileHeader {
    Compression compression = Compression::None;
    uint8_t version = 0;
    uint32_t fileLength = 0;  // declared length of the whole uncompressed file, header included
    uint8_t lzmaProps[5] = {};

    std::string signature() const;  // "FWS", "CWS" or "ZWS"
    size_t size() const { return compression == Compression::Lzma ? 17 : 8; }
};

enum class HeaderStatus { Ok, NeedMore, Bad };

// Reads the file header from the first bytes of the file. NeedMore while fewer than 8 (17 for
// ZWS) bytes are there; Bad with *error set when the signature is none of the three.
HeaderStatus parseFileHeader(std::span<const uint8_t> bytes, FileHeader& out, std::string* error);

// The start of the uncompressed body: frame rectangle (twips), rate, frame count.
struct MovieHeader {
    Rect frame;
    double frameRate = 0;  // frames per second, from 8.8 fixed point
    uint16_t frameCount = 0;
    size_t size = 0;  // bytes of the body it takes
};

// NeedMore until the body holds the whole rectangle, rate and count.
HeaderStatus parseMovieHeader(std::span<const uint8_t> body, MovieHeader& out);

// Turns the file's bytes after the file header into the uncompressed body, chunk by chunk,
// never producing more than `limit` bytes in total (a decompression bomb stops there).
class Decompressor {
  public:
    enum class Status { Ok, End, Error, Limit };

    Decompressor(const FileHeader& header, uint64_t limit);
    ~Decompressor();
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // Appends what `in` decompresses to. End once the compressed stream is complete; Error
    // with error() set on corrupt data; Limit when the limit was reached (output is cut there).
    Status feed(std::span<const uint8_t> in, std::vector<uint8_t>& out);
    const std::string& error() const { return error_; }
    uint64_t produced() const { return produced_; }

  private:
    struct Impl;
    Status append(const uint8_t* data, size_t n, std::vector<uint8_t>& out);
    Status runLzma(std::span<const uint8_t> in, std::vector<uint8_t>& out);

    Compression compression_;
    uint64_t limit_;
    uint64_t produced_ = 0;
    bool finished_ = false;
    std::string error_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace swf
