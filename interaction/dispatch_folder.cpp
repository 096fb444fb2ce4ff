// "Загрузить_директорию": the folder browser in folder-add mode; the playlist changes when
// its OK is pressed.
#include "playlist/folderbrowser.h"
#include "skin/frmobh.h"

void FrmOBH::loaddir() {
    if (program.browser) program.browser->openFolderAdd();
}
