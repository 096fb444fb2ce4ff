// The container and tag parser on arbitrary bytes: whole, and fed in small chunks as the
// loader thread feeds a file.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "swf/movieparser.h"

// Text fields measure their text in system fonts as they are parsed, which needs the GUI
// application the player always has.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);  // lives for the run
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto quiet = std::make_shared<swf::Diagnostics>("fuzz.swf", [](const std::string&) {});
    swf::LoadLimits limits;
    limits.maxBodyBytes = 16 << 20;  // keeps each input fast; the limit logic is the same
    swf::parseMovie({data, size}, quiet, limits);

    auto movie = std::make_shared<swf::Movie>();
    swf::MovieParser parser(movie, quiet, limits);
    size_t step = size > 0 ? 1 + data[0] % 97 : 1;
    for (size_t pos = 0; pos < size; pos += step)
        if (!parser.feed({data + pos, std::min(step, size - pos)})) break;
    parser.finish();
    return 0;
}
