#pragma once

#include <QString>
#include <array>
#include <memory>

#include "platform/services/program.h"
#include "platform/toolkit/checkbox.h"
#include "platform/toolkit/combobox.h"
#include "platform/toolkit/commandbutton.h"
#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/filelistbox.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/frame.h"
#include "platform/toolkit/image.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/optionbutton.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/scrollbar.h"
#include "platform/toolkit/textbox.h"
#include "settings/hotkeypage.h"
#include "settings/videopage.h"
#include "settings/viewpage.h"

class OptionsHost;

// The options dialog. Every setting of the program is the current value of one of its
// controls; option.ini is read into them and written from them. Geometry in twips.
class FrmOPT : public tk::Form {
  public:
    static constexpr int kHotkeys = 13;

    explicit FrmOPT(Program& program);
    ~FrmOPT() override;

    Program& program;

    // The rest of the program as the dialog uses it; set by the controller window.
    OptionsHost* host = nullptr;

    // ---- Page buttons (drawn as toggle buttons, one selected), OK and Cancel ----
    tk::OptionButton Option1, Option2, Option3, Option4, Option5, Option6;
    tk::CommandButton Command1;  // "ОК"
    tk::CommandButton Command2;  // "Отмена"

    // ---- Pages ("Общие", "Вид", "Видео", "Звук", "Управление", "Типы файлов") ----
    tk::Frame Frame1, Frame2, Frame3, Frame4, Frame5, Frame6;

    // "Общие"
    tk::Label Label2, Label3, Label6;
    tk::TextBox Text14;    // seconds without pointer movement before the cursor hides
    tk::ComboBox Combo1;   // seconds before the control panel hides, or "Никогда"
    tk::CheckBox OptTray;  // minimise to the tray
    tk::TextBox Text15;    // screenshot folder, with a trailing "/"

    // "Вид"
    tk::Label Label5, Label4;
    tk::CommandButton Command5;  // its BackColor is the message colour, 0x00BBGGRR
    tk::Frame Frame7;            // "Прозрачность (XP)", holding HScrollTR
    tk::CheckBox Trns;           // transparency on; lies on Frame7's caption
    tk::HScrollBar HScrollTR;    // opacity, 250 (left) to 10 (right)
    tk::FileListBox File1;       // the skins of the skins folder
    tk::TextBox SkinPatch;       // the skins folder
    tk::CommandButton Command3;  // "Обзор"

    // "Видео": rigid proportions, the aspect and the zoom preview, read by the video pane.
    tk::CheckBox Check1;                   // "Жеские пропорции": ticked
    tk::OptionButton prop1, prop2, prop3;  // "4:3" (selected), "16:9", "47:20"
    tk::Frame FQ;                          // "Качество"
    tk::OptionButton O1, O2, O3;  // "Высокое" (selected), "Среднее", "Низкое"
    tk::Frame F;                  // around the preview
    tk::ControlArray<tk::PictureBox> Picture3;  // the screen outline's four lines
    tk::PictureBox Picture2;                    // its size over 1935 x 1455 twips is the zoom
    tk::VScrollBar VScroll1;                    // vertical zoom, -50..50
    tk::HScrollBar HScroll1;                    // horizontal zoom, -50..50, only without Check1
    tk::Label Label1;                           // the vertical zoom's value

    // "Управление": hotkey rows 1..13 in the panel Picture1 (entry 0 unused). Text(n) is the
    // action's name, hk(n) the key label, AK(n) the key code as decimal text. Changing AK(n)
    // relabels hk(n); a key pressed in hk(n) is captured into AK(n).
    tk::PictureBox Picture1;
    std::array<std::unique_ptr<tk::TextBox>, kHotkeys + 1> Text, hk, AK;

    // "Типы файлов": rows 0..6 in the panel Picture4; rows 0..2 are used.
    tk::PictureBox Picture4;
    tk::ControlArray<tk::CheckBox> Check2;
    tk::ControlArray<tk::Image> Icn;
    tk::CommandButton Command4;  // "Применить"

    // ---- Public values ----
    QString namesk;  // the current skin file
    QString hkn;     // result of keyname

    // ---- Operations ----
    // Sets hkn to the label of a key code text.
    void keyname(const QString& code);
    // Gives the on-screen message Command5's colour as its back and text colour.
    void SetSTColor();

    void AK_Change(int n);
    void hk_KeyDown(int n, int& keyCode, int shift);

    // ---- Handlers of the dialog's own controls ----
    void Option_Click();    // shows the page of the selected button
    void Command1_Click();  // OK: keep the settings
    void Command2_Click();  // Cancel: read the settings file back
    // "Применить" of the file types page: registers the ticked file types.
    void Command4_Click();
    // The picture of file type `row` (0..2) is read from `file` when the dialog first shows,
    // at once when it has; a file that is missing or holds no picture leaves the row's as it is.
    void setIconFile(int row, const QString& file);

    // The pages' operations (settings/viewpage.cpp, settings/videopage.cpp).
    ViewPage view;
    VideoPage video;
    HotkeyPage hotkeys;

  protected:
    void visibilityChanged() override;

  private:
    void designGeneral();
    void designView();
    void designVideo();
    void designHotkeys();
    void designFileTypes();
    void designFileTypesButton();
    void designPages();
    void designViewExtras();
    void designVideoExtras();
    void connectHandlers();
    void firstShown();
    void loadIcons();

    bool shown_ = false;
    std::array<QString, 3> iconFiles_;
};
