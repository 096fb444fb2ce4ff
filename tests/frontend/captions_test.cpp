#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QToolTip>
#include <QWidget>
#include <memory>
#include <vector>

#include "frontend/frontend.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/toolkit.h"

// Captions that stand next to each other in the stacking order are shown by one widget, a
// run; these tests hold what the user sees and does against what one widget per caption gave.
namespace {

constexpr uint32_t kRed = 0x000000FF, kGreen = 0x0000FF00, kBlue = 0x00FF0000, kYellow = 0x0000FFFF,
                   kCyan = 0x00FFFF00;

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Pixels to twips.
float px(int n) {
    return float(n * tk::kTwipsPerPixel);
}

void box(tk::Control& c, int x, int y, int w, int h, uint32_t colour) {
    c.Move(px(x), px(y), px(w), px(h));
    c.setBackColor(colour);
}

// A plain caption: a coloured block with no text, opaque unless told.
std::unique_ptr<tk::Label> caption(tk::Control& on, const char* name, int x, int y, int w, int h,
                                   uint32_t colour) {
    auto l = std::make_unique<tk::Label>(&on, QString::fromLatin1(name));
    box(*l, x, y, w, h, colour);
    return l;
}

uint32_t pixel(tk::Control& form, frontend::Frontend& fe, int x, int y) {
    const QImage img = fe.widgetOf(&form)->grab().toImage();
    const QColor c = img.pixelColor(x, y);
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// Where Qt sends a press at a point of the window: the widget under it.
void clickAt(frontend::Frontend& fe, tk::Control& form, QPoint p,
             QEvent::Type type = QEvent::MouseButtonPress) {
    QWidget* top = fe.widgetOf(&form);
    QWidget* w = top->childAt(p);
    if (!w) w = top;
    const QPointF local = w->mapFrom(top, QPointF(p));
    QMouseEvent press(type, local, top->mapToGlobal(QPointF(p)), Qt::LeftButton, Qt::LeftButton,
                      {});
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, top->mapToGlobal(QPointF(p)),
                        Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &release);
}

struct Scene {
    tk::Form f{"FrmOBH"};
    tk::PictureBox back{&f, "back"};
    std::unique_ptr<tk::Label> a, b, hidden, glass;
    std::unique_ptr<tk::PictureBox> middle;
    std::unique_ptr<tk::Label> c;

    // Back to front: a red picture; captions a (green), b (blue, over a), a hidden cyan one
    // over a and a transparent one over the picture; a yellow picture; caption c (green).
    Scene() {
        f.setBorderStyle(tk::BorderNone);
        f.Move(0, 0, px(200), px(100));
        f.setBackColor(0);
        box(back, 0, 0, 200, 100, kRed);
        back.setBorderStyle(0);
        a = caption(f, "a", 10, 10, 30, 30, kGreen);
        b = caption(f, "b", 25, 25, 30, 30, kBlue);
        hidden = caption(f, "hidden", 10, 10, 10, 10, kCyan);
        hidden->setVisible(false);
        glass = caption(f, "glass", 120, 10, 30, 30, kBlue);
        glass->setBackStyle(tk::BackTransparent);
        middle = std::make_unique<tk::PictureBox>(&f, "middle");
        box(*middle, 45, 30, 30, 30, kYellow);
        middle->setBorderStyle(0);
        c = caption(f, "c", 65, 40, 30, 30, kGreen);
        f.Show();
        settle();
    }
};

TEST(Captions, ARunPaintsItsCaptionsInOrderBetweenTheWidgetsAroundIt) {
    frontend::Frontend fe;
    Scene s;
    QWidget* run = fe.widgetOf(s.a.get());
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(fe.widgetOf(s.b.get()), run);
    EXPECT_EQ(fe.widgetOf(s.glass.get()), run);
    EXPECT_NE(fe.widgetOf(s.c.get()), run) << "the picture between them splits the run";
    const QObjectList& order = fe.widgetOf(&s.f)->children();
    EXPECT_LT(order.indexOf(fe.widgetOf(&s.back)), order.indexOf(run));
    EXPECT_LT(order.indexOf(run), order.indexOf(fe.widgetOf(s.middle.get())));
    EXPECT_LT(order.indexOf(fe.widgetOf(s.middle.get())), order.indexOf(fe.widgetOf(s.c.get())));

    struct Case {
        int x, y;
        uint32_t want;
        const char* why;
    };
    for (const Case& k : std::vector<Case>{
             {12, 12, kGreen, "a hidden caption of the run paints nothing"},
             {30, 30, kBlue, "the upper caption of the run covers the lower"},
             {50, 35, kYellow, "the picture above the run covers it"},
             {70, 45, kGreen, "the caption of the next run covers the picture"},
             {130, 20, kRed, "a transparent caption shows what lies below"},
             {5, 5, kRed, "between captions the picture below shows"},
         })
        EXPECT_EQ(pixel(s.f, fe, k.x, k.y), k.want) << k.why << " at " << k.x << "," << k.y;

    // One caption hidden, shown, moved: what it covered and where it goes are painted again.
    s.b->setVisible(false);
    s.hidden->setVisible(true);
    s.a->Move(px(100), px(60));
    settle();
    EXPECT_EQ(pixel(s.f, fe, 30, 30), kRed);
    EXPECT_EQ(pixel(s.f, fe, 12, 12), kCyan);
    EXPECT_EQ(pixel(s.f, fe, 105, 65), kGreen);
    s.b->setBackColor(kGreen);
    s.b->setVisible(true);
    settle();
    EXPECT_EQ(pixel(s.f, fe, 30, 30), kGreen);
}

// Raising a caption takes it out of its run into the one on top; a caption made disabled
// stands in a run of its own, which lets the mouse through.
TEST(Captions, RunsFollowTheStackingOrderAndTheEnabledState) {
    frontend::Frontend fe;
    Scene s;
    s.a->ZOrder(0);
    settle();
    EXPECT_EQ(fe.widgetOf(s.a.get()), fe.widgetOf(s.c.get()));
    EXPECT_NE(fe.widgetOf(s.a.get()), fe.widgetOf(s.b.get()));
    EXPECT_EQ(pixel(s.f, fe, 15, 15), kGreen);
    EXPECT_EQ(pixel(s.f, fe, 30, 30), kGreen) << "a is above b now";

    s.b->setEnabled(false);
    settle();
    QWidget* top = fe.widgetOf(&s.f);
    EXPECT_NE(fe.widgetOf(s.b.get()), fe.widgetOf(s.glass.get()));
    EXPECT_EQ(top->childAt(50, 27), fe.widgetOf(&s.back)) << "the disabled caption passes it";
    EXPECT_EQ(top->childAt(130, 20), fe.widgetOf(s.glass.get()));
    EXPECT_EQ(pixel(s.f, fe, 50, 27), kBlue) << "and still paints";

    s.glass.reset();
    s.b->setContainer(&s.back);
    settle();
    EXPECT_EQ(fe.widgetOf(s.b.get())->parentWidget(), fe.widgetOf(&s.back));
    EXPECT_EQ(pixel(s.f, fe, 30, 30), kGreen) << "a stays above the picture b went into";
}

TEST(Captions, TheMouseGoesToTheTopmostCaptionUnderThePointer) {
    frontend::Frontend fe;
    Scene s;
    QStringList log;
    for (tk::Label* l : {s.a.get(), s.b.get(), s.hidden.get(), s.c.get()}) {
        const QString n = l->Name();
        l->MouseDown = [&log, n](int, int, float x, float y) {
            log << QStringLiteral("%1 down %2,%3").arg(n).arg(x).arg(y);
        };
        l->Click = [&log, n] { log << n + QStringLiteral(" click"); };
        l->DblClick = [&log, n] { log << n + QStringLiteral(" dblclick"); };
    }
    s.back.Click = [&] { log << QStringLiteral("back click"); };
    clickAt(fe, s.f, {30, 30});
    clickAt(fe, s.f, {12, 12});
    clickAt(fe, s.f, {5, 5});
    clickAt(fe, s.f, {70, 45});
    EXPECT_EQ(log, (QStringList{"b down 75,75", "b click", "a down 30,30", "a click", "back click",
                                "c down 75,75", "c click"}));

    // A press keeps its caption for the moves and the release, over another caption or none.
    log.clear();
    std::vector<QPointF> moves;
    s.b->MouseMove = [&](int, int, float x, float y) { moves.emplace_back(x, y); };
    QWidget* run = fe.widgetOf(s.b.get());
    const QPoint at = run->mapFrom(fe.widgetOf(&s.f), QPoint(30, 30));
    auto send = [&](QEvent::Type t, QPoint p, Qt::MouseButtons held) {
        QMouseEvent e(t, QPointF(p), run->mapToGlobal(QPointF(p)), Qt::LeftButton, held, {});
        QApplication::sendEvent(run, &e);
    };
    send(QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(QEvent::MouseMove, at - QPoint(15, 15), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at - QPoint(15, 15), Qt::NoButton);
    EXPECT_EQ(log, QStringList{"b down 75,75"}) << "released outside b: no click";
    EXPECT_EQ(moves, (std::vector<QPointF>{QPointF(-150, -150)}));
    send(QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::NoButton);
    EXPECT_EQ(log.last(), QStringLiteral("b dblclick"));
}

TEST(Captions, TipsAndPointersAreTheCaptionsUnderThePointer) {
    frontend::Frontend fe;
    Scene s;
    s.a->setToolTipText(QStringLiteral("Громкость"));
    s.b->setMousePointer(tk::PointerHand);
    settle();
    QWidget* run = fe.widgetOf(s.a.get());
    QWidget* top = fe.widgetOf(&s.f);
    // The tip shown, or none when the event went on unanswered to the form (which has none).
    auto tipAt = [&](QPoint p) {
        const QPoint local = run->mapFrom(top, p);
        QHelpEvent e(QEvent::ToolTip, local, run->mapToGlobal(local));
        QApplication::sendEvent(run, &e);
        return e.isAccepted() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tipAt({15, 15}), QStringLiteral("Громкость"));
    EXPECT_EQ(tipAt({30, 30}), QString()) << "b lies over a and has no tip";
    auto moveTo = [&](QPoint p) {
        const QPoint local = run->mapFrom(top, p);
        QMouseEvent e(QEvent::MouseMove, QPointF(local), run->mapToGlobal(QPointF(local)),
                      Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(run, &e);
        return run->cursor().shape();
    };
    EXPECT_EQ(moveTo({30, 30}), Qt::PointingHandCursor);
    EXPECT_EQ(moveTo({15, 15}), Qt::ArrowCursor);
    QToolTip::hideText();
}

// Tens of thousands of captions on one spot (the most a skin's count allows) make one widget,
// and destroying them all in a caption's own handler leaves nothing behind.
TEST(Captions, ManyCaptionsOnOneSpotAreOneWidgetAndGoFromTheirOwnHandler) {
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    f.Move(0, 0, px(100), px(100));
    std::vector<std::unique_ptr<tk::Label>> many;
    for (int i = 0; i < 5000; ++i) {
        many.push_back(caption(f, "l", 10, 10, 20, 20, i % 2 ? kBlue : kGreen));
        many.back()->setCaption(QString::number(i));
    }
    f.Show();
    settle();
    QWidget* top = fe.widgetOf(&f);
    EXPECT_EQ(top->findChildren<QWidget*>().size(), 1);
    EXPECT_EQ(pixel(f, fe, 28, 28), kBlue) << "the last caption is on top";
    many.back()->Click = [&] { many.clear(); };
    clickAt(fe, f, {15, 15});
    EXPECT_TRUE(many.empty());
    settle();
    EXPECT_EQ(top->findChildren<QWidget*>().size(), 0);
}

}  // namespace
