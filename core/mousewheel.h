#pragma once

#include <cstdint>

class FrmGL;

// The mouse wheel as a volume control. While hooked, every wheel event that reaches a window
// of the program comes to WheelProc with the Windows wParam: the delta in the high 16 bits,
// the key and button state in the low 16 bits.
namespace MouseWheel {

constexpr uint32_t WM_MOUSEWHEEL = 522;

void HookWheel(FrmGL& gl);
void UnhookWheel(FrmGL& gl);
// One step of 0.04 for a plain notch (delta ±120, ±240 or ±360, nothing held), within 0..1.
// Returns 0.
int32_t WheelProc(FrmGL& gl, uint32_t msg, uint32_t wParam, int32_t lParam);

}  // namespace MouseWheel
