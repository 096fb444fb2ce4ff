#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/linux/stacktrim.h"

namespace {

constexpr size_t kDeep = 512 * 1024;

// Runs half a megabyte deeper than the caller, writing every byte, and sums what it wrote.
__attribute__((noinline)) unsigned deepSum(unsigned seed) {
    volatile unsigned char frame[kDeep];
    for (size_t i = 0; i < kDeep; ++i) frame[i] = static_cast<unsigned char>(seed + i);
    unsigned sum = 0;
    for (size_t i = 0; i < kDeep; i += 4096) sum += frame[i];
    return sum;
}

uintptr_t stackLow() {
    FILE* maps = std::fopen("/proc/self/maps", "re");
    char line[512];
    unsigned long lo = 0, hi = 0;
    while (maps && std::fgets(line, sizeof line, maps))
        if (std::strstr(line, "[stack]")) std::sscanf(line, "%lx-%lx", &lo, &hi);
    if (maps) std::fclose(maps);
    return lo;
}

// Resident pages of [from, to).
size_t resident(uintptr_t from, uintptr_t to) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    from &= ~(page - 1);
    std::vector<unsigned char> in((to - from + page - 1) / page);
    if (in.empty() || mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0) return 0;
    size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

TEST(StackTrim, TheMainThreadsPagesBelowTheFramesInUseGoBackAndComeBackZeroed) {
    const unsigned expected = deepSum(7);
    volatile char here = 0;
    const auto sp = reinterpret_cast<uintptr_t>(&here);
    const uintptr_t low = stackLow();
    ASSERT_NE(low, 0u);
    ASSERT_LT(low, sp);
    // The frames of the trim itself lie within 64 KiB under this one.
    const uintptr_t below = sp - 64 * 1024;
    ASSERT_GT(resident(low, below), 64u) << "the deep frame's pages are resident before";

    EXPECT_GE(platform::releaseUnusedStack(), kDeep - 64 * 1024);
    EXPECT_EQ(resident(low, below), 0u);
    EXPECT_EQ(deepSum(7), expected) << "the stack grows over the given pages again";

    size_t onThread = 1;
    std::thread([&onThread] { onThread = platform::releaseUnusedStack(); }).join();
    EXPECT_EQ(onThread, 0u) << "a thread's own stack is not the one named in the map";
}

}  // namespace
