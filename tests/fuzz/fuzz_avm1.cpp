// An action block from arbitrary bytes (the first byte picks the movie's version), run as the
// frame actions of a small movie with a clip, an exported symbol, an exported sound and two
// frames, played for a few steps with its clock moving, drawn and its sound mixed, as the
// player would.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "swf/player.h"
#include "tests/swfwriter/soundwriter.h"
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
    swftest::defineSound(w, 3, {3, 1, true, false}, 1102,
                         swftest::pcm16(swftest::sine(440, 9000, 11025, 0.1)));
    swftest::BitWriter exports;
    exports.u16(2);
    exports.u16(2);
    exports.string("sq");
    exports.u16(3);
    exports.string("snd");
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
    std::vector<int16_t> sound(2 * 4410);
    player.mixer()->setAttached(true);
    player.play();
    for (int i = 0; i < 5; ++i) {
        clock.advance(100);
        player.tick();
        player.render(image);
        player.mixer()->mix(sound.data(), 4410);
    }
    player.scriptVariable("_root.clip._x");
    return 0;
}
