#include "platform/linux/stacktrim.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// The main thread's stack mapping, [low, high); false when it is not found.
bool mainStack(char*& low, char*& high) {
    FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps) return false;
    char line[512];
    bool found = false;
    while (!found && std::fgets(line, sizeof line, maps)) {
        void* lo = nullptr;
        void* hi = nullptr;
        if (std::strstr(line, "[stack]") && std::sscanf(line, "%p-%p", &lo, &hi) == 2) {
            low = static_cast<char*>(lo);
            high = static_cast<char*>(hi);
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
    char* low = nullptr;
    char* high = nullptr;
    if (!mainStack(low, high)) return 0;
    const auto lowAt = reinterpret_cast<uintptr_t>(low);
    if (sp < lowAt || sp >= reinterpret_cast<uintptr_t>(high) || sp - lowAt <= keep) return 0;
    const uintptr_t end = (sp - keep) & ~(page - 1);
    if (end <= lowAt) return 0;
    if (madvise(low, end - lowAt, MADV_DONTNEED) != 0) return 0;
    return end - lowAt;
}

}  // namespace platform
