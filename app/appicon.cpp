#include "app/appicon.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

AppIconLoad::AppIconLoad(const QString& file)
    : images_(std::async(std::launch::async, [file] { return read(file); })) {}

AppIconLoad::~AppIconLoad() {
    if (images_.valid()) images_.wait();
}

QList<QImage> AppIconLoad::read(const QString& file) {
    QList<QImage> images;
    QImageReader reader(file);
    do {
        QImage image = reader.read();
        if (image.isNull()) break;
        images << std::move(image);
    } while (reader.jumpToNextImage());
    return images;
}

void AppIconLoad::apply() {
    if (!images_.valid()) return;
    QIcon icon;
    for (const QImage& image : images_.get()) icon.addPixmap(QPixmap::fromImage(image));
    if (!icon.isNull()) QApplication::setWindowIcon(icon);
}
