#include "core/frmgl.h"

#include "core/folderhost.h"
#include "core/remoteplayer.h"
#include "core/screenshot.h"
#include "core/screenshothost.h"
#include "core/skindrop.h"
#include "core/trayicon.h"
#include "platform/services/filedialogs.h"
#include "platform/services/reports.h"
#include "playlist/entries.h"

#include "playlist/folderbrowser.h"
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
    Timer2.Tick = [this] { Timer2_Timer(); };
    KeyDown = [this](int& k, int shift) { Form_KeyDown(k, shift); };
    Timer1.setInterval(30);
    Timer2.setInterval(1000);
    LoadEvent = [this] { Form_Load(); };
    UnloadEvent = [this](int& /*cancel*/) { Form_Unload(); };
    Resize = [this] { Form_Resize(); };
    program.controller = this;
    shotHost_ = std::make_unique<ProgramShotHost>(p);
    shot_ = std::make_unique<Screenshot>(p.services.screen, p.services.reports, *shotHost_);
    tray_ = std::make_unique<TrayIcon>(p.services.tray, p.services.reports, *this);
    folderHost_ = std::make_unique<ProgramFolderHost>(p);
    browser_ = std::make_unique<FolderBrowser>(*folderHost_);
    p.browser = browser_.get();
    remotePlayer_ = std::make_unique<FrmGLRemote>(*this);
    remote_ = std::make_unique<MediaRemote>(p.services.mediaBus, p.services.clock,
                                            p.services.reports, *remotePlayer_);
    drop_ = std::make_unique<SkinWindowDrop>(p);
}

// The skin window goes before the options dialog.
FrmGL::~FrmGL() {
    program.browser = nullptr;
    browser_.reset();
    obh_.reset();
    opt_.reset();
    about_.reset();
    if (program.controller == this) program.controller = nullptr;
    tray_.reset();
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
            if (opt_->OptTray.Value() == 1) AddIcon();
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

void FrmGL::Form_KeyDown(int& keyCode, int /*shift*/) {
    keys.KeyDown(keyCode);
}

void FrmGL::setpoz(Decimal pr) {
    keys.setpoz(pr);
}

void FrmGL::Timer2_Timer() {
    idle.Timer2_Timer();
}

void FrmGL::scrshot() {
    if (obh_ && opt_) shot_->scrshot();
}

void FrmGL::AddIcon() {
    tray_->AddIcon();
}

void FrmGL::DeleteIcon() {
    tray_->DeleteIcon();
}

void FrmGL::Form_MouseDown(int message) {
    tray_->click(message);
}

bool FrmGL::trayShown() const {
    return tray_->shown();
}
