// The skin window on its own, without the controller window or the forms above it: this
// executable links the skin library, the fakes and the Linux services, nothing from core/.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/services/program.h"
#include "skin/frmobh.h"
#include "skinfile/pieces.h"
#include "tests/support/fake_services.h"

namespace {

// No skin and no default skin: a bare window, each failure said once; its frame still drags
// and its close request asks nothing of a controller that is not there.
TEST(SkinWindowAlone, ABareWindowLoadsDragsAndClosesWithoutAController) {
    QTemporaryDir folder;
    testsupport::FakeServices fakes;
    Program program(fakes.services(), folder.path());
    FrmOBH w(program);
    w.sLoad(folder.path() + QStringLiteral("/none.s2p"));
    EXPECT_EQ(fakes.reports.lines.size(), 2) << fakes.reports.text();
    EXPECT_EQ(w.Width(), 640 * 15);
    EXPECT_EQ(w.Height(), 400 * 15);

    using namespace skin::piece;
    const float pane = w.VEKR.Width();
    w.Pict_MouseDown(kRight, tk::ButtonLeft, 0, 30, 3000);
    w.Pict_MouseMove(kRight, tk::ButtonLeft, 0, 330, 3000);
    w.Pict_MouseUp(kRight, tk::ButtonLeft, 0, 330, 3000);
    EXPECT_EQ(w.Width(), 640 * 15 + 300);
    EXPECT_EQ(w.VEKR.Width(), pane + 300);

    int cancel = 0;
    w.Form_QueryUnload(cancel, 0);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(program.obh, &w);
}

}  // namespace
