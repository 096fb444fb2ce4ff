#pragma once

#include <QRegion>
#include <QWidget>
#include <unordered_map>
#include <vector>

#include "frontend/bridge.h"
#include "frontend/shownrepaint.h"

namespace tk {
class Control;
class Label;
}  // namespace tk

namespace frontend {

// One widget for a run of captions that stand next to each other in their container's
// stacking order. Qt weighs every widget it repaints against each sibling above it, so a skin
// of tens of thousands of caption widgets took minutes to show its first paint. A run paints
// its captions back to front, takes the mouse only where a shown caption lies (its mask) and
// gives it to the topmost caption under the pointer, with that caption's tip and pointer.
//
// The run knows where each caption is from the model; a caption that moved, changed or went
// is repainted, and the run's outline worked out again, once the event loop comes back.
class CaptionRun : public QWidget {
  public:
    CaptionRun(const tk::Control& container, QWidget* parent);

    const tk::Control* container() const { return container_; }
    // The captions, back first; their places are read from the model again.
    void setMembers(const std::vector<tk::Label*>& members);
    bool sameMembers(const std::vector<tk::Label*>& members) const;
    // A caption of the run moved, was shown or hidden, or took another shape.
    void moved(const tk::Label& l);
    // A caption's look changed in place.
    void restyled(const tk::Label& l);
    void pointerChanged(const tk::Label& l);
    // The caption leaves the run.
    void drop(const tk::Label& l);
    bool empty() const { return index_.empty(); }
    std::vector<tk::Label*> labels() const;
    // The topmost shown caption at a point of the run (none: null).
    tk::Label* captionAt(QPoint p) const;
    // Works out the outline and repaints what changed now, not once the event loop comes back.
    void refreshNow();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

  private:
    struct Member {
        tk::Label* label = nullptr;  // null: gone from the run
        QRect rect;                  // in the container widget's pixels
        QRegion area;                // where it paints and takes the mouse; empty: hidden
    };
    void place(Member& m);
    void changedArea(const QRegion& r);
    void scheduleRefresh();
    void forward(QMouseEvent& e, MouseKind kind);
    const Member* memberAt(QPoint p) const;
    void hover(const tk::Label* l);

    const tk::Control* container_;
    std::vector<Member> members_;
    std::unordered_map<const tk::Control*, size_t> index_;  // label: its place in members_
    size_t gone_ = 0;                                       // members that left the run
    QRegion dirty_;                                         // in the container widget's pixels
    bool refreshQueued_ = false;
    bool outlineStale_ = false;
    bool repaintAll_ = false;       // the whole run repaints at the next refresh
    int dirtyAreas_ = 0;            // areas gathered into dirty_ since the last refresh
    tk::Label* pressed_ = nullptr;  // the caption that took the press being held
    const tk::Label* hovered_ = nullptr;
    ShownRepaint shownRepaint_;
};

}  // namespace frontend
