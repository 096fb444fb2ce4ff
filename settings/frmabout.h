#pragma once

#include "platform/services/program.h"
#include "platform/toolkit/commandbutton.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"

// The about box: created hidden at start-up, shown and hidden by the command word "Справка";
// its "Ok" hides it. Geometry in twips.
class FrmAbout : public tk::Form {
  public:
    explicit FrmAbout(Program& program);

    // Shows the box centred on `owner` when it is hidden, hides it when it is shown.
    void toggle(const tk::Form* owner);

    Program& program;
    tk::Label Label1, Label2, Label3;
    tk::CommandButton Command1;  // "Ok"
};
