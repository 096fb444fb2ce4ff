#pragma once

#include <cstddef>

namespace platform {

// Gives back to the system the pages of the calling thread's stack below the frames in use
// (all but `keep` bytes under the caller's frame). Start-up runs deeper than the idle event
// loop ever does again (the skin's load, the first layout and paint), and the pages it touched
// stay resident, holding nothing, until the stack grows over them again; those pages then come
// back zeroed. Only the main thread's stack is known by name in /proc/self/maps; on any other
// thread, or when the map cannot be read, nothing is done. Returns the bytes given back.
size_t releaseUnusedStack(size_t keep = 16 * 1024);

}  // namespace platform
