#pragma once

#include <Qt>
#include <cstdint>

class QKeyEvent;

namespace frontend {

// The Windows virtual-key code of a Qt key event: by the key's meaning for Latin letters,
// digits, function, navigation and keypad keys, and by its place on the keyboard for letter
// and punctuation keys typed in another layout (so Ctrl+"Ы" is still VK 'S'). 0 if unknown.
int virtualKey(const QKeyEvent& e);
// Modifier bits as the toolkit's events give them: 1 Shift, 2 Ctrl, 4 Alt.
int shiftState(Qt::KeyboardModifiers m);
// The Windows wParam of a wheel message: delta in the high word, MK_* state in the low word.
uint32_t wheelParam(int delta, Qt::MouseButtons buttons, Qt::KeyboardModifiers m);

}  // namespace frontend
