#include "swf/soundrender.h"

#include <algorithm>
#include <cmath>

namespace swf {

std::vector<int16_t> renderSound(Player& player, ManualClock& clock, double seconds) {
    std::vector<int16_t> out;
    renderSound(player, clock, seconds,
                [&out](const int16_t* s, int frames) { out.insert(out.end(), s, s + frames * 2); });
    return out;
}

void renderSound(Player& player, ManualClock& clock, double seconds, const SoundSink& sink) {
    constexpr int kStepMs = 10;
    constexpr int kStepFrames = Mixer::kRate * kStepMs / 1000;
    const int64_t total = std::llround(std::max(0.0, seconds) * Mixer::kRate);
    int16_t buf[kStepFrames * 2];
    const auto& mixer = player.mixer();
    mixer->setAttached(true);
    player.setSoundLevel(1, 1);
    player.gotoFrame(0);
    player.play();
    player.tick();
    for (int64_t at = 0; at < total; at += kStepFrames) {
        const int n = static_cast<int>(std::min<int64_t>(kStepFrames, total - at));
        mixer->mix(buf, n);
        sink(buf, n);
        clock.advance(kStepMs);
        player.tick();
    }
    mixer->setAttached(false);
}

}  // namespace swf
