#include "core/screenshot.h"

#include <QBuffer>
#include <QImageWriter>
#include <QSaveFile>
#include <cmath>

#include "platform/services/reports.h"
#include "platform/services/screenservice.h"
#include "platform/toolkit/picturebox.h"

namespace {

// To the nearest whole number, halves to the even neighbour.
int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

const QString kSaved = QStringLiteral("Save");
const QString kFailed = QStringLiteral("Save failed");

}  // namespace

Screenshot::Screenshot(platform::ScreenService& screen, platform::Reports& reports,
                       ScreenshotHost& host)
    : screen_(screen), reports_(reports), host_(host) {}

QString Screenshot::fileName(const QString& folder, const QString& entry, int seconds) {
    return folder + entry + QString::number(seconds) + QStringLiteral(".bmp");
}

QRect Screenshot::captureRect(const QRectF& pane) {
    const int x = -roundEven(-pane.left()) / tk::kTwipsPerPixel;
    const int y = -roundEven(-pane.top() / tk::kTwipsPerPixel);
    const int w = roundEven(pane.width() / tk::kTwipsPerPixel);
    const int h = roundEven(pane.height() / tk::kTwipsPerPixel);
    return {x, y, w, h};
}

QString Screenshot::writeBmp(const QImage& img, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    QImageWriter writer(&file, "bmp");
    if (!writer.write(img)) {
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit()) return file.errorString();
    return {};
}

QImage Screenshot::capture(const QRectF& pane) const {
    const QRect r = captureRect(pane);
    QImage shot;
    if (!r.isEmpty()) shot = screen_.grab(r);
    if (shot.isNull()) shot = host_.paneRendering();
    return shot;
}

void Screenshot::scrshot() {
    const QRectF pane = host_.paneTwips();
    tk::PictureBox& shp = host_.cropBox();
    shp.setPicture(capture(pane));
    shp.setHeight(pane.height());
    shp.setWidth(pane.width());
    const QString folder = host_.shotFolder();
    if (folder.isEmpty()) {
        host_.message(kSaved);
        return;
    }
    const QString path = fileName(folder, host_.entryName(), host_.elapsedSeconds());
    const QRect size(0, 0, roundEven(pane.width() / tk::kTwipsPerPixel),
                     roundEven(pane.height() / tk::kTwipsPerPixel));
    const QString error = writeBmp(shp.Picture().toImage().copy(size), path);
    if (!error.isEmpty()) {
        reports_.report(path, QStringLiteral("cannot save the screenshot: ") + error);
        host_.message(kFailed);
        return;
    }
    host_.message(kSaved);
}
