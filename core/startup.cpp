#include <QFileInfo>

#include "core/frmgl.h"
#include "core/mousewheel.h"
#include "core/skindrop.h"
#include "platform/services/audiooutput.h"
#include "platform/services/reports.h"
#include "platform/services/screensaver.h"
#include "playlist/entries.h"
#include "playlist/playlistfile.h"
#include "remote/mediaremote.h"
#include "settings/frmabout.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"
#include "skinfile/picturepreload.h"

// Start-up, in this order: the wheel, the start-up level, the three forms (hidden), the
// settings (which load the skin and the playlist), the screen-saver inhibit, the argument.
void FrmGL::Form_Load() {
    MouseWheel::HookWheel(*this);
    getvol();
    opt_ = std::make_unique<FrmOPT>(program);
    program.opt = opt_.get();
    opt_->host = &optionsHost_;
    obh_ = std::make_unique<FrmOBH>(program);
    program.obh = obh_.get();
    drop_->attach(*obh_);
    about_ = std::make_unique<FrmAbout>(program);
    program.about = about_.get();
    lopt();
    // What the start-up skin did not use of the pictures decoded ahead goes.
    PicturePreload::instance().finish();
    program.services.screensaver.inhibit();
    cmdstr();
    remote_->start();
}

// Shutdown, in this order: the wheel, the screen-saver inhibit, the settings and the
// playlist, the start-up level, the skin window, the options dialog; then the timers stop
// and a tray icon left on the desktop goes.
void FrmGL::Form_Unload() {
    if (shutDown_ || !obh_) return;
    shutDown_ = true;
    MouseWheel::UnhookWheel(*this);
    program.services.screensaver.release();
    remote_->leave();
    sopt();
    obh_->vol(startvol);
    // The windows leave the screen and the program here; the objects are deleted with the
    // controller window, because the event that closed it may still be running inside one
    // of them (the command word "Закрыть" of a skin button).
    obh_->Hide();
    program.obh = nullptr;
    opt_->Hide();
    program.opt = nullptr;
    about_->Hide();
    program.about = nullptr;
    DeleteIcon();
    Timer1.setInterval(0);
    Timer2.setInterval(0);
    Timer3.setInterval(0);
}

void FrmGL::getvol() {
    startvol = program.services.audio.level().left;
}

void FrmGL::cmdstr() {
    if (!commandFiles.isEmpty()) {
        cmdFiles(commandFiles);
        return;
    }
    QString arg = commandLine;
    if (arg.isEmpty()) return;
    // The last character goes whatever it is, as the shell's quotes are taken off.
    if (arg.front() == QLatin1Char('"')) arg = arg.mid(1, arg.size() - 2);
    const QString ext = arg.right(3);
    if (ext == QLatin1String("swf")) {
        cmdSwf(arg);
    } else if (ext == QLatin1String("pln")) {
        cmdPln(arg);
    } else if (ext == QLatin1String("s2p")) {
        cmdS2p(arg);
    }
}

// The entry that plays is the selected one, so the next advance goes on to the entry after it
// (with nothing selected, the first advance played the same movie again).
void FrmGL::cmdSwf(const QString& arg) {
    obh_->clear();
    // A path the playlist refuses (one holding a double quote) is reported and still plays.
    if (playlist::append(obh_->List(0), obh_->List(1), arg, program.services.reports))
        obh_->List(1).setListIndex(0);
    onftf(arg);
    obh_->full();
    obh_->vispan();
    play_swf(arg);
}

// A file that gives nothing (cannot be opened, no usable count) leaves the playlist as it
// was; one that ends early keeps the entries read before the end. Either is reported.
void FrmGL::cmdPln(const QString& arg) {
    const playlist::ReadResult r = playlist::read(arg);
    if (!r.complete()) program.services.reports.report(arg, r.error);
    if (r.failed) return;
    obh_->clear();
    playlist::appendStored(obh_->List(0), obh_->List(1), r.entries, arg, program.services.reports);
    if (obh_->List(1).ListCount() > 0) obh_->List(1).setListIndex(0);
    play_swf(obh_->List(0).List(0));
}

// Several movies at once: a playlist of them in their order, the first selected and playing
// as a single movie argument plays.
void FrmGL::cmdFiles(const QStringList& files) {
    obh_->clear();
    for (const QString& f : files)
        playlist::append(obh_->List(0), obh_->List(1), f, program.services.reports);
    if (obh_->List(1).ListCount() == 0) return;
    obh_->List(1).setListIndex(0);
    const QString first = obh_->List(0).List(0);
    onftf(first);
    obh_->full();
    obh_->vispan();
    play_swf(first);
}

// A skin file that does not exist keeps the skin that is shown.
void FrmGL::cmdS2p(const QString& arg) {
    if (!QFileInfo(arg).isFile()) {
        program.services.reports.report(arg, QStringLiteral("skin file not found"));
        return;
    }
    opt_->namesk = arg;
    obh_->sLoad(arg);
}
