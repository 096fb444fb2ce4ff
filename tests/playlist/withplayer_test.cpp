// The playlist inside the whole program (controller window, skin window, fake services).
#include <gtest/gtest.h>

#include "platform/toolkit/toolkit.h"
#include "tests/support/app_fixture.h"

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// The toolkit's sequence for a double click: down, up, (click), dblclick, up.
void doubleClick(tk::Control& c, float x, float y) {
    auto& tk = tk::Toolkit::instance();
    tk.mouseDown(c, tk::ButtonLeft, 0, x, y);
    tk.mouseUp(c, tk::ButtonLeft, 0, x, y);
    tk.mouseDoubleClick(c, tk::ButtonLeft, 0, x, y);
    tk.mouseUp(c, tk::ButtonLeft, 0, x, y);
}

}  // namespace

// A double click in the visible playlist plays the current entry from frame 1 and gives the
// keyboard focus back to the controller window.
TEST(PlaylistDoubleClick, PlaysTheCurrentEntryFromFrameOne) {
    coretest::App app;
    app.start();
    app.addEntries({u("/m/a.swf"), u("/m/b.swf")});
    tk::ListBox& list = app.obh().List(1);
    list.setListIndex(1);
    list.SetFocus();
    app.flash().calls.clear();

    doubleClick(list, 60, 30);
    const int current = list.ListIndex();
    ASSERT_GE(current, 0);
    const QStringList calls = app.flash().calls;
    const qsizetype go = calls.indexOf(u("GotoFrame=1"));
    const qsizetype movie = calls.indexOf(u("Movie=") + app.obh().List(0).List(current));
    ASSERT_GE(go, 0) << calls.join(u(", ")).toStdString();
    EXPECT_GT(movie, go) << calls.join(u(", ")).toStdString();
    EXPECT_TRUE(calls.mid(movie).contains(u("Play")));
    EXPECT_EQ(tk::Toolkit::instance().focus(), &app.gl());
}

TEST(PlaylistDoubleClick, WithNoCurrentEntryNothingIsPlayed) {
    coretest::App app;
    app.start();
    app.obh().clear();
    app.flash().calls.clear();
    app.obh().List_DblClick(1);
    for (const QString& call : app.flash().calls)
        EXPECT_FALSE(call.startsWith(u("Movie"))) << call.toStdString();
}

// A loaded *.pln leaves no entry current, so the next-entry command starts with its first.
TEST(PlaylistLoad, NextAfterALoadPlaysTheFirstEntry) {
    coretest::App app;
    app.start();
    app.addEntries({u("/m/old.swf")});
    app.obh().List(1).setListIndex(0);
    const QString pln =
        app.file(QStringLiteral("two.pln"),
                 "1\r\n\"/m/a.swf\"\r\n\"1. a.swf\"\r\n\"/m/b.swf\"\r\n\"2. b.swf\"\r\n");
    app.dialogs.files = {pln};
    app.obh().lodpl();
    ASSERT_EQ(app.obh().List(1).ListIndex(), -1);
    app.flash().calls.clear();
    app.obh().nextt();
    EXPECT_EQ(app.obh().List(1).ListIndex(), 0);
    EXPECT_TRUE(app.flash().calls.contains(u("Movie=/m/a.swf")))
        << app.flash().calls.join(u(", ")).toStdString();
}
