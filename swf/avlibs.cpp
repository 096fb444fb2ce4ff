#include "swf/avlibs.h"

#include "swf/libbinder.h"

#include <mutex>

extern "C" {
#include <libavutil/macros.h>
}

namespace swf {
namespace {

// The shared objects by the names the headers were made for: another major version would
// not match these declarations.
constexpr const char* kAvutil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
constexpr const char* kAvcodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
constexpr const char* kSwresample = "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR);
constexpr const char* kSwscale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);

std::string load(AvLibs& t) {
    LibBinder b;
    if (b.open(kAvutil)) {
        KVADRIK_BIND(b, t, av_log_set_level);
        KVADRIK_BIND(b, t, av_strerror);
        KVADRIK_BIND(b, t, av_frame_alloc);
        KVADRIK_BIND(b, t, av_frame_free);
        KVADRIK_BIND(b, t, av_frame_unref);
        KVADRIK_BIND(b, t, av_channel_layout_default);
        KVADRIK_BIND(b, t, av_mallocz);
    }
    if (b.open(kAvcodec)) {
        KVADRIK_BIND(b, t, av_packet_alloc);
        KVADRIK_BIND(b, t, av_packet_free);
        KVADRIK_BIND(b, t, av_packet_unref);
        KVADRIK_BIND(b, t, av_new_packet);
        KVADRIK_BIND(b, t, avcodec_find_decoder);
        KVADRIK_BIND(b, t, avcodec_alloc_context3);
        KVADRIK_BIND(b, t, avcodec_free_context);
        KVADRIK_BIND(b, t, avcodec_open2);
        KVADRIK_BIND(b, t, avcodec_send_packet);
        KVADRIK_BIND(b, t, avcodec_receive_frame);
        KVADRIK_BIND(b, t, avcodec_flush_buffers);
        KVADRIK_BIND(b, t, av_parser_init);
        KVADRIK_BIND(b, t, av_parser_parse2);
        KVADRIK_BIND(b, t, av_parser_close);
    }
    if (b.open(kSwresample)) {
        KVADRIK_BIND(b, t, swr_alloc_set_opts2);
        KVADRIK_BIND(b, t, swr_set_matrix);
        KVADRIK_BIND(b, t, swr_init);
        KVADRIK_BIND(b, t, swr_free);
        KVADRIK_BIND(b, t, swr_get_out_samples);
        KVADRIK_BIND(b, t, swr_convert);
    }
    if (b.open(kSwscale)) {
        KVADRIK_BIND(b, t, sws_getCachedContext);
        KVADRIK_BIND(b, t, sws_scale);
        KVADRIK_BIND(b, t, sws_freeContext);
    }
    return b.error();
}

}  // namespace

const AvLibs* avLibs(std::string* why) {
    static AvLibs libs;
    static std::string error;
    static std::once_flag once;
    std::call_once(once, [] {
        error = load(libs);
        if (error.empty()) libs.av_log_set_level(AV_LOG_QUIET);
    });
    if (!error.empty()) {
        if (why) *why = "the FFmpeg libraries cannot be loaded: " + error;
        return nullptr;
    }
    return &libs;
}

}  // namespace swf
