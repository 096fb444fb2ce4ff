#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <algorithm>
#include <memory>
#include <vector>

#include "frontend/frontend.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/listbox.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/textbox.h"
#include "platform/toolkit/toolkit.h"
#include "tests/support/font_requests.h"

namespace {

// Runs the queued announcements and deferred deletions.
void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(Mirror, ModelChangesMoveRestackAndHideTheWidgets) {
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    f.setBorderStyle(tk::BorderNone);
    f.Move(1500, 3000, 9000, 6000);
    tk::PictureBox pane(&f, "VEKR"), top(&f, "Sml");
    pane.setBorderStyle(1);
    pane.Move(150, 300, 4500, 3000);
    tk::PictureBox inner(&pane, "vek2");
    inner.Move(30, 45, 300, 150);
    f.Show();
    settle();

    QWidget* w = fe.widgetOf(&f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(100, 200, 600, 400));
    EXPECT_TRUE(w->isWindow());
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    QWidget* pw = fe.widgetOf(&pane);
    EXPECT_EQ(pw->parentWidget(), w);
    EXPECT_EQ(pw->geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(fe.widgetOf(&inner)->geometry(), QRect(4, 5, 20, 10)) << "inside the 2-pixel border";

    pane.setLeft(1507.5f);  // 100.5 px: halves go to the even neighbour
    EXPECT_EQ(pw->x(), 100);
    EXPECT_EQ(pane.Left(), 1507.5f) << "the model keeps its twips";
    pane.ZOrder(0);
    EXPECT_EQ(w->children().indexOf(pw) > w->children().indexOf(fe.widgetOf(&top)), true);
    pane.setVisible(false);
    EXPECT_FALSE(pw->isVisible());
    pane.setRegion(QRegion(0, 0, 5, 5));
    EXPECT_EQ(pw->mask(), QRegion(0, 0, 5, 5));

    QPointer<QWidget> gone;
    {
        tk::PictureBox temp(&f, "temp");
        settle();
        gone = fe.widgetOf(&temp);
        ASSERT_TRUE(gone);
    }
    EXPECT_EQ(fe.widgetOf(nullptr), nullptr);
    settle();
    EXPECT_TRUE(gone.isNull()) << "a destroyed control's widget goes too";
}

// The widgets stand in the order of their controls however the controls were stacked: one
// by one to the top or the bottom, many at once, moved to another container, destroyed.
TEST(Mirror, WidgetsKeepTheOrderOfTheirControls) {
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    f.Move(0, 0, 9000, 6000);
    std::vector<std::unique_ptr<tk::PictureBox>> boxes;
    boxes.reserve(300);
    for (int i = 0; i < 300; ++i)
        boxes.push_back(std::make_unique<tk::PictureBox>(&f, QStringLiteral("P%1").arg(i)));
    f.Show();
    settle();
    QWidget* w = fe.widgetOf(&f);
    ASSERT_NE(w, nullptr);
    auto same = [&] {
        std::vector<QWidget*> model, qt;
        for (tk::Control* c : f.children()) model.push_back(fe.widgetOf(c));
        for (QObject* o : w->children())
            if (std::find(model.begin(), model.end(), o) != model.end())
                qt.push_back(static_cast<QWidget*>(o));
        return model == qt && model.size() == f.children().size();
    };
    EXPECT_TRUE(same());
    boxes[5]->ZOrder(0);
    boxes[7]->ZOrder(1);
    EXPECT_TRUE(same());
    std::vector<tk::Control*> order;
    for (int i = 299; i >= 0; i -= 3) order.push_back(boxes[size_t(i)].get());
    order.push_back(boxes[10].get());
    tk::Control::raiseInOrder(order);
    EXPECT_TRUE(same());
    EXPECT_EQ(f.children().back(), boxes[10].get());
    boxes[20]->setContainer(boxes[21].get());
    boxes.erase(boxes.begin() + 100, boxes.begin() + 150);
    for (int i = 0; i < 100; ++i)
        boxes.push_back(std::make_unique<tk::PictureBox>(&f, QStringLiteral("Q%1").arg(i)));
    boxes[3]->ZOrder(0);
    settle();
    EXPECT_TRUE(same());
    EXPECT_EQ(fe.widgetOf(boxes[20].get())->parentWidget(), fe.widgetOf(boxes[21].get()));
}

TEST(Mirror, AFormOffTheScreenIsParkedAsOneTransparentPixel) {
    frontend::Frontend fe;
    tk::Form gl("FrmGL");
    gl.Move(-4470, -1635, 2760, 585);
    gl.Show();
    settle();
    QWidget* w = fe.widgetOf(&gl);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry().size(), QSize(1, 1));
    EXPECT_EQ(w->windowOpacity(), 0.0);
    EXPECT_EQ(w->windowType(), Qt::Window) << "it keeps its taskbar entry";
    gl.Move(1500, 1500);
    EXPECT_GT(w->windowOpacity(), 0.0);
}

TEST(Mirror, WindowFlagsFollowTheFormWithoutMovingIt) {
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    f.setBorderStyle(tk::BorderNone);
    f.setShowInTaskbar(false);
    f.Move(3000, 1500, 6000, 4500);
    f.Show();
    settle();
    QWidget* w = fe.widgetOf(&f);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowType(), Qt::Tool) << "kept out of the taskbar";
    f.setTopmost(true);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), QRect(200, 100, 400, 300));
    f.setTopmost(false);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->geometry(), QRect(200, 100, 400, 300));
    f.setWindowState(tk::StateMaximized);  // frameless: the screen's rectangle
    EXPECT_EQ(w->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(w->geometry().size(), tk::Toolkit::instance().screenSizePx());
    f.setWindowState(tk::StateNormal);
    EXPECT_EQ(w->geometry(), QRect(200, 100, 400, 300));
    f.Hide();
    EXPECT_FALSE(w->isVisible());
}

TEST(Mirror, TypingRunsChangeAndCodeSetsTheText) {
    frontend::Frontend fe;
    tk::Form f("FrmOPT");
    tk::TextBox t(&f, "Text14");
    t.Move(0, 0, 1500, 300);
    f.Show();
    settle();
    auto* edit = qobject_cast<QLineEdit*>(fe.widgetOf(&t));
    ASSERT_NE(edit, nullptr);
    QStringList changes;
    t.Change = [&] { changes << t.Text(); };
    edit->insert(QStringLiteral("7"));  // as typed: textEdited
    t.setText(QStringLiteral("15"));
    EXPECT_EQ(edit->text(), QStringLiteral("15"));
    EXPECT_EQ(changes, (QStringList{QStringLiteral("7"), QStringLiteral("15")}));
    // A text set by the program shows from its start (a clock field too narrow for it
    // still shows the hours).
    t.setText(QStringLiteral("14:05:09"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    edit->insert(QStringLiteral("x"));
    EXPECT_EQ(edit->cursorPosition(), 1);  // the user's own typing keeps its caret
}

// A new text alone leaves the look as it is; each change of the look still reaches the
// widget, also after many texts (a clock field is set every second).
TEST(Mirror, ATextBoxTakesItsLookWhenItChanges) {
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    tk::TextBox t(&f, "Text1", 1);
    t.Move(0, 0, 1500, 300);
    f.Show();
    settle();
    auto* edit = qobject_cast<QLineEdit*>(fe.widgetOf(&t));
    ASSERT_NE(edit, nullptr);
    for (int i = 0; i < 3; ++i) t.setText(QStringLiteral("12:00:0%1").arg(i));
    EXPECT_EQ(edit->text(), QStringLiteral("12:00:02"));

    t.setForeColor(0x0000FF);  // BGR: red
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(255, 0, 0));
    t.setBackColor(0x00FF00);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0, 255, 0));
    QFont big = t.Font();
    big.setPointSize(big.pointSize() + 7);
    t.setFont(big);
    EXPECT_EQ(edit->font().pointSize(), big.pointSize());
    t.setBorderStyle(0);
    EXPECT_FALSE(edit->hasFrame());
    t.setAlignment(tk::AlignCenter);
    EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    t.setLocked(true);
    EXPECT_TRUE(edit->isReadOnly());
    t.setMaxLength(4);
    EXPECT_EQ(edit->maxLength(), 4);

    t.setText(QStringLiteral("13:00:00"));
    EXPECT_EQ(edit->text(), QStringLiteral("13:0"));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(edit->font().pointSize(), big.pointSize());
    EXPECT_TRUE(edit->isReadOnly());
}

TEST(Mirror, AWidgetTheUserClicksIntoTakesTheFocusAndItsKeys) {
    frontend::Frontend fe;
    tk::Form gl("FrmGL"), opt("FrmOPT");
    tk::TextBox hk(&opt, "hk1");
    hk.Move(0, 0, 1500, 300);
    std::vector<int> glKeys, boxKeys;
    gl.KeyDown = [&](int& k, int) { glKeys.push_back(k); };
    hk.KeyDown = [&](int& k, int) { boxKeys.push_back(k); };
    gl.Show();
    opt.Show();
    settle();
    gl.SetFocus();
    auto* edit = qobject_cast<QLineEdit*>(fe.widgetOf(&hk));
    ASSERT_NE(edit, nullptr);
    fe.widgetOf(&opt)->activateWindow();
    edit->setFocus(Qt::ActiveWindowFocusReason);  // Qt's own move: the model keeps its focus
    EXPECT_TRUE(gl.hasFocus());
    edit->clearFocus();
    edit->setFocus(Qt::MouseFocusReason);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    EXPECT_TRUE(hk.hasFocus());
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(edit, &a);
    EXPECT_EQ(boxKeys, std::vector<int>{'A'});
    EXPECT_TRUE(glKeys.empty());
    EXPECT_EQ(edit->text(), QStringLiteral("a"))
        << "the key the handlers left reaches the text box";
    EXPECT_EQ(hk.Text(), QStringLiteral("a"));
    tk::Toolkit::instance().setFocus(nullptr);
}

TEST(Mirror, AFieldThatTakesNoFocusGetsItsPressButNeverTheKeyboard) {
    frontend::Frontend fe;
    tk::Form gl("FrmGL"), skin("FrmOBH");
    tk::TextBox clock(&skin, "Text1", 1);
    clock.Move(0, 0, 1500, 300);
    clock.setText(QStringLiteral("14:05:09"));
    clock.setLocked(true);
    clock.setTakesFocus(false);
    int presses = 0;
    clock.MouseDown = [&](int, int, float, float) { ++presses; };
    gl.Show();
    skin.Show();
    settle();
    gl.SetFocus();
    auto* edit = qobject_cast<QLineEdit*>(fe.widgetOf(&clock));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus);

    fe.widgetOf(&skin)->activateWindow();
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, edit->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, edit->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &release);
    settle();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(gl.hasFocus());
    EXPECT_NE(QApplication::focusWidget(), edit);
    EXPECT_FALSE(edit->hasSelectedText());
    clock.SetFocus();  // refused: the focus stays where it was
    EXPECT_TRUE(gl.hasFocus());

    clock.setTakesFocus(true);
    EXPECT_EQ(edit->focusPolicy(), Qt::StrongFocus);
    clock.SetFocus();
    EXPECT_TRUE(clock.hasFocus());
    tk::Toolkit::instance().setFocus(nullptr);
}

TEST(Mirror, TipsShowAndAListWithoutItsOwnScrollBarShowsNone) {
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    f.Move(0, 0, 6000, 6000);
    tk::PictureBox btn(&f, "BTN", 1);
    btn.Move(0, 0, 300, 300);
    btn.setToolTipText(QStringLiteral("Полноэкранный режим"));
    tk::ListBox mine(&f, "List", 0), skins(&f, "List", 1);
    mine.Move(600, 0, 1500, 600);
    skins.Move(2400, 0, 1500, 600);
    skins.setOwnScrollBar(false);
    for (int i = 0; i < 50; ++i) {
        mine.AddItem(QString::number(i));
        skins.AddItem(QString::number(i));
    }
    f.Show();
    settle();
    EXPECT_EQ(fe.widgetOf(&btn)->toolTip(), QStringLiteral("Полноэкранный режим"));
    auto shownBars = [&](tk::Control& c) {
        int n = 0;
        for (QScrollBar* b : fe.widgetOf(&c)->findChildren<QScrollBar*>()) n += b->isVisible();
        return n;
    };
    EXPECT_EQ(shownBars(mine), 1);
    EXPECT_EQ(shownBars(skins), 0);
    skins.setOwnScrollBar(true);
    EXPECT_EQ(shownBars(skins), 1);
}

// Nothing shown draws in the font of a hidden text box (the skin's template), of one whose text
// is in its background colour (the message) or of an empty list: none is looked for until its
// text can be seen, and then the widget draws in it.
TEST(Mirror, AFontIsLookedForOnlyOnceItsTextCanBeSeen) {
    const QString boxFamily = QStringLiteral("Kvadrik Hidden Box Sans");
    const QString messageFamily = QStringLiteral("Kvadrik Message Sans");
    const QString listFamily = QStringLiteral("Kvadrik Empty List Widget Sans");
    FontRequests fonts;
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    f.Move(0, 0, 6000, 6000);
    tk::TextBox box(&f, "Text1", 0), message(&f, "Txt");
    tk::ListBox list(&f, "List", 1);
    box.setVisible(false);
    box.setFont(QFont(boxFamily, 8));
    box.setText(QStringLiteral("00:00"));
    message.setFont(QFont(messageFamily, 18, QFont::Bold));
    message.setBackColor(0x00E0E0E0);
    message.setForeColor(0x00E0E0E0);
    message.setText(QStringLiteral("99 %"));
    list.setFont(QFont(listFamily, 8));
    list.Move(0, 600, 1500, 1500);
    for (tk::TextBox* t : {&box, &message}) t->Move(0, 0, 1500, 300);
    f.Show();
    settle();
    for (tk::Control* c : {static_cast<tk::Control*>(&box), static_cast<tk::Control*>(&message),
                           static_cast<tk::Control*>(&list)})
        fe.widgetOf(c)->grab();  // painted, as on the screen
    EXPECT_FALSE(fonts.asked(boxFamily));
    EXPECT_FALSE(fonts.asked(messageFamily));
    EXPECT_FALSE(fonts.asked(listFamily));

    box.setVisible(true);
    message.setForeColor(0x00000000);
    list.AddItem(QStringLiteral("intro.swf"));
    for (tk::Control* c : {static_cast<tk::Control*>(&box), static_cast<tk::Control*>(&message),
                           static_cast<tk::Control*>(&list)})
        fe.widgetOf(c)->grab();
    EXPECT_TRUE(fonts.asked(boxFamily));
    EXPECT_TRUE(fonts.asked(messageFamily));
    EXPECT_TRUE(fonts.asked(listFamily));
    EXPECT_EQ(fe.widgetOf(&box)->font().family(), boxFamily);
    EXPECT_EQ(fe.widgetOf(&message)->font(), message.Font());
}

TEST(Mirror, TheWindowManagersShrinkBelowTheMinimumIsAnswered) {
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    f.setBorderStyle(tk::BorderNone);
    f.Move(1500, 1500, 6000, 4500);
    f.setMinSize(QSizeF(6000, 4500));
    f.Show();
    settle();
    QWidget* w = fe.widgetOf(&f);
    ASSERT_NE(w, nullptr);
    w->resize(300, 350);  // as the window manager would
    settle();
    EXPECT_EQ(f.Width(), 6000);
    EXPECT_EQ(f.Height(), 350 * 15);
    EXPECT_EQ(w->size(), QSize(400, 350));
    w->resize(500, 320);  // growing is the window manager's to do
    settle();
    EXPECT_EQ(QSizeF(f.Width(), f.Height()), QSizeF(7500, 4800));
}

}  // namespace

namespace {

// Pointer shapes follow the model: a shape set before the widgets are built, one set and taken off
// again, and a text box's own caret shape, which the default pointer takes off as it always did.
TEST(Mirror, PointerShapesFollowTheModel) {
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    tk::PictureBox piece(&f, "Pict2"), plain(&f, "Pic");
    tk::TextBox clock(&f, "Text1");
    piece.setMousePointer(tk::PointerSizeWE);
    f.Show();
    settle();
    ASSERT_NE(fe.widgetOf(&piece), nullptr);
    EXPECT_EQ(fe.widgetOf(&piece)->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_FALSE(fe.widgetOf(&plain)->testAttribute(Qt::WA_SetCursor));
    EXPECT_FALSE(fe.widgetOf(&clock)->testAttribute(Qt::WA_SetCursor));
    plain.setMousePointer(tk::PointerHand);
    EXPECT_EQ(fe.widgetOf(&plain)->cursor().shape(), Qt::PointingHandCursor);
    plain.setMousePointer(tk::PointerDefault);
    EXPECT_FALSE(fe.widgetOf(&plain)->testAttribute(Qt::WA_SetCursor));
}

}  // namespace
