// Presses, drags and releases on the slider tracks GS/VS and their thumbs GSV/VSV. All
// positions in twips; x, y in the pressed element's own coordinates.
#include <cmath>

#include "interaction/sliders.h"
#include "interaction/sliders_math.h"
#include "platform/services/controller.h"
#include "skinfile/words.h"

namespace {

// Where a dragged thumb goes along one axis: the pointer's movement while it is strictly
// inside the free range, else `margin` twips inside the end it reached.
float dragPos(float pos, float delta, float trackPos, float trackSize, float thumbSize,
              float margin, bool& atEnd) {
    const float last = trackSize + trackPos - thumbSize;  // the last place the thumb fits
    atEnd = !(trackPos < pos && pos < last);
    if (!atEnd) return pos + delta;
    if (pos > trackPos) return trackSize + trackPos - thumbSize - margin;
    return trackPos + margin;
}

// At an end the thumb is disabled and enabled again around its placement; the toolkit keeps
// the pointer capture, so the drag goes on.
void placeThumb(tk::PictureBox& thumb, bool horizontal, float pos, bool atEnd) {
    if (atEnd) thumb.setEnabled(false);
    if (horizontal)
        thumb.setLeft(pos);
    else
        thumb.setTop(pos);
    if (atEnd) thumb.setEnabled(true);
}

}  // namespace

// A track without length (or a vertical thumb as tall as its track, while dragged) gives no
// finite fraction: the volume and the playlist are then left as they are.

void Sliders::showSeekTime() {
    if (controller_) Txt.setText(controller_->timesText());
}

void Sliders::GS_MouseDown(int i, float x) {
    if (i < 1 || i > nGS || !GSV.exists(i)) return;
    tk::PictureBox& track = GS(i);
    tk::PictureBox& thumb = GSV(i);
    thumb.setLeft(track.Left() + x - thumb.Width() / 2);
    const double f =
        slidermath::centreFraction(thumb.Left(), thumb.Width(), track.Left(), track.Width());
    if (gsCmd[i] == skin::kVolumeWord) {
        if (std::isfinite(f)) vol(f);
    } else if (gsCmd[i] == skin::kSeekWord) {
        seek();
    } else if (gsCmd[i] == skin::kScrollWord) {
        if (std::isfinite(f)) sclpl(f);
    }
}

void Sliders::VS_MouseDown(int i, float y) {
    if (i < 1 || i > nVS || !VSV.exists(i)) return;
    tk::PictureBox& track = VS(i);
    tk::PictureBox& thumb = VSV(i);
    thumb.setTop(track.Top() + y - thumb.Height() / 2);
    const double f =
        slidermath::centreFraction(thumb.Top(), thumb.Height(), track.Top(), track.Height());
    if (vsCmd[i] == skin::kVolumeWord) {
        if (std::isfinite(f)) vol(f);
    } else if (vsCmd[i] == skin::kSeekWord) {
        seek();
        showSeekTime();
    } else if (vsCmd[i] == skin::kScrollWord) {
        if (std::isfinite(f)) sclpl(f);
    }
}

void Sliders::GS_MouseUp(int i) {
    thumbDrag = false;
    if (i >= 1 && i <= nGS && gsCmd[i] == skin::kSeekWord) showSeekTime();
    window_.focusController();
}

void Sliders::VS_MouseUp() {
    thumbDrag = false;
    window_.focusController();
}

void Sliders::thumb_MouseDown(float x, float y) {
    pressX = x;
    pressY = y;
    thumbDrag = true;
}

void Sliders::GSV_MouseMove(int i, int button, float x) {
    window_.clearHover();
    // A move with no button held comes after a release that reached no thumb.
    if (button == 0) thumbDrag = false;
    if (!thumbDrag || i < 1 || i > nGS || !GS.exists(i)) return;
    tk::PictureBox& track = GS(i);
    tk::PictureBox& thumb = GSV(i);
    bool atEnd = false;
    const float pos =
        dragPos(thumb.Left(), x - pressX, track.Left(), track.Width(), thumb.Width(), 5, atEnd);
    placeThumb(thumb, true, pos, atEnd);
    const double f =
        slidermath::centreFraction(thumb.Left(), thumb.Width(), track.Left(), track.Width());
    if (gsCmd[i] == skin::kVolumeWord) {
        if (std::isfinite(f)) vol(f);
    } else if (gsCmd[i] == skin::kSeekWord) {
        if (thumb.Width() < track.Width()) seek();
        showSeekTime();
    } else if (gsCmd[i] == skin::kScrollWord) {
        const double t =
            slidermath::travelFraction(thumb.Left(), thumb.Width(), track.Left(), track.Width(), 5);
        if (std::isfinite(t)) sclpl(t);
    }
}

void Sliders::VSV_MouseMove(int i, int button, float y) {
    window_.clearHover();
    if (button == 0) thumbDrag = false;
    if (!thumbDrag || i < 1 || i > nVS || !VS.exists(i)) return;
    tk::PictureBox& track = VS(i);
    tk::PictureBox& thumb = VSV(i);
    bool atEnd = false;
    const float pos =
        dragPos(thumb.Top(), y - pressY, track.Top(), track.Height(), thumb.Height(), 1, atEnd);
    placeThumb(thumb, false, pos, atEnd);
    const double f =
        slidermath::dragFractionV(thumb.Top(), thumb.Height(), track.Top(), track.Height());
    if (vsCmd[i] == skin::kVolumeWord) {
        // vol places vertical volume thumbs by the track fraction; the dragged one stays
        // under the pointer.
        const float keep = thumb.Top();
        if (std::isfinite(f)) vol(f);
        thumb.setTop(keep);
    } else if (vsCmd[i] == skin::kSeekWord) {
        if (thumb.Height() < track.Height()) seek();
        showSeekTime();
    } else if (vsCmd[i] == skin::kScrollWord) {
        // Over the thumb's travel: the drag fraction's ends (below 0 at the top, about 0.95
        // at the bottom) never reached the first or the last rows.
        const double t =
            slidermath::travelFraction(thumb.Top(), thumb.Height(), track.Top(), track.Height(), 1);
        if (std::isfinite(t)) sclpl(t);
    }
}

// The thumb re-centres on the release point, within its track: a release past an end left
// it off the track, behind other elements.
void Sliders::GSV_MouseUp(int i, float x) {
    thumbDrag = false;
    if (i >= 1 && i <= nGS && GS.exists(i)) {
        tk::PictureBox& thumb = GSV(i);
        thumb.setLeft(slidermath::releasedThumbPos(thumb.Left() - (thumb.Width() / 2 - x),
                                                   thumb.Width(), GS(i).Left(), GS(i).Width()));
        if (gsCmd[i] == skin::kSeekWord) seek();
    }
    window_.focusController();
}

void Sliders::VSV_MouseUp(int i, float y) {
    thumbDrag = false;
    if (i >= 1 && i <= nVS && VS.exists(i)) {
        tk::PictureBox& thumb = VSV(i);
        thumb.setTop(slidermath::releasedThumbPos(thumb.Top() - (thumb.Height() / 2 - y),
                                                  thumb.Height(), VS(i).Top(), VS(i).Height()));
        if (vsCmd[i] == skin::kSeekWord) seek();
    }
    window_.focusController();
}
