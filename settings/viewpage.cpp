#include "settings/viewpage.h"

#include <QFileInfo>

#include "platform/services/filedialogs.h"
#include "settings/optionshost.h"

namespace {
constexpr int kOpaque = 255;
}

void ViewPage::Command5_Click() {
    if (const auto c = dialogs_.chooseColor(c_.Command5.BackColor())) c_.Command5.setBackColor(*c);
}

void ViewPage::SkinPatch_Change() {
    const QString folder = c_.SkinPatch.Text();
    if (!QFileInfo(folder).isDir()) return;
    // The same folder again is read again: skins may have come or gone since.
    const QString before = c_.File1.Path();
    if (c_.File1.setPath(folder) && c_.File1.Path() == before) c_.File1.Refresh();
}

bool ViewPage::File1_DblClick() {
    const QString name = c_.File1.List(c_.File1.ListIndex());
    if (name.isEmpty() || !host_) return false;
    // The folder the list shows, which is SkinPatch's whenever that names a folder.
    QString folder = c_.File1.Path();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    c_.namesk = folder + name;
    host_->loadSkin(c_.namesk);
    return true;
}

void ViewPage::Command3_Click() {
    if (host_) host_->browseSkinsFolder();
}

void ViewPage::Trns_Click() {
    const bool on = c_.Trns.Value() == 1;
    c_.HScrollTR.setEnabled(on);
    if (host_) host_->SetAlpha(on ? c_.HScrollTR.Value() : kOpaque);
}

void ViewPage::HScrollTR_Scroll() {
    if (host_) host_->SetAlpha(c_.HScrollTR.Value());
}
