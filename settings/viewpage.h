#pragma once

#include <QString>

#include "platform/toolkit/checkbox.h"
#include "platform/toolkit/commandbutton.h"
#include "platform/toolkit/filelistbox.h"
#include "platform/toolkit/scrollbar.h"
#include "platform/toolkit/textbox.h"

class OptionsHost;
namespace platform {
class FileDialogs;
}

// The "Вид" page of the options dialog: the message colour (Command5's back colour), the
// skins folder SkinPatch with its list File1 of *.s2p files (a double click loads one at
// once), "Обзор", and the skin window's transparency (Trns and HScrollTR, 250 at the left
// end to 10 at the right, on a scale where 255 is opaque).
class ViewPage {
  public:
    struct Controls {
        tk::CommandButton& Command5;
        tk::TextBox& SkinPatch;
        tk::FileListBox& File1;
        tk::CheckBox& Trns;
        tk::HScrollBar& HScrollTR;
        QString& namesk;
    };

    ViewPage(Controls c, OptionsHost*& host, platform::FileDialogs& dialogs)
        : c_(c), host_(host), dialogs_(dialogs) {}

    void Command5_Click();
    // Points File1 at the folder SkinPatch names; a text that names no folder changes nothing.
    void SkinPatch_Change();
    // Loads the chosen skin at once; returns whether it did.
    bool File1_DblClick();
    void Command3_Click();
    void Trns_Click();
    void HScrollTR_Scroll();

  private:
    Controls c_;
    OptionsHost*& host_;
    platform::FileDialogs& dialogs_;
};
