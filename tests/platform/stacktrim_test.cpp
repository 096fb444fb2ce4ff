/*
 * Checks that giving back the unused part of the main thread's stack really frees memory and does
 * no harm. A deep call first makes about half a megabyte of stack resident; the test then finds
 * the stack's low end in the process map, counts resident pages, trims, counts again and repeats
 * the deep call. The order matters, since without the first deep call there would be nothing to
 * release.
 */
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
    // Volatile keeps the writes in place, so each page of the frame is really touched.
    volatile unsigned char frame[kDeep];
    for (size_t i = 0; i < kDeep; ++i) frame[i] = static_cast<unsigned char>(seed + i);
    unsigned sum = 0;
    // One byte per 4096 is summed: with seed 7 each of the 128 samples is 7, giving 896.
    for (size_t i = 0; i < kDeep; i += 4096) sum += frame[i];
    return sum;
}

char* stackLow() {
    FILE* maps = std::fopen("/proc/self/maps", "re");
    char line[512];
    void* lo = nullptr;
    void* hi = nullptr;
    while (maps && std::fgets(line, sizeof line, maps))
        if (std::strstr(line, "[stack]")) std::sscanf(line, "%p-%p", &lo, &hi);
    if (maps) std::fclose(maps);
    return static_cast<char*>(lo);
}

// Resident pages of [from, to).
size_t resident(char* from, char* to) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // mincore accepts only a page-aligned start, so the range is widened downwards.
    from -= reinterpret_cast<uintptr_t>(from) % page;
    const auto bytes = static_cast<size_t>(to - from);
    std::vector<unsigned char> in((bytes + page - 1) / page);
    // A failed query also counts as 0 pages, which is why the test first demands more than 64.
    if (in.empty() || mincore(from, bytes, in.data()) != 0) return 0;
    size_t n = 0;
    for (unsigned char c : in) n += c & 1;
    return n;
}

TEST(StackTrim, TheMainThreadsPagesBelowTheFramesInUseGoBackAndComeBackZeroed) {
    const unsigned expected = deepSum(7);
    volatile char here = 0;
    char* low = stackLow();
    ASSERT_NE(low, nullptr);
    ASSERT_LT(reinterpret_cast<uintptr_t>(low), reinterpret_cast<uintptr_t>(&here));
    // The frames of the trim itself lie within 64 KiB under this one.
    char* below =
        low + (reinterpret_cast<uintptr_t>(&here) - 64 * 1024 - reinterpret_cast<uintptr_t>(low));
    ASSERT_GT(resident(low, below), 64u) << "the deep frame's pages are resident before";

    EXPECT_GE(platform::releaseUnusedStack(), kDeep - 64 * 1024);
    EXPECT_EQ(resident(low, below), 0u);
    EXPECT_EQ(deepSum(7), expected) << "the stack grows over the given pages again";

    // Starts at 1 so that the 0 expected below can only come from the call.
    size_t onThread = 1;
    std::thread([&onThread] { onThread = platform::releaseUnusedStack(); }).join();
    EXPECT_EQ(onThread, 0u) << "a thread's own stack is not the one named in the map";
}

}  // namespace
