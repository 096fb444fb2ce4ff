// An action block from arbitrary bytes (the first byte picks the movie's version), run as the
// frame actions of a small movie with a clip, an exported symbol and two frames, played for a
// few steps with its clock moving and drawn, as the player would.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "swf/player.h"
#include "tests/swfwriter/swfwriter.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);  // lives for the run
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int version = 5 + data[0] % 6;
    std::vector<uint8_t> actions(data + 1, data + size);
    swftest::SwfWriter w(version, swftest::pxRect(0, 0, 64, 48), 10);
    w.defineRect(1, swftest::pxRect(0, 0, 8, 8), {200, 0, 0, 255});
    swftest::TagList sprite;
    sprite.place2(swftest::Place::at(1, 1));
    sprite.showFrame();
    sprite.showFrame();
    sprite.end();
    w.defineSprite(2, sprite);
    swftest::BitWriter exports;
    exports.u16(1);
    exports.u16(2);
    exports.string("sq");
    w.tag(56, exports.data());
    swftest::Place clip = swftest::Place::at(1, 2);
    clip.name = "clip";
    w.place2(clip);
    w.doAction(actions);
    w.showFrame();
    w.doAction(actions);
    w.showFrame();
    w.end();
    swf::ManualClock clock;
    swf::Player player(&clock, [](const std::string&) {});
    player.setBGColor("-1");
    player.setMovieData(w.finish(), "fuzz.swf");
    player.waitUntilLoaded(10000);
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    player.play();
    for (int i = 0; i < 5; ++i) {
        clock.advance(100);
        player.tick();
        player.render(image);
    }
    player.scriptVariable("_root.clip._x");
    return 0;
}
