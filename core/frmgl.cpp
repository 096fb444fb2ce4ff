#include "core/frmgl.h"

#include "platform/services/filedialogs.h"
#include "platform/services/reports.h"
#include "playlist/entries.h"
#include "settings/frmabout.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"

FrmGL::FrmGL(Program& p)
    : tk::Form(QStringLiteral("FrmGL")),
      program(p),
      Timer1(p.services.clock, QStringLiteral("Timer1")),
      Timer2(p.services.clock, QStringLiteral("Timer2")),
      Timer3(p.services.clock, QStringLiteral("Timer3")) {
    setCaption(QStringLiteral("Kvadrik4"));
    Move(-4470, -1635, 2760, 585);
    setAutoRedraw(true);
    Timer1.Tick = [this] { Timer1_Timer(); };
    Timer3.Tick = [this] { Timer3_Timer(); };
    Timer1.setInterval(30);
    Timer2.setInterval(1000);
    LoadEvent = [this] { Form_Load(); };
    UnloadEvent = [this](int& /*cancel*/) { Form_Unload(); };
    Resize = [this] { Form_Resize(); };
    program.controller = this;
}

// The skin window goes before the options dialog.
FrmGL::~FrmGL() {
    obh_.reset();
    opt_.reset();
    about_.reset();
    if (program.controller == this) program.controller = nullptr;
}

// Minimised hides the skin window and the options dialog (remembering whether the dialog was
// open); normal shows the skin window and gives the dialog its remembered visibility;
// maximised switches the skin window's full screen and comes back to normal.
void FrmGL::Form_Resize() {
    if (!obh_ || !opt_ || shutDown_) return;
    switch (WindowState()) {
        case tk::StateMinimized:
            optvis = opt_->Visible();
            opt_->Hide();
            obh_->Hide();
            break;
        case tk::StateMaximized:
            opt_->Hide();
            obh_->Show();
            obh_->full();
            setWindowState(tk::StateNormal);
            break;
        default:
            opt_->setVisible(optvis);
            obh_->Show();
            break;
    }
}

void FrmGL::onftf(const QString& pnamef) {
    namef = playlist::fileName(pnamef);
}

// Appends the chosen movie to the playlist; nothing is selected and nothing plays.
void FrmGL::add() {
    if (!obh_) return;
    const QString path = program.services.dialogs.openFile(QStringLiteral("*.SWF|*.swf|*.*|*.*"));
    if (path.isEmpty()) return;
    onftf(path);
    playlist::append(obh_->List(0), obh_->List(1), path, program.services.reports);
}
