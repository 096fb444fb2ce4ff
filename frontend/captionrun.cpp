#include "frontend/captionrun.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <tuple>

#include "frontend/bridge.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/toolkit.h"

namespace frontend {
namespace {

void paintCaption(QPainter& p, const tk::Label& l, const QRect& r) {
    if (l.BackStyle() == tk::BackOpaque) p.fillRect(r, bgr(l.BackColor()));
    p.setFont(l.Font());
    p.setPen(bgr(l.ForeColor()));
    // A label sized to its caption keeps it on one line, whatever a pixel of rounding does.
    int align = Qt::AlignTop | (l.AutoSize() ? 0 : Qt::TextWordWrap);
    switch (l.Alignment()) {
        case tk::AlignRightJustify:
            align |= Qt::AlignRight;
            break;
        case tk::AlignCenter:
            align |= Qt::AlignHCenter;
            break;
        default:
            align |= Qt::AlignLeft;
    }
    // Text that overflows the rectangle is cut at it, as the caption's own window would.
    p.drawText(r, align, l.Caption());
}

// The union of many areas, most of them rectangles and many the same (captions stacked on one
// spot): each distinct rectangle once, merged in pairs so that no step grows one big region
// by a small piece at a time.
QRegion unite(const std::vector<QRegion>& areas) {
    std::vector<QRect> rects;
    std::vector<QRegion> parts;
    for (const QRegion& a : areas) {
        if (a.rectCount() == 1)
            rects.push_back(a.boundingRect());
        else
            parts.push_back(a);
    }
    auto key = [](const QRect& r) { return std::tuple(r.top(), r.left(), r.bottom(), r.right()); };
    std::sort(rects.begin(), rects.end(),
              [&](const QRect& a, const QRect& b) { return key(a) < key(b); });
    rects.erase(std::unique(rects.begin(), rects.end()), rects.end());
    for (const QRect& r : rects) parts.emplace_back(r);
    while (parts.size() > 1) {
        std::vector<QRegion> next;
        next.reserve(parts.size() / 2 + 1);
        for (size_t i = 0; i < parts.size(); i += 2)
            next.push_back(i + 1 < parts.size() ? parts[i].united(parts[i + 1]) : parts[i]);
        parts = std::move(next);
    }
    return parts.empty() ? QRegion() : parts.front();
}

}  // namespace

CaptionRun::CaptionRun(const tk::Control& container, QWidget* parent)
    : QWidget(parent), container_(&container) {
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

void CaptionRun::place(Member& m) {
    const tk::Label& l = *m.label;
    const QPoint o = l.container() ? clientOffset(*l.container()) : QPoint();
    m.rect = QRect(toPixels(l.Left()) + o.x(), toPixels(l.Top()) + o.y(),
                   std::max(0, toPixels(l.Width())), std::max(0, toPixels(l.Height())));
    if (!l.Visible() || m.rect.isEmpty())
        m.area = QRegion();
    else if (l.region())
        m.area = l.region()->translated(m.rect.topLeft()).intersected(m.rect);
    else
        m.area = QRegion(m.rect);
}

bool CaptionRun::sameMembers(const std::vector<tk::Label*>& members) const {
    if (gone_ || members.size() != members_.size()) return false;
    for (size_t i = 0; i < members.size(); ++i)
        if (members_[i].label != members[i]) return false;
    return true;
}

std::vector<tk::Label*> CaptionRun::labels() const {
    std::vector<tk::Label*> out;
    out.reserve(index_.size());
    for (const Member& m : members_)
        if (m.label) out.push_back(m.label);
    return out;
}

void CaptionRun::setMembers(const std::vector<tk::Label*>& members) {
    // The whole run repaints: gathering each caption's area into one region would cost a pass
    // over that region for each of them.
    repaintAll_ = true;
    members_.clear();
    members_.reserve(members.size());
    index_.clear();
    index_.reserve(members.size());
    gone_ = 0;
    for (tk::Label* l : members) {
        index_[l] = members_.size();
        members_.push_back(Member{l, {}, {}});
        place(members_.back());
    }
    if (!index_.count(pressed_)) pressed_ = nullptr;
    if (!index_.count(hovered_)) hovered_ = nullptr;
    outlineStale_ = true;
    scheduleRefresh();
}

void CaptionRun::moved(const tk::Label& l) {
    auto it = index_.find(&l);
    if (it == index_.end()) return;
    Member& m = members_[it->second];
    const QRegion before = m.area;
    const QRect rect = m.rect;
    place(m);
    if (m.area == before && m.rect == rect) return;
    changedArea(before);
    changedArea(m.area);
    outlineStale_ = true;
    scheduleRefresh();
}

void CaptionRun::restyled(const tk::Label& l) {
    auto it = index_.find(&l);
    if (it == index_.end()) return;
    changedArea(members_[it->second].area);
    scheduleRefresh();
}

void CaptionRun::pointerChanged(const tk::Label& l) {
    if (hovered_ == &l) applyPointer(*this, l);
}

void CaptionRun::drop(const tk::Label& l) {
    auto it = index_.find(&l);
    if (it == index_.end()) return;
    Member& m = members_[it->second];
    changedArea(m.area);
    m.label = nullptr;
    m.area = QRegion();
    index_.erase(it);
    ++gone_;
    if (pressed_ == &l) pressed_ = nullptr;
    if (hovered_ == &l) hovered_ = nullptr;
    outlineStale_ = true;
    scheduleRefresh();
}

void CaptionRun::changedArea(const QRegion& r) {
    if (r.isEmpty() || repaintAll_) return;
    // Past a few changes at once (a skin torn down, captions moved together) the whole run
    // repaints rather than growing the region by each.
    constexpr int kDirtyAreas = 64;
    if (++dirtyAreas_ > kDirtyAreas) {
        repaintAll_ = true;
        return;
    }
    dirty_ += r;
}

void CaptionRun::scheduleRefresh() {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    // A skin changes its captions in bursts: the outline is worked out once for all of them.
    QMetaObject::invokeMethod(
        this, [this] { refreshNow(); }, Qt::QueuedConnection);
}

void CaptionRun::refreshNow() {
    refreshQueued_ = false;
    if (gone_) {
        std::erase_if(members_, [](const Member& m) { return !m.label; });
        for (size_t i = 0; i < members_.size(); ++i) index_[members_[i].label] = i;
        gone_ = 0;
    }
    if (outlineStale_) {
        outlineStale_ = false;
        std::vector<QRegion> areas;
        areas.reserve(members_.size());
        QRect bounds;
        for (const Member& m : members_)
            if (!m.area.isEmpty()) {
                areas.push_back(m.area);
                bounds |= m.area.boundingRect();
            }
        if (bounds.isEmpty()) {
            hide();
            dirty_ = QRegion();
            dirtyAreas_ = 0;
            repaintAll_ = false;
            return;
        }
        if (geometry() != bounds) setGeometry(bounds);
        // Outside its captions the run lets the mouse through to what lies below.
        const QRegion outline = unite(areas).translated(-bounds.topLeft());
        if (outline == QRegion(rect()))
            clearMask();
        else
            setMask(outline);
        show();
    }
    if (repaintAll_ && !isHidden())
        update();
    else if (!dirty_.isEmpty() && !isHidden())
        update(dirty_.translated(-pos()));
    dirty_ = QRegion();
    dirtyAreas_ = 0;
    repaintAll_ = false;
}

void CaptionRun::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QRect want = e->rect().translated(pos());
    for (const Member& m : members_) {
        if (!m.label || m.area.isEmpty() || !m.rect.intersects(want)) continue;
        const QRect r = m.rect.translated(-pos());
        if (m.area.rectCount() == 1 && m.area.boundingRect() == m.rect) {
            paintCaption(p, *m.label, r);
            continue;
        }
        p.save();
        p.setClipRegion(m.area.translated(-pos()), Qt::IntersectClip);
        paintCaption(p, *m.label, r);
        p.restore();
    }
}

const CaptionRun::Member* CaptionRun::memberAt(QPoint p) const {
    const QPoint at = p + pos();
    for (auto it = members_.rbegin(); it != members_.rend(); ++it)
        if (it->label && it->rect.contains(at) && it->area.contains(at)) return &*it;
    return nullptr;
}

tk::Label* CaptionRun::captionAt(QPoint p) const {
    const Member* m = memberAt(p);
    return m ? m->label : nullptr;
}

void CaptionRun::hover(const tk::Label* l) {
    if (l == hovered_) return;
    hovered_ = l;
    if (l)
        applyPointer(*this, *l);
    else
        unsetCursor();
}

// The press goes to the topmost caption under the pointer; that caption keeps the moves and
// the release until the last button is up, as its own window would.
void CaptionRun::forward(QMouseEvent& e, MouseKind kind) {
    const QPoint at = e.position().toPoint();
    const bool held = kind != MouseKind::Press && kind != MouseKind::DoubleClick && pressed_ &&
                      (kind == MouseKind::Release || e.buttons());
    const Member* m = memberAt(at);
    if (held) {
        auto it = index_.find(pressed_);
        m = it == index_.end() ? nullptr : &members_[it->second];
    }
    if (kind == MouseKind::Move && !e.buttons()) hover(m ? m->label : nullptr);
    if (!m) {
        e.ignore();
        return;
    }
    tk::Label* target = m->label;
    const QPointF inside = e.position() + QPointF(pos() - m->rect.topLeft());
    if (kind == MouseKind::Press || kind == MouseKind::DoubleClick) pressed_ = target;
    if (kind == MouseKind::Release && !e.buttons()) pressed_ = nullptr;
    QMouseEvent local(e.type(), inside, e.scenePosition(), e.globalPosition(), e.button(),
                      e.buttons(), e.modifiers(), e.pointingDevice());
    // The handlers may destroy the caption and the run: nothing of either is used after.
    forwardMouse(target, kind, local);
}

void CaptionRun::mousePressEvent(QMouseEvent* e) {
    forward(*e, MouseKind::Press);
}

void CaptionRun::mouseMoveEvent(QMouseEvent* e) {
    forward(*e, MouseKind::Move);
}

void CaptionRun::mouseReleaseEvent(QMouseEvent* e) {
    forward(*e, MouseKind::Release);
}

void CaptionRun::mouseDoubleClickEvent(QMouseEvent* e) {
    forward(*e, MouseKind::DoubleClick);
}

bool CaptionRun::event(QEvent* e) {
    if (shownRepaint_.handles(*this, *e)) return true;
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* help = static_cast<QHelpEvent*>(e);
    const Member* m = memberAt(help->pos());
    if (!m || m->label->ToolTipText().isEmpty()) {
        // The container's tip, if it has one, shows instead.
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), m->label->ToolTipText(), this,
                       m->rect.translated(-pos()));
    return true;
}

}  // namespace frontend
