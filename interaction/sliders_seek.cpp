// What the sliders act on besides the volume: the movie's frame and the playlist's top row.
#include "interaction/sliders.h"
#include "interaction/sliders_math.h"
#include "skinfile/words.h"

namespace {

// One seek slider: go to the frame its thumb points at, then play unless the user paused the
// movie (it played on while the pause button showed pressed). A failing control call skips
// this slider and leaves the others to theirs.
void seekTo(platform::FlashControl& flash, const tk::PictureBox& thumb, const tk::PictureBox& track,
            bool horizontal, bool paused) {
    const std::optional<int32_t> total = flash.TotalFrames();
    if (!total) return;
    const std::optional<int32_t> frame =
        horizontal ? slidermath::seekFrame(thumb.Left(), thumb.Width(), track.Left(), track.Width(),
                                           *total)
                   : slidermath::seekFrame(thumb.Top(), thumb.Height(), track.Top(), track.Height(),
                                           *total);
    if (!frame) return;
    flash.GotoFrame(*frame);
    if (!paused) flash.Play();
}
}  // namespace

// Nothing is sought while no movie data is loaded. With several seek sliders each one
// seeks in turn, horizontal ones first; the last one decides.
void Sliders::seek() {
    if (!flash_) return;
    const std::optional<int32_t> loaded = flash_->PercentLoaded();
    if (!loaded || *loaded <= 0) return;
    for (int i = 1; i <= nGS; ++i)
        if (gsCmd[i] == skin::kSeekWord && GS.exists(i) && GSV.exists(i))
            seekTo(*flash_, GSV(i), GS(i), true, window_.paused());
    for (int i = 1; i <= nVS; ++i)
        if (vsCmd[i] == skin::kSeekWord && VS.exists(i) && VSV.exists(i))
            seekTo(*flash_, VSV(i), VS(i), false, window_.paused());
}

// A row is the list font's size in points times 27 twips; the list box clamps a top index
// past the last entry.
void Sliders::sclpl(double prpl) {
    if (!List.exists(1)) return;
    tk::ListBox& list = List(1);
    const auto points = static_cast<float>(list.Font().pointSizeF());
    const std::optional<int16_t> top =
        slidermath::scrollTopIndex(prpl, points, list.ListCount(), list.Height());
    if (top) list.setTopIndex(*top);
}
