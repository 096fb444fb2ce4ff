#pragma once

#include <QString>

// The label shown for a key code held as decimal text (a Windows virtual-key code). The fixed
// table is compared as exact text first ("032" or " 32" match nothing there); any other code is
// converted to a whole number (settings/keycode.h) and shown as the Windows-1251 character of that
// code. A text that is not a number from 0 to 255 has no character: its label is the text itself,
// so an edited settings file shows what it holds instead of an invented key.
QString keyLabel(const QString& code);
