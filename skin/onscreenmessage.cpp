#include "skin/onscreenmessage.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

#include "platform/toolkit/decimal.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/textbox.h"
#include "skin/frmobh.h"

namespace {

constexpr float kShadowOffset = 30.0f;  // twips
constexpr int kTicksShown = 3;

// The pixels at least half covered, as rectangles of one row each: sorted by row, then by
// column, never overlapping, which is the banded form QRegion keeps.
QRegion regionOfMask(const QImage& mask) {
    std::vector<QRect> runs;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* row = mask.constScanLine(y);
        int x = 0;
        while (x < mask.width()) {
            while (x < mask.width() && row[x] < 128) ++x;
            const int start = x;
            while (x < mask.width() && row[x] >= 128) ++x;
            if (x > start) runs.emplace_back(start, y, x - start, 1);
        }
    }
    QRegion r;
    if (!runs.empty()) r.setRects(runs.data(), static_cast<int>(runs.size()));
    return r;
}

}  // namespace

QFont OnScreenMessage::messageFont() {
    QFont f(QStringLiteral("Arial Narrow"));
    f.setPointSize(24);
    f.setBold(true);
    return f;
}

QRegion OnScreenMessage::textRegion(const QString& text, const QFont& font, QSize* size) {
    // Measured and drawn on the same kind of device, so the outline fits the measured box.
    QImage mask(1, 1, QImage::Format_Alpha8);
    const QFontMetricsF fm(font, &mask);
    const QSize px(static_cast<int>(std::ceil(fm.horizontalAdvance(text))),
                   static_cast<int>(std::ceil(fm.height())));
    if (size) *size = px;
    if (px.isEmpty()) return {};
    mask = QImage(px, QImage::Format_Alpha8);
    mask.fill(0);
    QPainterPath path;
    path.addText(QPointF(0, fm.ascent()), font, text);
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(path, Qt::black);
    p.end();
    return regionOfMask(mask);
}

void OnScreenMessage::SetPathRegion(const tk::TextBox& x, tk::Control& h) {
    if (!shaped_ || shapedText_ != x.Text()) {
        shapedText_ = x.Text();
        shapedLetters_ = textRegion(shapedText_, messageFont(), &shapedSize_);
        shaped_ = true;
    }
    const QSize px = shapedSize_;
    QRegion letters = shapedLetters_;
    Txt.setWidth(static_cast<float>(px.width()) * tk::kTwipsPerPixel);
    txth.setWidth(Txt.Width());
    Txt.setHeight(static_cast<float>(px.height()) * tk::kTwipsPerPixel);
    // The shadow as high as its letters, so no descender is cut off below them.
    txth.setHeight(Txt.Height());
    const int64_t left = roundHalfEven(VEKR.Width()) / 2 - roundHalfEven(Txt.Width()) / 2;
    Txt.setLeft(static_cast<float>(left));
    txth.setLeft(Txt.Left() + kShadowOffset);
    h.setRegion(std::move(letters));
}

void OnScreenMessage::Txt_Change() {
    SetPathRegion(Txt, Txt);
    SetPathRegion(Txt, txth);
    txth.setVisible(true);
    Txt.setVisible(true);
    ntv = 0;
}

void OnScreenMessage::countdown() {
    if (!Txt.Visible()) return;
    if (++ntv < kTicksShown) return;
    Txt.setVisible(false);
    txth.setVisible(false);
    ntv = 0;
}

void FrmOBH::Txt_Change() {
    message.Txt_Change();
}

void FrmOBH::SetPathRegion(const tk::TextBox& x, tk::Control& h) {
    message.SetPathRegion(x, h);
}
