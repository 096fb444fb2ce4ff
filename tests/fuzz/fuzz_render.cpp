// A movie loaded from arbitrary bytes, played for a few frames with jumps and drawn as the
// player would show it: once at a full window's size, where paths and strokes cost what they
// cost on the screen, then at a small size for speed.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "swf/player.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);  // lives for the run
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    swf::ManualClock clock;
    swf::Player player(&clock, [](const std::string&) {});
    player.setBGColor("-1");
    player.setMovieData(std::vector<uint8_t>(data, data + size), "fuzz.swf");
    player.waitUntilLoaded(10000);
    QImage full(800, 600, QImage::Format_ARGB32_Premultiplied);
    player.render(full);
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    player.play();
    // Sound is mixed as an output would take it, so streams pace the frames.
    player.mixer()->setAttached(true);
    std::vector<int16_t> sound(4410 * 2);
    for (int i = 0; i < 6; ++i) {
        player.mixer()->mix(sound.data(), 4410);
        player.advance(100);
        player.render(image);
    }
    player.gotoFrame(player.totalFrames() - 1);
    player.gotoFrame(1);
    player.setQuality2("low");
    player.render(image);
    return 0;
}
