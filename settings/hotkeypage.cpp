/*
 * Lays out rows of three locked text boxes and turns a key press into a row's stored code.
 * design() has to run first, since it creates the boxes that capture() writes to. Rows count from
 * 1 in the box arrays, while the table of defaults counts from 0.
 */
#include "settings/hotkeypage.h"

#include "settings/keylabel.h"

namespace {

constexpr uint32_t kLightGrey = 0x00E0E0E0;
constexpr int kTabKey = 9;

struct Row {
    const char* caption;
    const char* code;
};
const Row kDesigned[HotkeyPage::kRows] = {
    {"Выход", "27"},
    {"Полный экран", "13"},
    {"Перемотка вперед", "39"},
    {"Перемотка назад", "37"},
    {"Звук +", "38"},
    {"Звук -", "40"},
    {"Время", "84"},
    {"Пауза", "32"},
    {"Настройки", "79"},
    {"Плей лист", "80"},
    {"Видео", "86"},
    {"Скриншет", "83"},
    {"Панель управления", "96"},
};

}  // namespace

void HotkeyPage::design() {
    Picture1.Move(240, 360, 4680, kRows * 240 + 60);
    Picture1.setBorderStyle(0);
    QFont bold;
    bold.setBold(true);
    for (int n = 1; n <= kRows; ++n) {
        const float y = 240.0f * static_cast<float>(n - 1);
        const QString num = QString::number(n);
        Text[n] = std::make_unique<tk::TextBox>(&Picture1, QStringLiteral("Text") + num);
        hk_[n] = std::make_unique<tk::TextBox>(&Picture1, QStringLiteral("hk") + num);
        AK[n] = std::make_unique<tk::TextBox>(&Picture1, QStringLiteral("AK") + num);
        // Rows are 240 twips apart but 255 high, so neighbours overlap by 15.
        Text[n]->Move(0, y, 2655, 255);
        hk_[n]->Move(2640, y, 1000, 255);
        AK[n]->Move(3600, y, 1030, 255);
        Text[n]->setBackColor(kLightGrey);
        AK[n]->setBackColor(kLightGrey);
        for (tk::TextBox* box : {Text[n].get(), hk_[n].get(), AK[n].get()}) {
            box->setFont(bold);
            box->setLocked(true);
        }
        hk_[n]->setAlignment(tk::AlignCenter);
        AK[n]->setAlignment(tk::AlignCenter);
        Text[n]->setText(QString::fromUtf8(kDesigned[n - 1].caption));
        AK[n]->setText(QString::fromUtf8(kDesigned[n - 1].code));
        // The label is worked out from the code box, so the code must be set first: row 1 holds
        // "27" and shows "ESC".
        hk_[n]->setText(keyLabel(AK[n]->Text()));
    }
}

void HotkeyPage::capture(int n, int& keyCode) {
    // Returning here leaves keyCode as it was; any other key is zeroed below once its code is
    // stored.
    if (keyCode == kTabKey || keyCode <= 0) return;
    AK[n]->setText(QString::number(keyCode));
    keyCode = 0;
}
