/*
 * Checks arrays of controls that share a name and differ by index, with element zero as the
 * pattern for elements loaded later. One case sets up element zero fully, loads an element and
 * compares the two; the other loads and unloads list boxes and follows their events through one
 * shared handler. Both look elements up through the form by name and index, so the array and the
 * form must agree on what is live.
 */
#include <gtest/gtest.h>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/listbox.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/toolkit.h"

namespace {

TEST(ControlArray, LoadCopiesElementZeroHiddenInItsContainer) {
    tk::Form f("F");
    tk::PictureBox panel(&f, "panel");
    tk::ControlArray<tk::PictureBox> btn(&panel, "BTN");
    auto& proto = btn(0);
    proto.setBorderStyle(0);
    proto.setAutoSize(true);
    proto.setPicture(QImage(4, 3, QImage::Format_RGB32));
    proto.setBackColor(0x00C0FFC0);
    proto.setMousePointer(tk::PointerHand);
    proto.setVisible(false);
    proto.setLeft(90);

    auto& e = btn.Load(3);
    EXPECT_EQ(e.Index(), 3);
    EXPECT_EQ(e.Name(), "BTN");
    EXPECT_FALSE(e.Visible());
    EXPECT_EQ(e.container(), &panel);
    EXPECT_EQ(e.Picture().size(), QSize(4, 3));
    // Sizes are in twips, 15 to a pixel: the copied 4 px picture gives 4 * 15 = 60, and the 10 px
    // one set below gives 150.
    EXPECT_FLOAT_EQ(e.Width(), 60);
    EXPECT_FLOAT_EQ(e.Left(), 90);
    EXPECT_EQ(e.BackColor(), 0x00C0FFC0u);
    EXPECT_EQ(e.MousePointer(), tk::PointerHand);
    e.setPicture(QImage(10, 10, QImage::Format_RGB32));
    EXPECT_FLOAT_EQ(e.Width(), 150) << "AutoSize was copied";
    EXPECT_EQ(f.findControl("BTN", 3), &e);
    EXPECT_EQ(&btn.Load(3), &e) << "loading a live element returns it unchanged";
}

TEST(ControlArray, ElementsComeAndGoAndReportEventsWithTheirIndex) {
    tk::Form f("F");
    tk::ControlArray<tk::ListBox> list(&f, "List");
    QFont font(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
    list(0).setFont(font);
    list(0).setForeColor(0x00FF0000);
    list(0).AddItem("row");  // rows are not part of the design copy
    std::vector<int> clicks;
    list.Click = [&](int i) { clicks.push_back(i); };
    auto& l1 = list.Load(1);
    EXPECT_EQ(l1.Font(), font);
    EXPECT_EQ(l1.ForeColor(), 0x00FF0000u);
    EXPECT_EQ(l1.ListCount(), 0);
    l1.AddItem("a");
    l1.setListIndex(0);
    list(0).setListIndex(0);
    // One handler serves the whole array; the indexes arrive in the order the selections were
    // made.
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));

    // Loading 5 after 0 and 1 leaves a gap: count is 3 while ubound is 5, and asking for the
    // absent 2 throws instead of creating it.
    list.Load(5);
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.ubound(), 5);
    EXPECT_TRUE(list.exists(5));
    EXPECT_FALSE(list.exists(2));
    EXPECT_THROW(list(2), std::out_of_range);
    // Element zero stays for the life of the array: Unload refuses it and UnloadAll passes over
    // it.
    EXPECT_FALSE(list.Unload(0));
    EXPECT_TRUE(list.Unload(5));
    EXPECT_FALSE(list.Unload(5));
    EXPECT_EQ(f.findControl("List", 5), nullptr);
    list.UnloadAll();
    EXPECT_EQ(list.indexes(), (std::vector<int>{0}));
}

}  // namespace
