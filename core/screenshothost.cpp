#include "core/screenshothost.h"

#include <QPainter>
#include <cmath>

#include "core/frmgl.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"

namespace {

QColor bgr(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QRect pixels(const tk::Control& c) {
    return QRect(int(std::nearbyint(c.Left() / tk::kTwipsPerPixel)),
                 int(std::nearbyint(c.Top() / tk::kTwipsPerPixel)),
                 int(std::nearbyint(c.Width() / tk::kTwipsPerPixel)),
                 int(std::nearbyint(c.Height() / tk::kTwipsPerPixel)));
}

}  // namespace

QRectF ProgramShotHost::paneTwips() const {
    const FrmOBH& obh = *program_.obh;
    return QRectF(obh.Left() + obh.VEKR.Left(), obh.Top() + obh.VEKR.Top(), obh.VEKR.Width(),
                  obh.VEKR.Height());
}

QString ProgramShotHost::shotFolder() const {
    return program_.opt->Text15.Text();
}

QString ProgramShotHost::entryName() const {
    const FrmOBH& obh = *program_.obh;
    if (!obh.List.exists(1)) return {};
    const tk::ListBox& list = obh.List(1);
    return list.ListIndex() < 0 ? QString() : list.List(list.ListIndex());
}

int ProgramShotHost::elapsedSeconds() const {
    return program_.gl->monitor.tsec;
}

// The pane's back colour, the movie's picture in its place, and the message box over it.
QImage ProgramShotHost::paneRendering() const {
    const FrmOBH& obh = *program_.obh;
    const QRect pane = pixels(obh.VEKR);
    QImage out(pane.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    out.fill(bgr(obh.VEKR.BackColor()));
    QPainter p(&out);
    if (obh.ShockwaveFlash1 && obh.ShockwaveFlash1->Visible()) {
        platform::FlashControl& flash = *obh.ShockwaveFlash1;
        const QImage frame = flash.currentImage();
        if (!frame.isNull())
            p.drawImage(pixels(flash), frame);
        else if (const auto plain = flash.plainColor())
            p.fillRect(pixels(flash), *plain);
    }
    if (obh.Txt.Visible() && !obh.Txt.Text().isEmpty()) {
        p.setFont(obh.Txt.Font());
        p.setPen(bgr(obh.Txt.ForeColor()));
        p.drawText(pixels(obh.Txt), Qt::AlignCenter, obh.Txt.Text());
    }
    return out;
}

tk::PictureBox& ProgramShotHost::cropBox() {
    return program_.obh->shp;
}

void ProgramShotHost::message(const QString& text) {
    program_.obh->Txt.setText(text);
}
