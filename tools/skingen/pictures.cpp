#include "pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "design.h"
#include "symbols.h"

namespace skingen {

namespace {

using namespace colors;

QImage blank(int w, int h, const QColor& fill = frame) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(fill);
    return img;
}

// The top strip, rows [0, kTop) of the window, uniform along its length.
void paintTitle(QPainter& p, int width, int y0 = 0) {
    QLinearGradient g(0, y0, 0, y0 + kTop - 1);
    g.setColorAt(0, titleTop);
    g.setColorAt(1, titleBottom);
    p.fillRect(QRect(0, y0, width, kTop - 1), g);
    p.fillRect(QRect(0, y0 + kTop - 1, width, 1), line);
}

// The column header, kTop rows from y0, uniform along its length.
void paintHeader(QPainter& p, int width, int y0) {
    p.fillRect(QRect(0, y0, width, kTop - 1), header);
    p.fillRect(QRect(0, y0 + kTop - 1, width, 1), line);
}

// The bottom strip. Plain, because the divider and the column's right side reach down over
// it when the window grows, and the divider moves when it is dragged.
void paintPanel(QPainter& p, int width) {
    p.fillRect(QRect(0, 0, width, kPanel), frame);
}

// What lies under an element at window rectangle r: the top strip or the plain frame.
QImage underlay(const QRect& r) {
    QImage img = blank(r.width(), r.height());
    if (r.top() < kTop) {
        QPainter p(&img);
        paintTitle(p, r.width(), -r.top());
    }
    return img;
}

QImage logoStrip() {
    QImage img = blank(kLong, kTop);
    QPainter p(&img);
    paintTitle(p, kLong);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(10, 8, 16, 16);
    QLinearGradient g(box.topLeft(), box.bottomRight());
    g.setColorAt(0, accentLight);
    g.setColorAt(1, accentDark);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(box, 4, 4);
    drawSymbol(p, Symbol::Play, box.adjusted(2, 2, -1, -2), Qt::white);
    return img;
}

QImage edge(bool right) {
    QImage img = blank(kEdge, kTall);
    QPainter p(&img);
    paintTitle(p, kEdge);
    if (right) paintHeader(p, kEdge, kTop);
    return img;
}

QImage panel(int width, bool grip) {
    QImage img = blank(width, kPanel);
    QPainter p(&img);
    paintPanel(p, width);
    if (grip) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x4a, 0x50, 0x5a));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j <= i; ++j)
                p.drawEllipse(QPointF(width - 5 - 4 * j, kPanel - 5 - 4 * (i - j)), 1.1, 1.1);
    }
    return img;
}

// The divider and the column's right side: the header band, then the plain frame, so that
// where they cross the panel nothing shows.
QImage columnSide(int width) {
    QImage img = blank(width, kTall);
    QPainter p(&img);
    paintHeader(p, width, 0);
    return img;
}

QImage columnHeader() {
    QImage img = blank(kCol + 600, kTop);
    QPainter p(&img);
    paintHeader(p, img.width(), 0);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(f);
    p.setPen(headerText);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.drawText(QRect(kDivider + 10, 0, 200, kTop - 1), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("ПЛЕЙЛИСТ"));
    return img;
}

void frameBitmaps(std::map<QString, QImage>& out) {
    out[QStringLiteral("1.bmp")] = panel(kLong, false);
    out[QStringLiteral("2.bmp")] = edge(false);
    out[QStringLiteral("3.bmp")] = edge(true);
    out[QStringLiteral("4.bmp")] = logoStrip();
    QImage topRight = blank(kCol, kTop);
    {
        QPainter p(&topRight);
        paintTitle(p, kCol);
    }
    out[QStringLiteral("5.bmp")] = topRight;
    out[QStringLiteral("6.bmp")] = panel(kLong, false);
    out[QStringLiteral("7.bmp")] = panel(kCorner, true);
    out[QStringLiteral("8.bmp")] = columnSide(kDivider);
    out[QStringLiteral("9.bmp")] = columnHeader();
    out[QStringLiteral("10.bmp")] = columnSide(kColRight);
    out[QStringLiteral("11.bmp")] = blank(kCol + 600, kFoot);
    out[QStringLiteral("12.bmp")] = blank(kColCorner, kFoot);
}

enum class State { Normal, Hover, Pressed };

QImage buttonPicture(const Button& b, State st) {
    QImage img = underlay(QRect(b.x, b.y, b.size, b.size));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0.5, 0.5, b.size - 1, b.size - 1);
    const qreal inset = b.size <= 24 ? 2.5 : b.size * 0.2;
    QRectF box = r.adjusted(inset, inset, -inset, -inset);
    if (b.round) {
        const QColor fill = st == State::Hover     ? accentLight
                            : st == State::Pressed ? accentDark
                                                   : accent;
        QRadialGradient g(r.center() - QPointF(0, b.size * 0.25), b.size * 0.75);
        g.setColorAt(0, fill.lighter(115));
        g.setColorAt(1, fill);
        p.setPen(QPen(fill.darker(140), 1));
        p.setBrush(g);
        p.drawEllipse(r.adjusted(1, 1, -1, -1));
        if (st == State::Pressed) box.translate(0.5, 0.8);
        box.translate(1, 0);  // a triangle looks centred a little right of the middle
        drawSymbol(p, b.symbol, box, Qt::white);
        return img;
    }
    QColor ink = icon;
    if (st == State::Hover) {
        const QColor back = b.symbol == Symbol::Close ? danger : hoverBack;
        p.setPen(Qt::NoPen);
        p.setBrush(back);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
        ink = iconHover;
    } else if (st == State::Pressed) {
        p.setPen(QPen(QColor(0x2a, 0x2f, 0x37), 1));
        p.setBrush(pressedBack);
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 6, 6);
        ink = accentLight;
        box.translate(0, 0.7);
    }
    drawSymbol(p, b.symbol, box, ink);
    return img;
}

// A groove along the track: horizontal (length along x) or vertical.
void groove(QPainter& p, int length, int thickness, bool vertical, int extent) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colors::groove);
    const qreal w = 4, c = (thickness - w) / 2.0;
    // The far end lies past the bitmap: a track stretched with the window cuts it there.
    if (vertical)
        p.drawRoundedRect(QRectF(c, 1, w, length + extent), 2, 2);
    else
        p.drawRoundedRect(QRectF(1, c, length + extent, w), 2, 2);
}

void sliderBitmaps(std::map<QString, QImage>& out) {
    const auto hs = hSliders();
    for (size_t i = 0; i < hs.size(); ++i) {
        const Slider& s = hs[i];
        const QString n = QString::number(i + 1);
        const bool seek = s.word == QStringLiteral("Перемотка");
        const int len = seek ? kLong : s.w;
        QImage track = blank(len, s.h);
        {
            QPainter p(&track);
            groove(p, len - 2, s.h, false, seek ? 10 : 0);
        }
        out[QStringLiteral("SCRG/%1G.bmp").arg(n)] = track;
        // The thumb carries the groove under it, so that its corners match the track.
        QImage thumb = blank(s.thumbW, s.thumbH);
        {
            QPainter p(&thumb);
            p.fillRect(QRectF(0, (s.thumbH - 4) / 2.0, s.thumbW, 4), colors::groove);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(seek ? accent : QColor(0x8a, 0x92, 0x9e), 1.4));
            p.setBrush(colors::thumb);
            const qreal d = s.thumbW - 2.4;
            p.drawEllipse(QRectF((s.thumbW - d) / 2, (s.thumbH - d) / 2, d, d));
        }
        out[QStringLiteral("SCRG/%1GV.bmp").arg(n)] = thumb;
    }
    const auto vs = vSliders();
    for (size_t i = 0; i < vs.size(); ++i) {
        const Slider& s = vs[i];
        const QString n = QString::number(i + 1);
        QImage track = blank(s.w, kTall);
        {
            QPainter p(&track);
            groove(p, kTall, s.w, true, 10);
        }
        out[QStringLiteral("SCRV/%1V.bmp").arg(n)] = track;
        QImage thumb = blank(s.thumbW, s.thumbH);
        {
            QPainter p(&thumb);
            p.setRenderHint(QPainter::Antialiasing);
            p.fillRect(QRectF((s.thumbW - 4) / 2.0, 0, 4, s.thumbH), colors::groove);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x6a, 0x73, 0x80));
            p.drawRoundedRect(QRectF(2, 0.5, s.thumbW - 4, s.thumbH - 1), 4, 4);
        }
        out[QStringLiteral("SCRV/%1VV.bmp").arg(n)] = thumb;
    }
}

// A sheet of paper with a folded corner, its label and a symbol.
QImage fileIcon(const QColor& tint, const QString& label, Symbol symbol) {
    const int s = 64;
    QImage img(s, s, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(12, 3);
    sheet.lineTo(40, 3);
    sheet.lineTo(54, 17);
    sheet.lineTo(54, 59);
    sheet.quadTo(54, 61, 52, 61);
    sheet.lineTo(12, 61);
    sheet.quadTo(10, 61, 10, 59);
    sheet.lineTo(10, 5);
    sheet.quadTo(10, 3, 12, 3);
    QLinearGradient g(0, 3, 0, 61);
    g.setColorAt(0, QColor(0xf4, 0xf6, 0xf9));
    g.setColorAt(1, QColor(0xd9, 0xde, 0xe5));
    p.setPen(QPen(QColor(0x8a, 0x92, 0x9e), 1.2));
    p.setBrush(g);
    p.drawPath(sheet);
    QPainterPath fold;
    fold.moveTo(40, 3);
    fold.lineTo(40, 15);
    fold.quadTo(40, 17, 42, 17);
    fold.lineTo(54, 17);
    fold.closeSubpath();
    p.setBrush(QColor(0xc3, 0xca, 0xd3));
    p.drawPath(fold);
    const QRectF badge(14, 22, 36, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawRoundedRect(badge, 5, 5);
    drawSymbol(p, symbol, QRectF(20, 22, 24, 24), Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(tint.darker(130));
    p.drawText(QRectF(10, 47, 44, 13), Qt::AlignCenter, label);
    return img;
}

}  // namespace

std::map<QString, QImage> skinPictures() {
    std::map<QString, QImage> out;
    frameBitmaps(out);
    const auto bs = buttons();
    for (size_t i = 0; i < bs.size(); ++i) {
        const QString n = QString::number(i + 1);
        out[QStringLiteral("BTN/%1BTN1.bmp").arg(n)] = buttonPicture(bs[i], State::Normal);
        out[QStringLiteral("BTN/%1BTN2.bmp").arg(n)] = buttonPicture(bs[i], State::Hover);
        out[QStringLiteral("BTN/%1BTN3.bmp").arg(n)] = buttonPicture(bs[i], State::Pressed);
    }
    sliderBitmaps(out);
    QImage speaker = blank(20, 24);
    {
        QPainter p(&speaker);
        drawSymbol(p, Symbol::Speaker, QRectF(0, 2, 20, 20), icon);
    }
    out[QStringLiteral("PIC/1Pic.bmp")] = speaker;
    return out;
}

std::map<QString, QImage> fileIcons() {
    return {
        {QStringLiteral(".swf.ico"), fileIcon(accent, QStringLiteral("SWF"), Symbol::Play)},
        {QStringLiteral(".pln.ico"),
         fileIcon(QColor(0x2e, 0xa0, 0x5a), QStringLiteral("PLN"), Symbol::Playlist)},
        {QStringLiteral(".s2p.ico"),
         fileIcon(QColor(0x8b, 0x5c, 0xd6), QStringLiteral("S2P"), Symbol::Settings)},
    };
}

}  // namespace skingen
