#pragma once

#include <memory>

class FrmDIR;
class FolderBrowserHost;

// Opens the folder browser: a new dialog at each opening, the same one while it is open.
class FolderBrowser {
  public:
    explicit FolderBrowser(FolderBrowserHost& host);
    ~FolderBrowser();
    FolderBrowser(const FolderBrowser&) = delete;
    FolderBrowser& operator=(const FolderBrowser&) = delete;

    // loaddir: the dialog in folder-add mode.
    FrmDIR& openFolderAdd();
    // The options dialog's "Обзор": the dialog as designed (skin-folder mode); an open
    // dialog keeps its mode.
    FrmDIR& openSkinFolder();
    // The dialog while it is open, else null.
    FrmDIR* dialog() const;

  private:
    FrmDIR& open();

    FolderBrowserHost& host_;
    std::unique_ptr<FrmDIR> dir_;
};
