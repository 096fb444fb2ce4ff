#pragma once

#include <QString>

class FrmOPT;

// What the options dialog holds that should be a whole number and is not: the key codes
// AK1..AK13 (such a row never matches a key and shows its text as its label) and the idle
// delays Text14 and Combo1 ("Никогда" aside; such a delay never fires). One sentence naming
// them, or the empty text when all are whole numbers.
QString unusableNumbers(const FrmOPT& o);
