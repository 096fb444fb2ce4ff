#include "platform/linux/stacktrim.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// The main thread's stack mapping, [low, high); false when it is not found.
bool mainStack(uintptr_t& low, uintptr_t& high) {
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps)) {
        unsigned long lo = 0, hi = 0;
        if (std::strstr(line, "[stack]") && std::sscanf(line, "%lx-%lx", &lo, &hi) == 2) {
            low = lo;
            high = hi;
            found = true;
        }
    }
    std::fclose(maps);
    return found;
}

}  // namespace

size_t releaseUnusedStack(size_t keep) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    volatile char here = 0;
    const auto sp = reinterpret_cast<uintptr_t>(&here);
    uintptr_t low = 0, high = 0;
    if (!mainStack(low, high) || sp < low || sp >= high || sp - low <= keep) return 0;
    const uintptr_t end = (sp - keep) & ~(page - 1);
    if (end <= low) return 0;
    if (madvise(reinterpret_cast<void*>(low), end - low, MADV_DONTNEED) != 0) return 0;
    return end - low;
}

}  // namespace platform
