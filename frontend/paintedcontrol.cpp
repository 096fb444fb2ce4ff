#include "frontend/paintedcontrol.h"

#include <QPaintEvent>
#include <QPainter>

#include "frontend/pixelratio.h"
#include "frontend/refreshpresenter.h"
#include "platform/toolkit/flashcontrol.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/toolkit.h"

namespace frontend {

PaintedControl::PaintedControl(tk::Control* c) : Mirror<QWidget>(c) {
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void PaintedControl::sync(unsigned props) {
    if (!control) return;
    if (control->kind() == tk::Kind::Flash) {
        auto& f = static_cast<platform::FlashControl&>(*control);
        const qreal ratio = devicePixelRatioF();
        if (props == tk::PropAll) f.setPixelRatio(ratio);
        // A new movie frame is shown on the screen's next refresh, repainting only the pixels
        // it changed when it is shown unscaled (one picture pixel to a device pixel).
        if (props == tk::PropPicture) {
            const QRect change = f.pictureChange();
            const bool part =
                !change.isEmpty() && f.currentImage().size() == toDevice(size(), ratio);
            RefreshPresenter::present(this, part ? fromDevice(change, ratio) : rect());
            return;
        }
    }
    update();
}

void PaintedControl::paintEvent(QPaintEvent* e) {
    if (!control || !tk::Toolkit::instance().alive(control)) return;
    QPainter p(this);
    setPictureScaling(p, devicePixelRatioF());
    switch (control->kind()) {
        case tk::Kind::PictureBox:
            paintPictureBox(p);
            break;
        case tk::Kind::Image:
            paintImage(p);
            break;
        case tk::Kind::Flash:
            paintFlash(p, e->region());
            break;
        default:
            p.fillRect(rect(), bgr(control->BackColor()));
    }
}

void PaintedControl::paintPictureBox(QPainter& p) {
    auto& box = static_cast<tk::PictureBox&>(*control);
    const QPoint o = clientOffset(box);
    p.fillRect(rect(), bgr(box.BackColor()));
    if (box.AutoRedraw())
        p.drawImage(o, box.image());
    else if (!box.Picture().isNull())
        box.Picture().draw(p, o, rect());
    if (box.BorderStyle()) {
        // The sunken two-pixel edge of a bordered box.
        const QRect r = rect().adjusted(0, 0, -1, -1);
        p.setPen(QColor(160, 160, 160));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(Qt::white);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(QColor(105, 105, 105));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.topRight() + QPoint(-1, 1));
        p.drawLine(r.topLeft() + QPoint(1, 1), r.bottomLeft() + QPoint(1, -1));
    }
}

void PaintedControl::paintImage(QPainter& p) {
    auto& img = static_cast<tk::Image&>(*control);
    if (img.Picture().isNull()) return;
    if (img.Stretch())
        p.drawImage(rect(), img.Picture());
    else
        p.drawImage(0, 0, img.Picture());
}

void PaintedControl::paintFlash(QPainter& p, const QRegion& area) {
    auto& f = static_cast<platform::FlashControl&>(*control);
    // The window may have moved to a screen of another pixel ratio: the next frame is drawn
    // for it, this one is scaled.
    const qreal ratio = devicePixelRatioF();
    f.setPixelRatio(ratio);
    const QImage frame = f.currentImage();
    if (frame.isNull()) {
        p.fillRect(rect(), f.plainColor().value_or(Qt::black));
        return;
    }
    if (frame.size() == toDevice(size(), ratio)) {
        // Only the pixels asked for, one picture pixel to a device pixel: a frame that
        // changed in part is copied in part.
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        for (const QRect& r : area)
            p.drawImage(
                QRectF(r), frame,
                QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
        return;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(rect(), frame);
}

}  // namespace frontend
