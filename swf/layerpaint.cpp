#include "swf/layerpaint.h"

#include <span>

#include "swf/blend.h"
#include "swf/filters.h"
#include "swf/paint.h"

namespace swf {
namespace {

// The group's layer over `area` (device pixels) grown by its filters' reach: the object and
// what its filters add, with the input pixels that reach into the area.
LayerCache::Layer makeLayer(const DrawItem& item, const PaintContext& ctx, const QRect& area) {
    const DrawGroup& g = *item.group;
    FilterReach reach;
    if (g.effects.hasFilters()) reach = filterReach(*g.effects.filters, ctx.scaleX, ctx.scaleY);
    QRect object = ctx.base.mapRect(g.bounds).toAlignedRect();
    QRect wanted = area.adjusted(-reach.x, -reach.y, reach.x, reach.y);
    QRect r = object.adjusted(-reach.x, -reach.y, reach.x, reach.y) & wanted;
    if (r.isEmpty()) return {};
    QImage layer(r.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull()) return {};  // no memory for it: the object is left out
    layer.fill(Qt::transparent);
    {
        QPainter lp(&layer);
        PaintContext sub = ctx;
        sub.base = ctx.base * QTransform::fromTranslate(-r.x(), -r.y());
        sub.area = layer.rect();
        sub.inLayer = true;
        sub.bounds = nullptr;
        sub.layers = nullptr;
        paintItems(lp, g.items, sub);
    }
    if (g.effects.hasFilters())
        applyFilters(layer, *g.effects.filters, ctx.scaleX, ctx.scaleY, ctx.filterBudget);
    if (!isIdentity(item.cx)) layer = transformImage(layer, item.cx);
    return {std::move(layer), r.topLeft()};
}

void paintGroup(QPainter& p, const DrawItem& item, const PaintContext& ctx) {
    const BlendMode blend = item.group->effects.blend;
    // Alpha and erase act on the layer the object is in; the stage has none to act on.
    if ((blend == BlendMode::Alpha || blend == BlendMode::Erase) && !ctx.inLayer) return;
    std::shared_ptr<const LayerCache::Layer> shared;
    if (ctx.layers) {
        // Made in frame pixels, the same whichever tile makes it.
        PaintContext whole = ctx;
        whole.base = ctx.frameBase;
        whole.origin = {};
        whole.area = ctx.frame;
        shared = ctx.layers->get(item.group.get(), ctx.frame.size(), ctx.opt.quality,
                                 [&] { return makeLayer(item, whole, ctx.frame); });
    }
    LayerCache::Layer own;
    if (!shared) own = makeLayer(item, ctx, ctx.area);
    const LayerCache::Layer& layer = shared ? *shared : own;
    if (layer.image.isNull()) return;
    const QPoint at = shared ? layer.at - ctx.origin : layer.at;
    p.save();
    if (!item.cell.isEmpty()) {
        p.setTransform(ctx.base);
        p.setClipPath(item.cell, Qt::IntersectClip);
    }
    p.resetTransform();
    blendLayer(p, layer.image, at, blend);
    p.restore();
}

void paintOne(QPainter& p, const DrawItem& item, const PaintContext& ctx) {
    if (item.group) {
        paintGroup(p, item, ctx);
        return;
    }
    // No save() and restore() around an item unless its cell's clip has to come off again:
    // they copy the painter's pens, brushes and fonts, whose reference counts Qt shares
    // between all painters of the process, so on many threads at once each pair cost about
    // ten times its single-threaded price. What draw() may change (Character::draw) is put
    // back here instead; the transform is set again before anything here uses it.
    const bool cell = !item.cell.isEmpty();
    if (cell) {
        p.save();
        p.setTransform(ctx.base);
        p.setClipPath(item.cell, Qt::IntersectClip);
    }
    const QPainter::RenderHints hints = p.renderHints();
    p.setRenderHint(QPainter::Antialiasing, ctx.opt.quality != Quality::Low);
    p.setRenderHint(QPainter::SmoothPixmapTransform, ctx.opt.quality == Quality::High);
    p.setTransform(item.transform * ctx.base);
    item.character->draw(p, item.cx, item.ratio, ctx.opt);
    if (cell) {
        p.restore();
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, hints.testFlag(QPainter::Antialiasing));
    p.setRenderHint(QPainter::SmoothPixmapTransform,
                    hints.testFlag(QPainter::SmoothPixmapTransform));
}

// Items under one clip layer, with its edge antialiased: they are drawn on a copy of what
// lies below (so blend modes see it), and the copy goes back through the clip's coverage.
// A clip path set on the painter would cut whole pixels only.
void paintMasked(QImage& device, std::span<const DrawItem> run, const PaintContext& ctx) {
    const QPainterPath& clip = (*ctx.clips)[static_cast<size_t>(run.front().clip)];
    QRect r = ctx.base.mapRect(clip.boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1) &
              ctx.area & device.rect();
    if (r.isEmpty()) return;
    QImage layer = device.copy(r);
    QImage mask(r.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull() || mask.isNull()) return;
    if (layer.format() != QImage::Format_ARGB32_Premultiplied)
        layer = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    const QTransform toLayer = ctx.base * QTransform::fromTranslate(-r.x(), -r.y());
    {
        QPainter mp(&mask);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.setTransform(toLayer);
        mp.fillPath(clip, Qt::black);
    }
    {
        QPainter lp(&layer);
        PaintContext sub = ctx;
        sub.base = toLayer;
        sub.area = layer.rect();
        sub.layers = nullptr;
        lp.setClipRect(sub.area);
        for (const DrawItem& item : run) paintOne(lp, item, sub);
    }
    blendThroughMask(device, r.topLeft(), layer, mask);
}

}  // namespace

void paintItems(QPainter& p, const std::vector<DrawItem>& items, const PaintContext& ctx) {
    p.resetTransform();
    p.setClipRect(ctx.area);
    auto* device = dynamic_cast<QImage*>(p.device());
    const bool smoothClips = ctx.opt.quality != Quality::Low && device &&
                             device->format() == QImage::Format_ARGB32_Premultiplied;
    int clip = -1;
    for (size_t i = 0; i < items.size();) {
        const DrawItem& item = items[i];
        if (ctx.bounds && !ctx.area.translated(ctx.origin).intersects((*ctx.bounds)[i])) {
            ++i;
            continue;
        }
        if (item.clip >= 0 && smoothClips) {
            size_t end = i;
            while (end < items.size() && items[end].clip == item.clip) ++end;
            paintMasked(*device, std::span(items).subspan(i, end - i), ctx);
            i = end;
            continue;
        }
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
        paintOne(p, item, ctx);
        ++i;
    }
}

}  // namespace swf
