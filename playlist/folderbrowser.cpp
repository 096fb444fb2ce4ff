#include "playlist/folderbrowser.h"

#include "playlist/frmdir.h"

FolderBrowser::FolderBrowser(FolderBrowserHost& host) : host_(host) {}

FolderBrowser::~FolderBrowser() = default;

FrmDIR* FolderBrowser::dialog() const {
    return dir_ && dir_->loaded() ? dir_.get() : nullptr;
}

// A closed dialog was only hidden by its own button; it goes here, outside its handlers.
FrmDIR& FolderBrowser::open() {
    if (FrmDIR* open = dialog()) {
        open->Show();
        return *open;
    }
    dir_.reset();
    dir_ = std::make_unique<FrmDIR>(host_);
    dir_->Show();
    dir_->Form_Activate();
    return *dir_;
}

FrmDIR& FolderBrowser::openFolderAdd() {
    FrmDIR& d = open();
    d.folderAddMode();
    return d;
}

FrmDIR& FolderBrowser::openSkinFolder() {
    return open();
}
