#include "frontend/keymap.h"

#include <QKeyEvent>

namespace frontend {

namespace {

// X11 (evdev) key codes of the letter, digit and punctuation keys, for layouts whose
// letters are not Latin.
int vkFromScanCode(quint32 sc) {
    static const char rowQ[] = "QWERTYUIOP";  // 24..33
    static const char rowA[] = "ASDFGHJKL";   // 38..46
    static const char rowZ[] = "ZXCVBNM";     // 52..58
    if (sc >= 24 && sc <= 33) return rowQ[sc - 24];
    if (sc >= 38 && sc <= 46) return rowA[sc - 38];
    if (sc >= 52 && sc <= 58) return rowZ[sc - 52];
    if (sc >= 10 && sc <= 18) return '1' + static_cast<int>(sc - 10);
    switch (sc) {
        case 19:
            return '0';
        case 20:
            return 0xBD;  // -
        case 21:
            return 0xBB;  // =
        case 34:
            return 0xDB;  // [
        case 35:
            return 0xDD;  // ]
        case 47:
            return 0xBA;  // ;
        case 48:
            return 0xDE;  // '
        case 49:
            return 0xC0;  // `
        case 51:
            return 0xDC;  // backslash
        case 59:
            return 0xBC;  // ,
        case 60:
            return 0xBE;  // .
        case 61:
            return 0xBF;  // /
        default:
            return 0;
    }
}

int vkKeypad(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x60 + (key - Qt::Key_0);
    switch (key) {
        case Qt::Key_Asterisk:
            return 0x6A;
        case Qt::Key_Plus:
            return 0x6B;
        case Qt::Key_Minus:
            return 0x6D;
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return 0x6E;
        case Qt::Key_Slash:
            return 0x6F;
        case Qt::Key_Enter:
            return 0x0D;
        default:
            return -1;  // navigation keys of the keypad map as usual
    }
}

int vkSpecial(int key) {
    switch (key) {
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0x09;
        case Qt::Key_Clear:
            return 0x0C;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Shift:
            return 0x10;
        case Qt::Key_Control:
            return 0x11;
        case Qt::Key_Alt:
            return 0x12;
        case Qt::Key_Pause:
            return 0x13;
        case Qt::Key_CapsLock:
            return 0x14;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Print:
            return 0x2C;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        case Qt::Key_AltGr:
            return 0x12;
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
            return 0x5B;
        case Qt::Key_Super_R:
            return 0x5C;
        case Qt::Key_Menu:
            return 0x5D;
        case Qt::Key_NumLock:
            return 0x90;
        case Qt::Key_ScrollLock:
            return 0x91;
        case Qt::Key_VolumeMute:
            return 0xAD;
        case Qt::Key_VolumeDown:
            return 0xAE;
        case Qt::Key_VolumeUp:
            return 0xAF;
        case Qt::Key_MediaNext:
            return 0xB0;
        case Qt::Key_MediaPrevious:
            return 0xB1;
        case Qt::Key_MediaStop:
            return 0xB2;
        case Qt::Key_MediaPlay:
        case Qt::Key_MediaTogglePlayPause:
            return 0xB3;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return 0xBA;
        case Qt::Key_Equal:
        case Qt::Key_Plus:
            return 0xBB;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return 0xBC;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            return 0xBD;
        case Qt::Key_Period:
        case Qt::Key_Greater:
            return 0xBE;
        case Qt::Key_Slash:
        case Qt::Key_Question:
            return 0xBF;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return 0xC0;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return 0xDB;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return 0xDC;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return 0xDD;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return 0xDE;
        default:
            return 0;
    }
}

// Shifted digits (US layout) come as their symbols; the key is still the digit's.
int vkShiftedDigit(int key) {
    switch (key) {
        case Qt::Key_Exclam:
            return '1';
        case Qt::Key_At:
            return '2';
        case Qt::Key_NumberSign:
            return '3';
        case Qt::Key_Dollar:
            return '4';
        case Qt::Key_Percent:
            return '5';
        case Qt::Key_AsciiCircum:
            return '6';
        case Qt::Key_Ampersand:
            return '7';
        case Qt::Key_ParenLeft:
            return '9';
        case Qt::Key_ParenRight:
            return '0';
        default:
            return 0;
    }
}

}  // namespace

int virtualKey(const QKeyEvent& e) {
    const int key = e.key();
    if (e.modifiers() & Qt::KeypadModifier) {
        const int k = vkKeypad(key);
        if (k >= 0) return k;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    if (const int k = vkSpecial(key)) return k;
    if (const int k = vkShiftedDigit(key)) return k;
    if (key == Qt::Key_Asterisk) return '8';
    return vkFromScanCode(e.nativeScanCode());
}

int shiftState(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

uint32_t wheelParam(int delta, Qt::MouseButtons buttons, Qt::KeyboardModifiers m) {
    uint32_t low = 0;
    if (buttons & Qt::LeftButton) low |= 0x0001;    // MK_LBUTTON
    if (buttons & Qt::RightButton) low |= 0x0002;   // MK_RBUTTON
    if (m & Qt::ShiftModifier) low |= 0x0004;       // MK_SHIFT
    if (m & Qt::ControlModifier) low |= 0x0008;     // MK_CONTROL
    if (buttons & Qt::MiddleButton) low |= 0x0010;  // MK_MBUTTON
    const auto high = static_cast<uint16_t>(static_cast<int16_t>(delta));
    return (static_cast<uint32_t>(high) << 16) | low;
}

}  // namespace frontend
