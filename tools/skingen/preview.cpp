#include "preview.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include "settings/record.h"
#include "skinfile/rgnfile.h"
#include "skinfile/skinfile.h"
#include "skinfile/skinfolder.h"

namespace skingen {

namespace {

constexpr double kTw = 15.0;

QColor fromBgr(int32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A picture box at (x, y) pixels, w x h, showing `img` from its corner over `back`.
void box(QPainter& p, QRectF r, const QImage& img, const QColor& back) {
    p.save();
    p.setClipRect(r);
    p.fillRect(r, back);
    p.drawImage(r.topLeft(), img);
    p.restore();
}

struct Composer {
    const skin::SkinFile& s;
    SkinFolder& folder;
    double W, H, dW, dH;

    QImage pic(const QString& rel) { return folder.picture(rel).toImage(); }
    double ax(int16_t left) const { return left > s.splitX ? left / kTw + dW : left / kTw; }
    double ay(int16_t top) const { return top > s.splitY ? top / kTw + dH : top / kTw; }
};

void drawList(QPainter& p, const QRectF& r, const skin::SkinFile& s) {
    p.save();
    p.setClipRect(r);
    p.fillRect(r, fromBgr(s.list.backColor));
    QFont f(s.list.fontName);
    f.setPointSize(8);
    p.setFont(f);
    const int rowH = QFontMetrics(f).height();
    const QStringList rows = {"1. intro.swf",        "2. Сказка о рыбаке.swf", "3. space_race.swf",
                              "4. ball_physics.swf", "5. menu_demo.swf",       "6. Новогодняя.swf",
                              "7. clock.swf",        "8. tetris_2004.swf"};
    for (int i = 0; i < rows.size(); ++i) {
        QRectF row(r.left() + 2, r.top() + 2 + i * rowH, r.width() - 4, rowH);
        if (i == 2) p.fillRect(row, QColor(0x00, 0x78, 0xD7));
        p.setPen(i == 2 ? QColor(Qt::white) : fromBgr(s.list.foreColor));
        p.drawText(row.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, rows[i]);
    }
    p.restore();
}

}  // namespace

QImage preview(const QString& root, QSize window, QString* error) {
    const QString path = root + QStringLiteral("/skins/default.s2p");
    skin::SkinFileError why;
    auto parsed = skin::SkinFile::read(path, &why);
    if (!parsed) {
        *error = why.text();
        return {};
    }
    const skin::SkinFile& s = *parsed;
    SkinFolder folder(path);
    const double W = window.width(), H = window.height();
    Composer c{s, folder, W, H, W - s.width, H - s.height};

    QImage out(window, QImage::Format_ARGB32);
    out.setDotsPerMeterX(3780);  // 96 dpi, as on the desktop
    out.setDotsPerMeterY(3780);
    out.fill(QColor(255, 255, 255));  // the form's own background shows through gaps
    QPainter p(&out);
    p.setRenderHint(QPainter::TextAntialiasing);

    std::array<QImage, 13> bmp;
    for (int n = 1; n <= 12; ++n) bmp[n] = c.pic(QStringLiteral("%1.bmp").arg(n));
    auto sz = [&](int n) { return QSizeF(bmp[n].size()); };
    const QColor pieceBack(0xC0, 0xFF, 0xC0);
    // Piece number -> (bitmap, rectangle), as the loader places them at this size.
    std::array<QRectF, 13> at;
    const double h2 = sz(6).height();
    at[3] = QRectF(QPointF(W - sz(7).width(), H - sz(7).height()), sz(7));
    at[2] = QRectF(0, H - h2, W, h2);
    at[6] = QRectF(QPointF(W - sz(5).width(), 0), sz(5));
    at[7] = QRectF(QPointF(0, 0), sz(4));
    at[4] = QRectF(0, 0, sz(2).width(), H - h2);
    at[5] = QRectF(W - sz(3).width(), 0, sz(3).width(), H - h2);
    at[12] = QRectF(QPointF(at[5].left() - sz(12).width(), at[2].top() - sz(12).height()), sz(12));
    at[11] = QRectF(QPointF(W - at[6].width(), at[2].top() - sz(11).height()), sz(11));
    at[8] = QRectF(QPointF(W - at[6].width(), at[6].height()), sz(8));
    at[9] = QRectF(QPointF(at[5].left() - sz(10).width(), at[6].height()), sz(10));
    at[10] = QRectF(QPointF(W - at[6].width(), at[7].height()), sz(9));
    const int bitmapOf[13] = {0, 0, 6, 7, 2, 3, 5, 4, 8, 10, 9, 11, 12};

    const double ll = W - at[6].width() + at[8].width() - 2;
    const double lt = at[10].height() + at[7].height() - 10 / kTw;
    drawList(p, QRectF(ll, lt, at[9].left() - ll + 8, at[11].top() - lt + 40 / kTw), s);
    for (int n : {3, 2, 6, 7, 4, 5, 12, 11, 8, 9, 10}) box(p, at[n], bmp[bitmapOf[n]], pieceBack);

    for (size_t i = 0; i < s.pictures.size(); ++i) {
        QImage img = c.pic(QStringLiteral("PIC/%1Pic.bmp").arg(i + 1));
        box(p, QRectF(QPointF(c.ax(s.pictures[i].left), c.ay(s.pictures[i].top)), img.size()), img,
            fromBgr(s.pictures[i].backColor));
    }
    for (size_t i = 0; i < s.hSliders.size(); ++i) {
        const auto& r = s.hSliders[i];
        const QString n = QString::number(i + 1);
        double w = r.width / kTw;
        const double x = c.ax(r.left);
        if (r.left + r.width > s.splitX && r.left <= s.splitX) w += c.dW;
        box(p, QRectF(x, c.ay(r.top), w, r.height / kTw), c.pic("SCRG/" + n + "G.bmp"), Qt::white);
        QImage t = c.pic("SCRG/" + n + "GV.bmp");
        const double f = r.cmd == QStringLiteral("Громкость") ? 0.7 : 0.35;
        box(p, QRectF(QPointF(x + w * f - t.width() / 2.0, c.ay(r.top)), t.size()), t, pieceBack);
    }
    for (size_t i = 0; i < s.vSliders.size(); ++i) {
        const auto& r = s.vSliders[i];
        const QString n = QString::number(i + 1);
        double h = r.height / kTw;
        const double y = c.ay(r.top);
        if (r.top + r.height > s.splitY && r.top <= s.splitY) h += c.dH;
        const double x = c.ax(r.left);
        box(p, QRectF(x, y, r.width / kTw, h), c.pic("SCRV/" + n + "V.bmp"), Qt::white);
        QImage t = c.pic("SCRV/" + n + "VV.bmp");
        const double f = 2.0 / 9.0;  // the third of eight entries selected
        box(p, QRectF(QPointF(x, y + h * f - static_cast<double>(t.height() / 2)), t.size()), t,
            pieceBack);
    }
    for (const auto& t : s.textFields) {
        QRectF r(c.ax(t.left), c.ay(t.top), t.width / kTw, t.height / kTw);
        p.fillRect(r, fromBgr(t.backColor));
        QFont f(t.fontName);
        f.setPointSize(10);
        p.setFont(f);
        p.setPen(fromBgr(t.foreColor));
        p.drawText(r.adjusted(2, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, t.text);
    }
    for (const auto& l : s.captions) {
        QFont f(l.fontName);
        f.setPointSize(8);
        f.setBold(l.bold);
        p.setFont(f);
        p.setPen(fromBgr(l.foreColor));
        const QFontMetrics m(f);
        p.drawText(QPointF(l.left / kTw, l.top / kTw + m.ascent()), l.caption);
    }
    for (size_t i = 0; i < s.buttons.size(); ++i) {
        const QString n = QString::number(i + 1);
        const bool pressed = s.buttons[i].cmd == QStringLiteral("Плэйлист") || i == 1;
        const bool hover = i == 4;
        QImage img = c.pic("BTN/" + n + (pressed ? "BTN3.bmp" : hover ? "BTN2.bmp" : "BTN1.bmp"));
        box(p, QRectF(QPointF(c.ax(s.buttons[i].left), c.ay(s.buttons[i].top)), img.size()), img,
            Qt::white);
    }
    // The video pane, with a stand-in frame of a movie.
    const QRectF pane(at[4].width(), at[7].height(), at[8].left() - at[4].width(),
                      H - h2 - at[7].height());
    p.fillRect(pane, Qt::black);
    p.end();

    const QString rgnPath = RgnFile::locate(folder.path());
    QFile f(rgnPath);
    if (!rgnPath.isEmpty() && f.open(QIODevice::ReadOnly)) {
        auto rgn = RgnFile::parse(f.readAll());
        if (rgn) {
            QPolygon poly;
            for (int k = 0; k < rgn->n; ++k) {
                const QPoint q = rgn->points[size_t(k)];
                const double x = q.x() * 15 < s.splitX ? q.x() : W - (s.width - q.x());
                const double y = q.y() * 15 < s.splitY ? q.y() : H - (s.height - q.y());
                poly << QPoint(int(std::nearbyint(x)), int(std::nearbyint(y)));
            }
            const QRegion inside(poly, Qt::OddEvenFill);
            for (int y = 0; y < out.height(); ++y)
                for (int x = 0; x < out.width(); ++x)
                    if (!inside.contains(QPoint(x, y))) out.setPixelColor(x, y, Qt::transparent);
        }
    }
    return out;
}

}  // namespace skingen
