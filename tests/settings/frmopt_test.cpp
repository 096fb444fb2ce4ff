#include <gtest/gtest.h>

#include "platform/toolkit/toolkit.h"
#include "tests/support/app_fixture.h"

using coretest::App;

// A key pressed in a row's label box becomes the row's code; the code relabels the row.
TEST(FrmOpt, KeyCaptureSetsCodeAndLabel) {
    App a;
    a.start();
    FrmOPT& o = a.opt();
    struct Case {
        int row, key;
        const char* code;
        const char* label;
    };
    const Case cases[] = {
        {4, 39, "39", "-->"},   {1, 75, "75", "K"},   {2, 101, "101", "5 ДОП"},
        {3, 16, "16", "SHIFT"}, {5, 186, "186", "є"},
    };
    for (const Case& c : cases) {
        o.hk[c.row]->SetFocus();
        tk::Toolkit::instance().keyDown(c.key, tk::ShiftKey);
        EXPECT_EQ(o.AK[c.row]->Text(), c.code) << c.key;
        EXPECT_EQ(o.hk[c.row]->Text(), QString::fromUtf8(c.label)) << c.key;
    }
    o.hk[6]->SetFocus();
    tk::Toolkit::instance().keyDown(9, 0);  // Tab moves the focus, it is not captured
    EXPECT_EQ(o.AK[6]->Text(), "40");
}

TEST(FrmOpt, DesignedRowsAndKeyname) {
    App a;
    a.start();
    FrmOPT& o = a.opt();
    const char* labels[] = {"ESC",    "ENTER", "-->", "<--", "/\\", "\\/",  "T",
                            "ПРОБЕЛ", "O",     "P",   "V",   "S",   "0 ДОП"};
    for (int n = 1; n <= 13; ++n) EXPECT_EQ(o.hk[n]->Text(), QString::fromUtf8(labels[n - 1]));
    EXPECT_EQ(o.Text[8]->Text(), QString::fromUtf8("Пауза"));
    o.keyname("19");
    EXPECT_EQ(o.hkn, "PAUSE");
    EXPECT_EQ(o.Combo1.ListCount(), 8);
    EXPECT_EQ(o.Check2.count(), 7);
    EXPECT_FALSE(o.Check2(3).Visible());
}

// Every control not designed with a font of its own is in the dialog's font, and each caption
// that sizes itself has the size of its text in that font once the dialog shows (it is not
// measured while the dialog has never been shown); the bold rows keep their bold.
TEST(FrmOpt, CaptionsAreInTheDialogsFontAndFitTheirText) {
    App a;
    a.start();
    FrmOPT& o = a.opt();
    EXPECT_EQ(o.Label2.Width(), 0.0f) << "not measured before the dialog first shows";
    o.setVisible(true);
    for (tk::Label* l : {&o.Label2, &o.Label3, &o.Label6, &o.Label5, &o.Label4}) {
        EXPECT_EQ(l->Font().family(), QStringLiteral("MS Sans Serif")) << l->Name().toStdString();
        EXPECT_EQ(l->Font().pointSize(), 8);
        const QSizeF text = tk::Label::textSize(l->Caption(), l->Font());
        EXPECT_EQ(l->Width(), static_cast<float>(text.width())) << l->Name().toStdString();
        EXPECT_EQ(l->Height(), static_cast<float>(text.height())) << l->Name().toStdString();
    }
    EXPECT_EQ(o.Command1.Font().family(), QStringLiteral("MS Sans Serif"));
    for (int i = 0; i < o.Check2.count(); ++i) EXPECT_TRUE(o.Check2(i).Font().bold()) << i;
}
