#include "frontend/shownrepaint.h"

#include <QPaintEvent>
#include <QWidget>
#include <vector>

#include <gtest/gtest.h>

using frontend::ShownRepaint;

// Only the show's update, after a paint of all that can be seen, is dropped.
TEST(ShownRepaint, DropsOnlyTheShowsUpdateAfterAWholePaint) {
    QWidget w;
    w.resize(120, 80);
    w.show();
    const QEvent show(QEvent::Show), later(QEvent::UpdateLater);
    const QPaintEvent whole(w.visibleRegion()), part(QRect(0, 0, 10, 10));
    struct Case {
        const char* what;
        std::vector<const QEvent*> before;
        bool dropped;
    };
    const Case cases[] = {
        {"shown, painted whole", {&show, &whole}, true},
        {"shown, painted in part", {&show, &part}, false},
        {"shown, not painted yet", {&show}, false},
        {"painted whole, never shown", {&whole}, false},
        {"the second update after a show", {&show, &whole, &later}, false},
        {"shown again after a dropped update", {&show, &whole, &later, &show, &whole}, true},
    };
    for (const Case& c : cases) {
        ShownRepaint r;
        for (const QEvent* e : c.before) r.handles(w, *e);
        EXPECT_EQ(r.handles(w, later), c.dropped) << c.what;
        EXPECT_FALSE(r.handles(w, whole)) << c.what;  // a paint always goes through
    }
}
