#include "swf/layerpaint.h"

#include "swf/blend.h"
#include "swf/filters.h"
#include "swf/paint.h"

namespace swf {
namespace {

void paintGroup(QPainter& p, const DrawItem& item, const PaintContext& ctx) {
    const DrawGroup& g = *item.group;
    const BlendMode blend = g.effects.blend;
    // Alpha and erase act on the layer the object is in; the stage has none to act on.
    if ((blend == BlendMode::Alpha || blend == BlendMode::Erase) && !ctx.inLayer) return;
    FilterReach reach;
    if (g.effects.hasFilters()) reach = filterReach(*g.effects.filters, ctx.scaleX, ctx.scaleY);
    // The layer covers the object and what its filters add, as far as it can show in the
    // wanted area; the input pixels that reach into the area are inside it too.
    QRect object = ctx.base.mapRect(g.bounds).toAlignedRect();
    QRect wanted = ctx.area.adjusted(-reach.x, -reach.y, reach.x, reach.y);
    QRect r = object.adjusted(-reach.x, -reach.y, reach.x, reach.y) & wanted;
    if (r.isEmpty()) return;
    QImage layer(r.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return;  // no memory for it: the object is left out
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        PaintContext sub = ctx;
        sub.base = ctx.base * QTransform::fromTranslate(-r.x(), -r.y());
        sub.area = layer.rect();
        sub.inLayer = true;
        paintItems(lp, g.items, sub);
    }
    if (g.effects.hasFilters()) applyFilters(layer, *g.effects.filters, ctx.scaleX, ctx.scaleY);
    if (!isIdentity(item.cx)) layer = transformImage(layer, item.cx);
    p.save();
    if (!item.cell.isEmpty()) {
        p.setTransform(ctx.base);
        p.setClipPath(item.cell, Qt::IntersectClip);
    }
    p.resetTransform();
    blendLayer(p, layer, r.topLeft(), blend);
    p.restore();
}

}  // namespace

void paintItems(QPainter& p, const std::vector<DrawItem>& items, const PaintContext& ctx) {
    p.resetTransform();
    p.setClipRect(ctx.area);
    int clip = -1;
    for (const DrawItem& item : items) {
        if (item.clip != clip) {
            clip = item.clip;
            // Always within the wanted area: a band's painter draws nothing outside its band.
            p.resetTransform();
            p.setClipRect(ctx.area);
            if (clip >= 0) {
                p.setTransform(ctx.base);
                p.setClipPath((*ctx.clips)[static_cast<size_t>(clip)], Qt::IntersectClip);
            }
        }
        if (item.group) {
            paintGroup(p, item, ctx);
            continue;
        }
        p.save();
        if (!item.cell.isEmpty()) {
            p.setTransform(ctx.base);
            p.setClipPath(item.cell, Qt::IntersectClip);
        }
        p.setRenderHint(QPainter::Antialiasing, ctx.opt.quality != Quality::Low);
        p.setRenderHint(QPainter::SmoothPixmapTransform, ctx.opt.quality == Quality::High);
        p.setTransform(item.transform * ctx.base);
        item.character->draw(p, item.cx, item.ratio, ctx.opt);
        p.restore();
    }
}

}  // namespace swf
