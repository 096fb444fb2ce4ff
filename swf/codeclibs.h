#pragma once

#include <cstdio>
#include <string>

extern "C" {
#include <jpeglib.h>
#include <speex/speex.h>
}

namespace swf {

// libjpeg and Speex, loaded by the first picture or sound that needs them rather than with the
// program, as FFmpeg is (swf/avlibs.h): a player sitting idle, or playing movies without JPEG
// pictures or Speex sound, never maps them. The members are the libraries' functions of the
// same names, at the versions the engine was built against.
struct JpegLib {
    decltype(&::jpeg_std_error) jpeg_std_error = nullptr;
    decltype(&::jpeg_CreateDecompress) jpeg_CreateDecompress = nullptr;
    decltype(&::jpeg_destroy_decompress) jpeg_destroy_decompress = nullptr;
    decltype(&::jpeg_mem_src) jpeg_mem_src = nullptr;
    decltype(&::jpeg_read_header) jpeg_read_header = nullptr;
    decltype(&::jpeg_start_decompress) jpeg_start_decompress = nullptr;
    decltype(&::jpeg_read_scanlines) jpeg_read_scanlines = nullptr;
    decltype(&::jpeg_finish_decompress) jpeg_finish_decompress = nullptr;
};

struct SpeexLib {
    decltype(&::speex_lib_get_mode) speex_lib_get_mode = nullptr;
    decltype(&::speex_decoder_init) speex_decoder_init = nullptr;
    decltype(&::speex_decoder_destroy) speex_decoder_destroy = nullptr;
    decltype(&::speex_decoder_ctl) speex_decoder_ctl = nullptr;
    decltype(&::speex_decode_int) speex_decode_int = nullptr;
    decltype(&::speex_bits_set_bit_buffer) speex_bits_set_bit_buffer = nullptr;
    decltype(&::speex_bits_remaining) speex_bits_remaining = nullptr;
    decltype(&::speex_bits_peek_unsigned) speex_bits_peek_unsigned = nullptr;
    decltype(&::speex_bits_advance) speex_bits_advance = nullptr;
};

// Each library, loaded by the first call from any thread; null when it cannot be, with the
// reason in *why. Later calls return the same result at once.
const JpegLib* jpegLib(std::string* why = nullptr);
const SpeexLib* speexLib(std::string* why = nullptr);

}  // namespace swf
