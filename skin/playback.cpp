// Playback control of the skin window: pause, stop, next and previous entry.
#include "skin/playback.h"

#include "platform/services/controller.h"

PlaybackControl::PlaybackControl(std::unique_ptr<platform::FlashControl>& flash,
                                 tk::ControlArray<tk::ListBox>& list,
                                 platform::Controller*& controller)
    : flash_(flash), List(list), controller_(controller) {}

void PlaybackControl::Pause() {
    payzed = !payzed;
    if (!flash_) return;
    if (payzed)
        flash_->Stop();
    else
        flash_->Play();
}

void PlaybackControl::Stopp() {
    if (!flash_) return;
    flash_->GotoFrame(-1);
    flash_->Stop();
    flash_->setBackgroundColor(0);
    flash_->setMovie(QStringLiteral(" "));
}

// At the last entry the last entry plays again; with nothing selected entry 0 plays.
void PlaybackControl::nextt() {
    tk::ListBox& names = List(1);
    const int k = names.ListIndex();
    if (k < names.ListCount() - 1) names.setListIndex(k + 1);
    const int sel = names.ListIndex();
    if (controller_) controller_->play_swf(sel >= 0 ? List(0).List(sel) : QString());
}

// At the first entry the first entry plays again; with nothing selected nothing plays.
void PlaybackControl::prevv() {
    tk::ListBox& names = List(1);
    if (names.ListIndex() > 0) names.setListIndex(names.ListIndex() - 1);
    const int sel = names.ListIndex();
    if (controller_) controller_->play_swf(sel >= 0 ? List(0).List(sel) : QString());
}
