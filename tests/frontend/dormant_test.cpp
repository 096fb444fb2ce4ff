// A form hidden when it is announced gets its widgets only when first shown, with the state
// the model was given meanwhile; so does a hidden picture that holds no other control.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <algorithm>
#include <memory>

#include "frontend/frontend.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/frame.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/textbox.h"
#include "platform/toolkit/toolkit.h"

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The child widgets of `parent` that show controls, bottom to top (the controls still waiting
// have none).
std::vector<QWidget*> stacked(const frontend::Frontend& fe, const tk::Control& container) {
    std::vector<QWidget*> model, qt;
    for (tk::Control* c : container.children())
        if (QWidget* w = fe.widgetOf(c)) model.push_back(w);
    for (QObject* o : fe.widgetOf(&container)->children())
        if (std::find(model.begin(), model.end(), o) != model.end())
            qt.push_back(static_cast<QWidget*>(o));
    EXPECT_EQ(model, qt) << "stacked as the model orders them";
    return qt;
}

TEST(Dormant, AHiddenFormIsBuiltWhenFirstShownWithWhatChangedMeanwhile) {
    frontend::Frontend fe;
    tk::Form shown("FrmOBH"), opt("FrmOPT");
    tk::PictureBox onShown(&shown, "Pic");
    tk::Frame page(&opt, "Frame1");
    tk::TextBox text(&page, "Text14"), hidden(&page, "Text15");
    tk::PictureBox a(&opt, "A"), b(&opt, "B");
    shown.Show();
    settle();
    ASSERT_NE(fe.widgetOf(&shown), nullptr);
    ASSERT_NE(fe.widgetOf(&onShown), nullptr);
    for (const tk::Control* c : std::initializer_list<const tk::Control*>{&opt, &page, &text, &a})
        EXPECT_EQ(fe.widgetOf(c), nullptr) << c->Name().toStdString();

    // Changed while dormant: text, geometry, visibility, stacking, one control gone and one
    // added.
    opt.Move(1500, 1500, 6000, 4500);
    page.Move(150, 150, 4500, 3000);
    text.Move(300, 300, 1500, 300);
    text.setText(QStringLiteral("15"));
    hidden.setVisible(false);
    a.ZOrder(1);
    auto late = std::make_unique<tk::PictureBox>(&opt, "C");
    settle();
    EXPECT_EQ(fe.widgetOf(late.get()), nullptr);
    auto gone = std::make_unique<tk::PictureBox>(&opt, "D");
    settle();
    gone.reset();

    opt.Show();
    QWidget* w = fe.widgetOf(&opt);
    ASSERT_NE(w, nullptr) << "built at once, before the event loop runs";
    EXPECT_TRUE(w->isVisible());
    auto* edit = qobject_cast<QLineEdit*>(fe.widgetOf(&text));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("15"));
    EXPECT_EQ(edit->parentWidget(), fe.widgetOf(&page));
    EXPECT_EQ(edit->geometry(), QRect(20, 20, 100, 20));
    EXPECT_TRUE(edit->isVisible());
    ASSERT_NE(fe.widgetOf(&hidden), nullptr) << "a hidden text box is built with its form";
    EXPECT_FALSE(fe.widgetOf(&hidden)->isVisible());
    EXPECT_EQ(stacked(fe, opt).back(), fe.widgetOf(late.get()));
    EXPECT_EQ(stacked(fe, opt).front(), fe.widgetOf(&a)) << "the control sent to the bottom";
    stacked(fe, page);

    // Built once: hiding and showing again keeps the same widgets, and later changes reach them.
    opt.Hide();
    settle();
    opt.Show();
    EXPECT_EQ(fe.widgetOf(&opt), w);
    text.setText(QStringLiteral("20"));
    EXPECT_EQ(edit->text(), QStringLiteral("20"));
}

TEST(Dormant, AHiddenControlOnAShownFormIsBuiltWhenItFirstShows) {
    frontend::Frontend fe;
    tk::Form skin("FrmOBH");
    skin.Move(0, 0, 6000, 4500);
    tk::PictureBox below(&skin, "Below"), state(&skin, "BTN1"), holder(&skin, "Holder"),
        above(&skin, "Above");
    state.setVisible(false);
    holder.setVisible(false);
    holder.setBorderStyle(0);
    skin.Show();
    settle();
    ASSERT_NE(fe.widgetOf(&skin), nullptr);
    EXPECT_EQ(fe.widgetOf(&state), nullptr);
    EXPECT_EQ(fe.widgetOf(&holder), nullptr);

    // Changed while hidden, given a control to hold; then shown.
    state.Move(150, 300, 450, 150);
    state.setPicture(QImage(30, 10, QImage::Format_RGB32));
    tk::PictureBox inside(&holder, "Inside");
    inside.Move(15, 15, 150, 150);
    settle();
    EXPECT_EQ(fe.widgetOf(&state), nullptr);
    state.setVisible(true);
    QWidget* w = fe.widgetOf(&state);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(10, 20, 30, 10));
    EXPECT_TRUE(w->isVisible());
    holder.setVisible(true);
    ASSERT_NE(fe.widgetOf(&holder), nullptr);
    ASSERT_NE(fe.widgetOf(&inside), nullptr);
    EXPECT_EQ(fe.widgetOf(&inside)->parentWidget(), fe.widgetOf(&holder));
    EXPECT_EQ(fe.widgetOf(&inside)->geometry(), QRect(1, 1, 10, 10));
    EXPECT_TRUE(fe.widgetOf(&inside)->isVisible());
    const std::vector<QWidget*> order = stacked(fe, skin);
    EXPECT_EQ(order, (std::vector<QWidget*>{fe.widgetOf(&below), w, fe.widgetOf(&holder),
                                            fe.widgetOf(&above)}))
        << "in their place among the widgets built before them";

    // Hidden again, it keeps its widget.
    state.setVisible(false);
    EXPECT_EQ(fe.widgetOf(&state), w);
    EXPECT_FALSE(w->isVisible());
}

// The skin's text field template never shows and never takes the focus. A hidden text box
// that may take the focus is built with the rest, to keep its place in the Tab order.
TEST(Dormant, AHiddenTextBoxWaitsOnlyWhenItNeverTakesTheFocus) {
    frontend::Frontend fe;
    tk::Form skin("FrmOBH");
    skin.Move(0, 0, 6000, 4500);
    tk::TextBox field(&skin, "Text1"), entry(&skin, "Entry");
    field.setVisible(false);
    field.setTakesFocus(false);
    entry.setVisible(false);
    skin.Show();
    settle();
    EXPECT_EQ(fe.widgetOf(&field), nullptr);
    ASSERT_NE(fe.widgetOf(&entry), nullptr);
    EXPECT_FALSE(fe.widgetOf(&entry)->isVisible());

    field.setText(QStringLiteral("12:34"));
    field.Move(150, 300, 975, 285);
    settle();
    EXPECT_EQ(fe.widgetOf(&field), nullptr);
    field.setVisible(true);
    auto* edit = qobject_cast<QLineEdit*>(fe.widgetOf(&field));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("12:34"));
    EXPECT_EQ(edit->geometry(), QRect(10, 20, 65, 19));
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->focusPolicy(), Qt::NoFocus);

    // One allowed the focus while hidden is built then.
    tk::TextBox later(&skin, "Later");
    later.setVisible(false);
    later.setTakesFocus(false);
    settle();
    EXPECT_EQ(fe.widgetOf(&later), nullptr);
    later.setTakesFocus(true);
    ASSERT_NE(fe.widgetOf(&later), nullptr);
    EXPECT_FALSE(fe.widgetOf(&later)->isVisible());
}

TEST(Dormant, AFormShownBeforeItsAnnouncementIsBuiltAtOnce) {
    frontend::Frontend fe;
    tk::Form about("FrmAbout");
    tk::PictureBox pic(&about, "Picture1");
    about.Show();
    settle();
    ASSERT_NE(fe.widgetOf(&about), nullptr);
    EXPECT_NE(fe.widgetOf(&pic), nullptr);
    // A control moved from a dormant form onto a built one is built there.
    tk::Form opt("FrmOPT");
    tk::PictureBox moving(&opt, "Moving");
    settle();
    EXPECT_EQ(fe.widgetOf(&moving), nullptr);
    moving.setContainer(&about);
    ASSERT_NE(fe.widgetOf(&moving), nullptr);
    EXPECT_EQ(fe.widgetOf(&moving)->parentWidget(), fe.widgetOf(&about));
}

}  // namespace
