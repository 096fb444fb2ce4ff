// The designed page buttons, OK and Cancel, the captions, and the controls of the "Вид" and
// "Видео" pages that the settings file does not store.
#include "settings/frmopt.h"

#include <QImage>

namespace {

constexpr uint32_t kBlue = 0x00FF0000;

// A caption that takes the size of its text once the dialog first shows (firstShown).
void caption(tk::Label& l, float x, float y, const char* text) {
    l.Move(x, y);
    l.setCaption(QString::fromUtf8(text));
}

}  // namespace

void FrmOPT::designPages() {
    const char* const pages[6] = {"Общие", "Вид", "Видео", "Звук", "Управление", "Типы файлов"};
    tk::OptionButton* buttons[6] = {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6};
    tk::Frame* frames[6] = {&Frame1, &Frame2, &Frame3, &Frame4, &Frame5, &Frame6};
    for (int k = 0; k < 6; ++k) {
        buttons[k]->Move(120, 240.0f + 480.0f * static_cast<float>(k), 1215, 375);
        buttons[k]->setStyle(1);
        buttons[k]->setCaption(QString::fromUtf8(pages[k]));
        frames[k]->Move(1440, 120, 5175, 3855);
        frames[k]->setCaption(QString::fromUtf8(pages[k]));
        frames[k]->setVisible(k == 0);
    }
    Option1.setValue(true);
    Command1.Move(5280, 4080, 1335, 375);
    Command1.setCaption(QStringLiteral("ОК"));
    Command2.Move(3960, 4080, 1215, 375);
    Command2.setCaption(QStringLiteral("Отмена"));
    caption(Label2, 240, 360, "Скрывать курсор через, (сек)");
    caption(Label3, 240, 720, "Скрывать панель управления через, (сек)");
    caption(Label6, 240, 1440, "Директория для скриншетоов:");
    caption(Label5, 120, 360, "Цвет сообщений:");
    caption(Label4, 2520, 120, "Скины:");
}

// The captions are measured in the dialog's font, and the file types' icons read, when it
// first shows: at start, the hidden dialog's captions held that font's engine and its Cyrillic
// shaping, and its icons their 32-bit pixels, for the whole run (about 0.15 MiB) before anyone
// opened the dialog.
void FrmOPT::firstShown() {
    if (shown_) return;
    shown_ = true;
    for (tk::Label* l : {&Label2, &Label3, &Label6, &Label5, &Label4}) l->setAutoSize(true);
    loadIcons();
}

void FrmOPT::visibilityChanged() {
    tk::Form::visibilityChanged();
    if (Visible()) firstShown();
}

void FrmOPT::setIconFile(int row, const QString& file) {
    iconFiles_.at(static_cast<size_t>(row)) = file;
    if (shown_) loadIcons();
}

void FrmOPT::loadIcons() {
    for (size_t i = 0; i < iconFiles_.size(); ++i) {
        if (iconFiles_[i].isEmpty()) continue;
        const QImage icon(iconFiles_[i]);
        if (!icon.isNull()) Icn(static_cast<int>(i)).setPicture(icon);
        iconFiles_[i].clear();
    }
}

void FrmOPT::designViewExtras() {
    Frame7.Move(120, 840, 2295, 495);
    Frame7.setCaption(QStringLiteral("     Прозрачность (XP)"));
    Trns.Move(240, 840, 255, 195);
    Trns.ZOrder(0);
    HScrollTR.Move(120, 240, 2055, 195);
    HScrollTR.setMin(250);
    HScrollTR.setMax(10);
    HScrollTR.setValue(200);
    HScrollTR.setEnabled(false);
    File1.Move(2520, 360, 2535, 3015);
    File1.setPattern(QStringLiteral("*.s2p"));
    Command3.Move(4200, 3480, 855, 255);
    Command3.setCaption(QStringLiteral("Обзор"));
}

void FrmOPT::designVideoExtras() {
    FQ.Move(120, 2280, 1215, 1215);
    FQ.setCaption(QStringLiteral("Качество"));
    const char* const quality[3] = {"Высокое", "Среднее", "Низкое"};
    tk::OptionButton* q[3] = {&O1, &O2, &O3};
    for (int k = 0; k < 3; ++k) {
        q[k]->Move(120, 240.0f + 300.0f * static_cast<float>(k), 1035, 255);
        q[k]->setCaption(QString::fromUtf8(quality[k]));
    }
    O1.setValue(true);
    F.Move(1440, 480, 3615, 3255);
    F.setCaption(QString());
    F.ZOrder(1);
    // Left, right, top and bottom of the screen's outline.
    const float lines[4][4] = {{2160, 1440, 15, 1455},
                               {4080, 1440, 15, 1455},
                               {2160, 1440, 1935, 15},
                               {2160, 2880, 1935, 15}};
    for (int i = 0; i < 4; ++i) {
        tk::PictureBox& line = i == 0 ? Picture3(0) : Picture3.Load(i);
        line.setBorderStyle(0);
        line.setBackColor(kBlue);
        line.Move(lines[i][0], lines[i][1], lines[i][2], lines[i][3]);
        line.setVisible(true);
    }
    Picture2.setBorderStyle(0);
    for (int i = 0; i < 4; ++i) Picture3(i).ZOrder(0);
    VScroll1.Move(4800, 720, 135, 2775);
    HScroll1.Move(1560, 3480, 3135, 135);
    for (tk::ScrollBar* bar :
         {static_cast<tk::ScrollBar*>(&VScroll1), static_cast<tk::ScrollBar*>(&HScroll1)}) {
        bar->setMin(-50);
        bar->setMax(50);
        bar->setValue(0);
    }
    HScroll1.setVisible(false);
    Label1.Move(2760, 3120, 855, 255);
    Label1.setAlignment(tk::AlignCenter);
    Label1.setCaption(QStringLiteral("  :  "));
}
