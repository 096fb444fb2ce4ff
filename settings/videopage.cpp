/*
 * Turns the page's scroll bars and buttons into a size for the preview Picture2, then scales that
 * size to the movie. The preview has to change first, because vr() and gr() read its height and
 * width back. Without a host or a movie, only the preview moves.
 */
#include "settings/videopage.h"

#include "settings/optionshost.h"

namespace {
constexpr float kOutlineW = 1935, kOutlineH = 1455;
constexpr float kOutlineTop = 1440;
constexpr float kZoomWidth = 2175, kZoomLeft = 2040;
}  // namespace

void VideoPage::VScroll1_Scroll() {
    const int v = c_.VScroll1.Value();
    tk::PictureBox& p = c_.Picture2;
    // Each step takes 20 twips off the height and lowers the top by 10, so the centre stays put:
    // 19 gives height 1075 at top 1630.
    p.setHeight(kOutlineH - 20.0f * static_cast<float>(v));
    p.setTop(kOutlineTop + 10.0f * static_cast<float>(v));
    if (c_.Check1.Value() == 1) {
        float a = 4, b = 3;
        if (c_.prop2.Value()) {
            a = 16;
            b = 9;
        } else if (c_.prop3.Value()) {
            a = 47;
            b = 20;
        }
        p.setWidth(p.Height() * a / b);
        p.setLeft((kZoomWidth - p.Width()) / 2 + kZoomLeft);
    }
    vr();
    gr();
    c_.Label1.setCaption(QString::number(v));
}

void VideoPage::HScroll1_Scroll() {
    const int h = c_.HScroll1.Value();
    c_.Picture2.setWidth(kZoomWidth + 20.0f * static_cast<float>(h));
    c_.Picture2.setLeft(kZoomLeft - 10.0f * static_cast<float>(h));
    gr();
}

void VideoPage::prop_Click(int k) {
    // The presets bring each aspect's width close to the outline's 1935: for 16:9, 19 gives height
    // 1075 and width about 1911. Entry 0 is filler, as k starts at 1.
    static constexpr int kPresets[4] = {0, 1, 19, 32};
    c_.VScroll1.setValue(kPresets[k]);
    VScroll1_Scroll();
}

void VideoPage::Check1_Click() {
    const bool rigid = c_.Check1.Value() == 1;
    c_.HScroll1.setVisible(!rigid);
    for (tk::OptionButton* b : {&c_.prop1, &c_.prop2, &c_.prop3}) b->setEnabled(rigid);
    VScroll1_Scroll();
}

void VideoPage::O_Click(int k) {
    static const char* const kQuality[4] = {"", "High", "Medium", "low"};
    if (host_) host_->setQuality(QString::fromLatin1(kQuality[k]));
}

void VideoPage::vr() {
    tk::Control* m = host_ ? host_->movie() : nullptr;
    if (!m) return;
    const float paneH = static_cast<float>(host_->paneSize().height());
    // A preview as high as the outline makes the movie fill the pane's height; a taller one makes
    // it overhang equally above and below.
    m->setHeight(c_.Picture2.Height() * paneH / kOutlineH);
    m->setTop(paneH / 2 - m->Height() / 2);
}

void VideoPage::gr() {
    tk::Control* m = host_ ? host_->movie() : nullptr;
    if (!m) return;
    const float paneW = static_cast<float>(host_->paneSize().width());
    m->setWidth(c_.Picture2.Width() * paneW / kOutlineW);
    m->setLeft(paneW / 2 - m->Width() / 2);
}
