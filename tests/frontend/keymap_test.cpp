#include <gtest/gtest.h>

#include <QKeyEvent>

#include "frontend/keymap.h"
#include "frontend/qtdialogs.h"

namespace {

TEST(KeyMap, QtKeysGiveWindowsVirtualKeyCodes) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        quint32 scanCode;
        int vk;
    };
    const Case cases[] = {
        {Qt::Key_S, {}, 39, 'S'},
        {Qt::Key_5, {}, 14, '5'},
        {Qt::Key_Percent, Qt::ShiftModifier, 14, '5'},
        {Qt::Key_F5, {}, 71, 0x74},
        {Qt::Key_Return, {}, 36, 0x0D},
        {Qt::Key_Space, {}, 65, 0x20},
        {Qt::Key_Left, {}, 113, 0x25},
        {Qt::Key_PageDown, {}, 117, 0x22},
        {Qt::Key_Plus, Qt::KeypadModifier, 86, 0x6B},
        {Qt::Key_7, Qt::KeypadModifier, 79, 0x67},
        {Qt::Key_Minus, {}, 20, 0xBD},
        {0x42b, {}, 39, 'S'},   // Cyrillic "Ы" on the S key
        {0x445, {}, 34, 0xDB},  // Cyrillic "х" on the [ key
        // The whole key-label table: keypad digits and operators, function keys, modifiers
        // alone, Pause, the Windows key, "=", "-", "\\", Backspace and the navigation keys.
        // X11 and Wayland both report XKB key codes (evdev + 8) as the native scan code.
        {Qt::Key_Escape, {}, 9, 27},
        {Qt::Key_Enter, Qt::KeypadModifier, 104, 13},
        {Qt::Key_Up, {}, 111, 38},
        {Qt::Key_Down, {}, 116, 40},
        {Qt::Key_Right, {}, 114, 39},
        {Qt::Key_0, Qt::KeypadModifier, 90, 96},
        {Qt::Key_9, Qt::KeypadModifier, 81, 105},
        {Qt::Key_Shift, {}, 50, 16},
        {Qt::Key_Shift, Qt::ShiftModifier, 62, 16},
        {Qt::Key_Control, Qt::ControlModifier, 37, 17},
        {Qt::Key_Alt, Qt::AltModifier, 64, 18},
        {Qt::Key_AltGr, {}, 108, 18},
        {Qt::Key_Backspace, {}, 22, 8},
        {Qt::Key_PageUp, {}, 112, 33},
        {Qt::Key_End, {}, 115, 35},
        {Qt::Key_Home, {}, 110, 36},
        {Qt::Key_Delete, {}, 119, 46},
        {Qt::Key_Super_L, {}, 133, 91},
        {Qt::Key_Meta, Qt::MetaModifier, 133, 91},
        {Qt::Key_Equal, {}, 21, 187},
        {Qt::Key_Plus, Qt::ShiftModifier, 21, 187},
        {Qt::Key_Backslash, {}, 51, 220},
        {Qt::Key_F1, {}, 67, 112},
        {Qt::Key_F12, {}, 96, 123},
        {Qt::Key_Slash, Qt::KeypadModifier, 106, 111},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 63, 106},
        {Qt::Key_Minus, Qt::KeypadModifier, 82, 109},
        {Qt::Key_Period, Qt::KeypadModifier, 91, 110},
        {Qt::Key_Comma, Qt::KeypadModifier, 91, 110},  // a locale's decimal comma
        {Qt::Key_Pause, {}, 127, 19},
        {Qt::Key_T, Qt::ShiftModifier, 28, 'T'},
        {Qt::Key_K, {}, 45, 'K'},
        {Qt::Key_unknown, {}, 0, 0},
    };
    for (const Case& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.scanCode, 0, 0);
        EXPECT_EQ(frontend::virtualKey(e), c.vk) << "key " << std::hex << c.key;
    }
}

TEST(KeyMap, WheelParamCarriesDeltaAndKeyState) {
    EXPECT_EQ(frontend::wheelParam(120, {}, {}), 0x00780000u);
    EXPECT_EQ(frontend::wheelParam(-360, {}, {}), 0xFE980000u);
    EXPECT_EQ(frontend::wheelParam(60, {}, {}), 0x003C0000u);
    EXPECT_EQ(frontend::wheelParam(-120, Qt::LeftButton | Qt::MiddleButton, Qt::ShiftModifier),
              0xFF880015u);
}

TEST(Dialogs, WindowsFiltersBecomeQtFilters) {
    using frontend::QtDialogs;
    EXPECT_EQ(QtDialogs::qtFilters("*.SWF|*.swf|*.*|*.*"),
              (QStringList{"*.SWF (*.swf)", "*.* (*)"}));
    EXPECT_EQ(QtDialogs::qtFilters("Плейлист|*.pln;*.PLN|broken"),
              (QStringList{"Плейлист (*.pln *.PLN)"}));
    EXPECT_TRUE(QtDialogs::qtFilters("").isEmpty());
}

}  // namespace
