#pragma once

#include <QString>
#include <QStringList>

#include "platform/toolkit/checkbox.h"
#include "platform/toolkit/commandbutton.h"
#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/dirlistbox.h"
#include "platform/toolkit/drivelistbox.h"
#include "platform/toolkit/filelistbox.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/textbox.h"

// What the folder browser's OK buttons change.
class FolderBrowserHost {
  public:
    virtual ~FolderBrowserHost() = default;
    // Appends one movie to the playlist, with its numbered display name.
    virtual void appendToPlaylist(const QString& path) = 0;
    // Sets the options dialog's skins folder text.
    virtual void setSkinsFolder(const QString& folder) = 0;
};

// The folder browser: picks a folder, either to add the matching files to the playlist
// (folder-add mode) or to become the skins folder (skin-folder mode, as designed). Created
// at each opening; a close hides it and it is destroyed by its owner. Geometry in twips.
class FrmDIR : public tk::Form {
  public:
    static constexpr float kNarrow = 4905;
    static constexpr float kWide = 8730;
    static constexpr int kTypes = 8;

    explicit FrmDIR(FolderBrowserHost& host);

    tk::DriveListBox Drive1;
    tk::DirListBox Dir1;
    tk::TextBox Patch;           // the chosen folder as text; may be typed
    tk::Label Label1;            // "Найдено файлов:", folder-add mode only
    tk::Label Label2;            // number of files in File1, folder-add mode only
    tk::CommandButton Command1;  // "ОК" of the skin-folder mode
    tk::CommandButton Command4;  // "ОК" of the folder-add mode, over Command1
    tk::CommandButton Command2;  // "Отмена"
    tk::CommandButton Command3;  // ">": widen or narrow
    tk::FileListBox File1;
    tk::ControlArray<tk::CheckBox> Check1;  // the type boxes; 7 is " *.*"

    // Shows Command3, Command4 and the labels.
    void folderAddMode();
    bool inFolderAddMode() const { return Command4.Visible(); }

    void Form_Activate();
    void Drive1_Change();
    void Dir1_Change();
    void Patch_Change();
    void Check1_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

    // The pattern of the type boxes: the ticked captions of 0..6 in index order, each but the
    // last followed by ";"; "*.*" when box 7 is ticked.
    static QString pattern(const int (&values)[kTypes]);
    // The file list's pattern as designed, before any type box is clicked.
    static QString designPattern() {
        return QStringLiteral("*.swf;*.avi;*.mpg;*.mp3;*.wav;*.wma;*.vob");
    }
    // folder + "/" + name, without doubling a "/" the folder already ends in.
    static QString joinPath(const QString& folder, const QString& name);

  private:
    void designTypes();
    void close();

    FolderBrowserHost& host_;
};
