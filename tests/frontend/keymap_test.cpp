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
