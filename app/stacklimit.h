#pragma once

#include <cstddef>

// Lets the main thread's stack grow to `bytes` (within the hard limit). Qt paints the sibling
// widgets of a window one stack frame per visible sibling, so a skin of tens of thousands of
// captions overflows the usual 8 MB. The kernel leaves at least 128 MB below the main stack,
// so a limit up to that can be raised after start.
void raiseStackLimit(size_t bytes);
