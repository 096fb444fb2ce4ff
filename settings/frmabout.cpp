#include "settings/frmabout.h"

FrmAbout::FrmAbout(Program& p) : tk::Form(QStringLiteral("FrmAbout")), program(p) {
    setCaption(QStringLiteral("О программе"));
    setBorderStyle(tk::BorderFixedDialog);
    setShowInTaskbar(false);
    setWidth(5145);
    setHeight(2355);
}
