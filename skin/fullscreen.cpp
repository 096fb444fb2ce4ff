#include "skin/frmobh.h"

// Full screen is the maximised window state; each call switches to the other state.
void FrmOBH::full() {
    setWindowState(WindowState() == tk::StateNormal ? tk::StateMaximized : tk::StateNormal);
}
