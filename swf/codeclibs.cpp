/*
 * Loads the JPEG and Speex libraries on demand and hands out tables of their functions. Each
 * public getter goes through loadedOnce, which runs the load overload for its table type a single
 * time and remembers either the filled table or the error.
 */
#include "swf/codeclibs.h"

#include <mutex>

#include "swf/libbinder.h"

namespace swf {
namespace {

// The shared objects by the names the headers were made for.
#if JPEG_LIB_VERSION == 62
constexpr const char* kJpeg = "libjpeg.so.62";
#elif JPEG_LIB_VERSION == 70
constexpr const char* kJpeg = "libjpeg.so.7";
#elif JPEG_LIB_VERSION == 80
constexpr const char* kJpeg = "libjpeg.so.8";
#else
#error "a libjpeg of an unknown version"
#endif
// Speex 1.2 has kept this name since its first release.
constexpr const char* kSpeex = "libspeex.so.1";

// The returned text doubles as the result: loadedOnce takes an empty string as success.
std::string load(JpegLib& t) {
    LibBinder b;
    if (b.open(kJpeg)) {
        KVADRIK_BIND(b, t, jpeg_std_error);
        KVADRIK_BIND(b, t, jpeg_CreateDecompress);
        KVADRIK_BIND(b, t, jpeg_destroy_decompress);
        KVADRIK_BIND(b, t, jpeg_mem_src);
        KVADRIK_BIND(b, t, jpeg_read_header);
        KVADRIK_BIND(b, t, jpeg_start_decompress);
        KVADRIK_BIND(b, t, jpeg_read_scanlines);
        KVADRIK_BIND(b, t, jpeg_finish_decompress);
    }
    return b.error();
}

std::string load(SpeexLib& t) {
    LibBinder b;
    if (b.open(kSpeex)) {
        KVADRIK_BIND(b, t, speex_lib_get_mode);
        KVADRIK_BIND(b, t, speex_decoder_init);
        KVADRIK_BIND(b, t, speex_decoder_destroy);
        KVADRIK_BIND(b, t, speex_decoder_ctl);
        KVADRIK_BIND(b, t, speex_decode_int);
        KVADRIK_BIND(b, t, speex_bits_set_bit_buffer);
        KVADRIK_BIND(b, t, speex_bits_remaining);
        KVADRIK_BIND(b, t, speex_bits_peek_unsigned);
        KVADRIK_BIND(b, t, speex_bits_advance);
    }
    return b.error();
}

// The table of `Lib`, loaded once; `name` says which library failed.
template <typename Lib>
const Lib* loadedOnce(const char* name, std::string* why) {
    // These statics exist once per Lib type, so the two libraries load and fail independently.
    static Lib lib;
    static std::string error;
    static std::once_flag once;
    // Threads arriving during the load wait here. A failure is kept too and is not retried.
    // Nothing writes the error afterwards, so reading it below needs no lock.
    std::call_once(once, [] { error = load(lib); });
    if (!error.empty()) {
        if (why) *why = std::string("the ") + name + " library cannot be loaded: " + error;
        return nullptr;
    }
    return &lib;
}

}  // namespace

const JpegLib* jpegLib(std::string* why) {
    return loadedOnce<JpegLib>("JPEG", why);
}

const SpeexLib* speexLib(std::string* why) {
    return loadedOnce<SpeexLib>("Speex", why);
}

}  // namespace swf
