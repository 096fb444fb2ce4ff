// The dialog's own handlers: page buttons, OK, Cancel, and the wiring of every page.
#include "settings/filetypes.h"
#include "settings/frmopt.h"
#include "settings/optionshost.h"

void FrmOPT::connectHandlers() {
    for (tk::OptionButton* b : {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6})
        b->Click = [this] { Option_Click(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command4.Click = [this] { Command4_Click(); };
    Command5.Click = [this] { view.Command5_Click(); };
    Command3.Click = [this] { view.Command3_Click(); };
    SkinPatch.Change = [this] { view.SkinPatch_Change(); };
    File1.DblClick = [this] {
        if (view.File1_DblClick()) SetFocus();
    };
    Trns.Click = [this] { view.Trns_Click(); };
    HScrollTR.Scroll = [this] { view.HScrollTR_Scroll(); };
    Check1.Click = [this] { video.Check1_Click(); };
    prop1.Click = [this] { video.prop_Click(1); };
    prop2.Click = [this] { video.prop_Click(2); };
    prop3.Click = [this] { video.prop_Click(3); };
    O1.Click = [this] { video.O_Click(1); };
    O2.Click = [this] { video.O_Click(2); };
    O3.Click = [this] { video.O_Click(3); };
    VScroll1.Scroll = [this] { video.VScroll1_Scroll(); };
    HScroll1.Scroll = [this] { video.HScroll1_Scroll(); };
}

// Each page shows while its button is selected; opening "Вид" refreshes the skins list.
void FrmOPT::Option_Click() {
    const tk::OptionButton* buttons[6] = {&Option1, &Option2, &Option3,
                                          &Option4, &Option5, &Option6};
    tk::Frame* frames[6] = {&Frame1, &Frame2, &Frame3, &Frame4, &Frame5, &Frame6};
    for (int k = 0; k < 6; ++k) frames[k]->setVisible(buttons[k]->Value());
    if (Option2.Value()) view.SkinPatch_Change();
}

void FrmOPT::Command1_Click() {
    SetSTColor();
    Hide();
    if (host) {
        host->sopt();
        host->focusController();
    }
}

// Reads back what option.ini stores; what it does not store (transparency, the "Видео"
// page, the page shown) keeps its value and its effect.
void FrmOPT::Command2_Click() {
    Hide();
    if (host) {
        host->lopt();
        host->focusController();
    }
}

// A file that cannot be written is reported on standard error; the boxes stay as they are.
void FrmOPT::Command4_Click() {
    applyFileTypes(*this);
}
