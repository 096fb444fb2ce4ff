/*
 * Exercises the toolkit's controls without a real window: geometry and Resize events, stacking and
 * containers, form states and unloading, picture and caption sizing, and the toolkit's own list of
 * objects. Events are plain callbacks that the tests assign, and most checks count how often a
 * setter ran them. Sizes are in twips, 15 to a pixel. The toolkit is a single shared object, so
 * screen size and observers set by one test reach the next unless they are put back.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <vector>

#include <QFontMetrics>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/toolkit.h"
#include "tests/support/font_requests.h"

namespace {

// The handler captures this counter's address, so the counter must stay in place for as long as
// the control can still run Resize.
struct ResizeCount {
    int n = 0;
    void attach(tk::Control& c) {
        c.Resize = [this] { ++n; };
    }
};

TEST(Control, ResizeRunsInsideTheSetterOnlyOnARealSizeChange) {
    tk::Form f("F");
    tk::PictureBox p(&f, "P");
    p.setBorderStyle(0);
    ResizeCount rc;
    rc.attach(p);
    float seenWidth = -1;
    // Assigning replaces the attached handler instead of adding to it, which is why one size
    // change still counts 1. Reading Width inside the handler shows that the new size is stored
    // before the event runs.
    p.Resize = [&] {
        ++rc.n;
        seenWidth = p.Width();
    };
    ASSERT_FALSE(p.shownOnScreen());  // the form is hidden: Resize runs all the same
    p.setWidth(300.5f);
    EXPECT_EQ(rc.n, 1);
    EXPECT_FLOAT_EQ(seenWidth, 300.5f);
    p.setWidth(300.5f);
    p.setLeft(45);
    p.Move(60, 70);
    EXPECT_EQ(rc.n, 1) << "moves and same-size sets run no Resize";
    p.Move(1, 2, 400, 500);
    EXPECT_EQ(rc.n, 2) << "Move with a new size runs one Resize";
    EXPECT_FLOAT_EQ(p.Left(), 1);
    EXPECT_FLOAT_EQ(p.Height(), 500);
}

TEST(Control, GeometryIsKeptExactlyAsSet) {
    tk::Form f("F");
    tk::PictureBox p(&f, "P");
    // These values are not whole pixels, and the height is less than one. Exact comparison would
    // catch any rounding to the 15 twip grid.
    p.Move(7.3f, 11.9f, 1234.56f, 0.25f);
    EXPECT_EQ(p.Left(), 7.3f);
    EXPECT_EQ(p.Top(), 11.9f);
    EXPECT_EQ(p.Width(), 1234.56f);
    EXPECT_EQ(p.Height(), 0.25f);
}

TEST(Control, ZOrderMovesAmongSiblingsAndContainerChangeDetaches) {
    tk::Form f("F");
    tk::PictureBox a(&f, "A"), b(&f, "B"), c(&f, "C");
    // ZOrder(0) moves a control to the end of its container's child list and ZOrder(1) to the
    // start, so the order goes from a, b, c to b, c, a and then c, b, a.
    a.ZOrder(0);
    EXPECT_EQ(f.children().back(), &a);
    c.ZOrder(1);
    EXPECT_EQ(f.children().front(), &c);
    a.setContainer(&b);
    EXPECT_EQ(a.container(), &b);
    EXPECT_EQ(f.children().size(), 2u);
    // The form is found through the chain of containers, here from a by way of b.
    EXPECT_EQ(a.form(), &f);
    b.setContainer(&a);  // would make a cycle: refused
    EXPECT_EQ(b.container(), &f);
    {
        tk::PictureBox inner(&c, "I");
        EXPECT_EQ(c.children().size(), 1u);
    }
    EXPECT_TRUE(c.children().empty());
}

TEST(Control, DestroyingAContainerDetachesItsChildren) {
    // The child is declared outside the block so that it outlives its form; a container left
    // pointing at the destroyed form would dangle.
    tk::PictureBox child(nullptr, "child");
    {
        tk::Form f("F");
        child.setContainer(&f);
        EXPECT_EQ(child.form(), &f);
    }
    EXPECT_EQ(child.container(), nullptr);
    EXPECT_EQ(child.form(), nullptr);
}

TEST(Form, MaximisedCoversTheScreenAndNormalGivesTheRectangleBack) {
    tk::Toolkit::instance().setScreenSizePx({800, 600});
    tk::Form f("F");
    f.setBorderStyle(tk::BorderNone);
    f.Move(1500, 1200, 6000, 4500);
    int resizes = 0;
    std::vector<int> states;
    // Set after the Move above, so that only the state changes are counted.
    f.Resize = [&] {
        ++resizes;
        states.push_back(f.WindowState());
    };
    f.setWindowState(tk::StateMaximized);
    EXPECT_EQ(resizes, 1);
    EXPECT_FLOAT_EQ(f.Width(), 800 * 15);
    EXPECT_FLOAT_EQ(f.ScaleHeight(), 600 * 15);
    EXPECT_FLOAT_EQ(f.Left(), 0);
    // Setting the state the form already has runs no Resize.
    f.setWindowState(tk::StateMaximized);
    EXPECT_EQ(resizes, 1);
    f.setWindowState(tk::StateNormal);
    EXPECT_EQ(resizes, 2);
    EXPECT_EQ(QRectF(f.Left(), f.Top(), f.Width(), f.Height()), QRectF(1500, 1200, 6000, 4500));
    f.setWindowState(tk::StateMinimized);  // no size change, still a Resize
    EXPECT_EQ(resizes, 3);
    EXPECT_EQ(states, (std::vector<int>{2, 0, 1}));
    // The screen size belongs to the shared toolkit and would otherwise carry over to later tests.
    tk::Toolkit::instance().setScreenSizePx({1920, 1080});
}

TEST(Form, FirstShowRunsLoadAndResizeOnceAndUnloadCanBeCancelled) {
    tk::Form f("F");
    int loads = 0, resizes = 0;
    f.LoadEvent = [&] { ++loads; };
    f.Resize = [&] { ++resizes; };
    EXPECT_FALSE(f.Visible());
    f.Show();
    f.Hide();
    f.Show();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(resizes, 1);
    int asked = 0;
    f.QueryUnload = [&](int& cancel, int mode) {
        ++asked;
        EXPECT_EQ(mode, 0);
        // A nonzero cancel keeps the form loaded and visible. Only the first request is refused,
        // so the second Unload goes through.
        cancel = asked == 1;
    };
    EXPECT_FALSE(f.Unload(0));
    EXPECT_TRUE(f.Visible());
    EXPECT_TRUE(f.Unload(0));
    EXPECT_FALSE(f.Visible());
    EXPECT_FALSE(f.loaded());
}

TEST(Form, AnUnloadHandlerMayDestroyItsForm) {
    auto f = std::make_unique<tk::Form>("FrmDIR");
    f->Show();
    // The form is destroyed while its own Unload is still running, so Unload must not use any
    // member once this handler has returned.
    f->UnloadEvent = [&](int&) { f.reset(); };
    EXPECT_TRUE(f->Unload(0));
    EXPECT_EQ(f, nullptr);
}

TEST(PictureBox, AutoSizeTakesThePictureSizeWithItsBorder) {
    tk::Form f("F");
    tk::PictureBox p(&f, "P");
    int resizes = 0;
    p.Resize = [&] { ++resizes; };
    p.setAutoSize(true);
    p.setBorderStyle(0);
    p.setPicture(QImage(20, 10, QImage::Format_RGB32));
    EXPECT_FLOAT_EQ(p.Width(), 300);
    EXPECT_FLOAT_EQ(p.Height(), 150);
    // A new picture of the same size leaves the box as it is, so the count stays at 1.
    p.setPicture(QImage(20, 10, QImage::Format_RGB32));
    EXPECT_EQ(resizes, 1);
    p.setBorderStyle(1);
    // The border adds 30 twips on each side, 300 + 2 * 30 = 360, while the inner width still fits
    // the picture.
    EXPECT_FLOAT_EQ(p.Width(), 360);
    EXPECT_FLOAT_EQ(p.ScaleWidth(), 300);
}

TEST(PictureBox, DockedBoxesFollowTheContainerInStackingOrder) {
    tk::Form f("F");
    f.setBorderStyle(tk::BorderNone);
    f.Move(0, 0, 3000, 2000);
    // Docked boxes claim their edges in this order: the bottom box comes first and gets the full
    // width, and the side boxes share the height it leaves.
    tk::PictureBox bottom(&f, "B"), left(&f, "L"), right(&f, "R");
    for (auto* p : {&bottom, &left, &right}) p->setBorderStyle(0);
    bottom.setHeight(300);
    left.setWidth(150);
    right.setWidth(200);
    bottom.setAlign(tk::AlignBottom);
    left.setAlign(tk::AlignLeft);
    right.setAlign(tk::AlignRight);
    int bottomResizes = 0;
    bottom.Resize = [&] { ++bottomResizes; };
    // The bottom box lands at 3000 - 300 = 2700, which is also the height left for the sides, and
    // the right box starts at 4500 - 200 = 4300.
    f.Move(0, 0, 4500, 3000);
    EXPECT_EQ(bottomResizes, 1);
    EXPECT_EQ(QRectF(bottom.Left(), bottom.Top(), bottom.Width(), bottom.Height()),
              QRectF(0, 2700, 4500, 300));
    EXPECT_EQ(QRectF(left.Left(), left.Top(), left.Width(), left.Height()),
              QRectF(0, 0, 150, 2700));
    EXPECT_EQ(QRectF(right.Left(), right.Top(), right.Width(), right.Height()),
              QRectF(4300, 0, 200, 2700));
    left.setVisible(false);  // a hidden docked box gives its edge up
    // Growing one docked box lays out the others again: 3000 - 600 = 2400 is both its new top and
    // the right box's new height.
    bottom.setHeight(600);
    EXPECT_FLOAT_EQ(bottom.Top(), 2400);
    EXPECT_FLOAT_EQ(right.Height(), 2400);
}

TEST(Label, AutoSizeMeasuresTheCaptionInItsFont) {
    tk::Form f("F");
    tk::Label l(&f, "L");
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    l.setFont(font);
    l.setAutoSize(true);
    l.setCaption(QStringLiteral("Громкость 50%"));
    const QFontMetrics fm(font);
    // Font metrics are in pixels, hence the factor of 15.
    EXPECT_FLOAT_EQ(l.Width(), fm.horizontalAdvance(QStringLiteral("Громкость 50%")) * 15.0f);
    EXPECT_FLOAT_EQ(l.Height(), fm.height() * 15.0f);
    const float w = l.Width();
    // The caption is one character longer and must be measured with both percent signs, at once
    // and without a further call.
    l.setCaption(QStringLiteral("Громкость 50%%"));
    EXPECT_GT(l.Width(), w);
}

// A hidden caption, and a copy of a hidden template, look for no font until they show; then
// they take their caption's size in their font.
TEST(Label, AHiddenAutoSizedCaptionIsMeasuredWhenItShows) {
    // A family name of its own keeps requests made for other labels from being mistaken for this
    // one.
    const QString family = QStringLiteral("Kvadrik Hidden Caption Sans");
    FontRequests fonts;
    tk::Form f("F");
    tk::ControlArray<tk::Label> labels(&f, "Label");
    tk::Label& proto = labels(0);
    proto.setVisible(false);
    QFont font(family);
    font.setPixelSize(17);
    proto.setFont(font);
    proto.setAutoSize(true);
    proto.setCaption(QStringLiteral("template"));
    // The copy takes over the template's font, its automatic sizing and its hidden state.
    tk::Label& l = labels.Load(1);
    l.setCaption(QStringLiteral("Громкость 50%"));
    EXPECT_FALSE(fonts.asked(family));
    EXPECT_FLOAT_EQ(l.Width(), 0) << "still its designed size";

    l.setVisible(true);
    // Checked before textSize below, which measures in the same font and could itself cause the
    // request.
    EXPECT_TRUE(fonts.asked(family));
    const QSizeF text = tk::Label::textSize(l.Caption(), l.Font());
    EXPECT_FLOAT_EQ(l.Width(), static_cast<float>(text.width()));
    EXPECT_FLOAT_EQ(l.Height(), static_cast<float>(text.height()));
    l.setCaption(QStringLiteral("1 %"));
    EXPECT_LT(l.Width(), text.width()) << "a shown caption is measured at once";
    l.setVisible(false);
    // Changed while hidden, so the width has to catch up when the label shows again.
    l.setCaption(QStringLiteral("Громкость 100 %"));
    l.setVisible(true);
    EXPECT_FLOAT_EQ(l.Width(),
                    static_cast<float>(tk::Label::textSize(l.Caption(), l.Font()).width()));
}

}  // namespace

// Many controls created and removed in any order, some before they were announced (their
// addresses perhaps reused): alive() and objects() follow exactly, announcements come once
// each in creation order.
TEST(Toolkit, ObjectsFollowCreationAndRemovalInAnyOrder) {
    struct Seen : tk::Observer {
        std::vector<const tk::Control*> announced;
        void created(tk::Control& c) override { announced.push_back(&c); }
        void destroyed(tk::Control&) override {}
        void changed(tk::Control&, unsigned) override {}
    } seen;
    auto& kit = tk::Toolkit::instance();
    // Announces whatever is still pending from before, so that the observer sees only this test's
    // controls.
    kit.flush();
    kit.addObserver(&seen);
    tk::Form f("F");
    std::vector<std::unique_ptr<tk::PictureBox>> boxes;
    boxes.reserve(500);
    for (int i = 0; i < 500; ++i)
        boxes.push_back(std::make_unique<tk::PictureBox>(&f, QStringLiteral("P%1").arg(i)));
    boxes.erase(boxes.begin() + 10);
    // The stride of 7 wraps round the shrinking list, so removals hit old and new boxes alike: at
    // i = 100 there are 399 left and 700 % 399 = 301 goes. In the end 299 remain.
    for (int i = 0; i < 200; ++i) boxes.erase(boxes.begin() + (i * 7) % int(boxes.size()));
    for (int i = 0; i < 50; ++i)
        boxes.push_back(std::make_unique<tk::PictureBox>(&f, QStringLiteral("Q%1").arg(i)));
    // No flush has come since the first box was made, so the removed boxes must never be
    // announced. Expected are the form, the 299 survivors and the 50 late boxes, 350 in all.
    kit.flush();
    // The observer lives on this stack frame while the toolkit outlives it, so it has to be taken
    // out before the test ends.
    kit.removeObserver(&seen);
    std::vector<const tk::Control*> want{&f};
    for (auto& b : boxes) want.push_back(b.get());
    EXPECT_EQ(seen.announced, want);
    for (auto& b : boxes) EXPECT_TRUE(kit.alive(b.get()));
    std::vector<const tk::Control*> objects;
    // The toolkit may hold controls from elsewhere, so these are filtered out; the loop keeps the
    // toolkit's order, which the comparison then checks.
    for (tk::Control* c : kit.objects())
        if (std::find(want.begin(), want.end(), c) != want.end()) objects.push_back(c);
    EXPECT_EQ(objects, want);
}
