// kvadrik-skingen OUTDIR [--preview FILE.png [WIDTHxHEIGHT]]
// Draws the default skin and the file-type icons into OUTDIR/skins and OUTDIR/icons. With
// --preview it also composes the written skin as the player would show it, at its design
// size or at the given window size in pixels.
#include <QGuiApplication>
#include <cstdio>

#include "design.h"
#include "output.h"
#include "preview.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args[1].startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: kvadrik-skingen OUTDIR [--preview FILE.png [WxH]]\n");
        return 2;
    }
    const QString& root = args[1];
    QString error;
    if (!skingen::writeAll(root, &error)) {
        std::fprintf(stderr, "kvadrik-skingen: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    const qsizetype at = args.indexOf(QStringLiteral("--preview"));
    if (at > 0 && at + 1 < args.size()) {
        QSize size(skingen::kW, skingen::kH);
        if (at + 2 < args.size()) {
            const QStringList wh = args[at + 2].split(QLatin1Char('x'));
            if (wh.size() == 2) size = QSize(wh[0].toInt(), wh[1].toInt());
        }
        if (size.width() < skingen::kW || size.height() < skingen::kH) {
            std::fprintf(stderr, "kvadrik-skingen: the preview cannot be smaller than %dx%d\n",
                         skingen::kW, skingen::kH);
            return 2;
        }
        const QImage img = skingen::preview(root, size, &error);
        if (img.isNull() || !img.save(args[at + 1])) {
            std::fprintf(stderr, "kvadrik-skingen: preview: %s\n",
                         error.isEmpty() ? "cannot be written" : error.toLocal8Bit().constData());
            return 1;
        }
    }
    return 0;
}
