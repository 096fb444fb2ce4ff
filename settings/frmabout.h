#pragma once

#include "platform/toolkit/form.h"
#include "platform/services/program.h"

// The about box: created hidden at start-up, shown and hidden by the command word "Справка".
class FrmAbout : public tk::Form {
  public:
    explicit FrmAbout(Program& program);

    Program& program;
};
