#include "settings/frmabout.h"

FrmAbout::FrmAbout(Program& p)
    : tk::Form(QStringLiteral("FrmAbout")),
      program(p),
      Label1(this, QStringLiteral("Label1")),
      Label2(this, QStringLiteral("Label2")),
      Label3(this, QStringLiteral("Label3")),
      Command1(this, QStringLiteral("Command1")) {
    setCaption(QStringLiteral("О программе"));
    setBorderStyle(tk::BorderFixedDialog);
    setShowInTaskbar(false);
    setWidth(5145);
    setHeight(2355);
    const char* const lines[3] = {" Tirlo alpha ", "Kvadrik developers",
                                  "Принимаются любые предложения по доработке"};
    tk::Label* labels[3] = {&Label1, &Label2, &Label3};
    for (int i = 0; i < 3; ++i) {
        labels[i]->Move(120, 240.0f + 420.0f * static_cast<float>(i), 4815, 285);
        labels[i]->setAlignment(tk::AlignCenter);
        labels[i]->setCaption(QString::fromUtf8(lines[i]));
    }
    Command1.Move(2160, 1800, 1095, 375);
    Command1.setCaption(QStringLiteral("Ok"));
    Command1.Click = [this] { Hide(); };
}

void FrmAbout::toggle(const tk::Form* owner) {
    if (Visible()) {
        Hide();
        return;
    }
    if (owner)
        Move(owner->Left() + (owner->Width() - Width()) / 2,
             owner->Top() + (owner->Height() - Height()) / 2);
    Show();
}
