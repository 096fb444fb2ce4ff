#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "frontend/refreshpresenter.h"

namespace {

// A widget that keeps the region of every paint it gets.
class Recorder : public QWidget {
  public:
    using QWidget::QWidget;
    QRegion painted;
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent* e) override {
        painted |= e->region();
        ++paints;
    }
};

// The same pixels, however the regions are cut into rectangles.
bool same(const QRegion& a, const QRegion& b) {
    return a.xored(b).isEmpty();
}

// Notes whether the window's update (its refresh) came before the pane was painted.
class RefreshWatch : public QObject {
  public:
    explicit RefreshWatch(const Recorder* pane) : pane_(pane) {}
    bool refreshedBeforePaint = false;

  protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::UpdateRequest && pane_->paints == 0) refreshedBeforePaint = true;
        return false;
    }

  private:
    const Recorder* pane_;
};

// Runs the event loop until `done` holds; false if it did not within five seconds.
bool waitFor(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

struct Window {
    Recorder top;
    Recorder* pane = new Recorder(&top);
    Recorder* other = new Recorder(&top);
    Recorder* second = new Recorder(&top);
    Window() {
        top.resize(400, 300);
        pane->setGeometry(10, 10, 200, 100);
        other->setGeometry(10, 150, 200, 100);
        second->setGeometry(250, 10, 100, 100);
        top.show();
        EXPECT_TRUE(waitFor([this] { return top.windowHandle()->isExposed() && pane->paints; }));
        QCoreApplication::processEvents();
        for (Recorder* r : {&top, pane, other, second}) r->painted = {}, r->paints = 0;
    }
};

// A frame is repainted when the window's refresh comes, only where it changed; frames that
// come before it are shown together, and panes of one window share its refreshes.
TEST(RefreshPresenter, RepaintsTheChangedAreasOnTheNextRefresh) {
    Window w;
    frontend::RefreshPresenter::present(w.pane, QRect(3, 4, 10, 10));
    RefreshWatch watch(w.pane);  // sees the window's events before the presenter does
    w.top.windowHandle()->installEventFilter(&watch);
    frontend::RefreshPresenter::present(w.pane, QRect(50, 4, 10, 10));
    frontend::RefreshPresenter::present(w.second, QRect(0, 0, 5, 5));
    EXPECT_EQ(w.pane->paints, 0) << "nothing is painted before the refresh";
    ASSERT_TRUE(waitFor([&] { return w.pane->paints > 0 && w.second->paints > 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(watch.refreshedBeforePaint);
    EXPECT_TRUE(same(w.pane->painted, QRegion(3, 4, 10, 10) | QRect(50, 4, 10, 10)));
    EXPECT_EQ(w.pane->paints, 1) << "two frames before one refresh are painted once";
    EXPECT_TRUE(same(w.second->painted, QRegion(0, 0, 5, 5)));
    EXPECT_EQ(w.other->paints, 0) << "the rest of the window is not repainted";

    // The next frame waits for the next refresh again.
    w.pane->painted = {};
    frontend::RefreshPresenter::present(w.pane, QRect(0, 0, 8, 8));
    ASSERT_TRUE(waitFor([&] { return !w.pane->painted.isEmpty(); }));
    EXPECT_TRUE(same(w.pane->painted, QRegion(0, 0, 8, 8)));
    EXPECT_EQ(w.other->paints, 0);
}

// A pane that goes before the refresh is left out; the others are still shown.
TEST(RefreshPresenter, APaneGoneBeforeTheRefreshIsLeftOut) {
    Window w;
    frontend::RefreshPresenter::present(w.pane, QRect(0, 0, 8, 8));
    frontend::RefreshPresenter::present(w.second, QRect(0, 0, 8, 8));
    delete w.pane;
    EXPECT_TRUE(waitFor([&] { return w.second->paints > 0; }));
    EXPECT_TRUE(same(w.second->painted, QRegion(0, 0, 8, 8)));
}

}  // namespace
