#pragma once
#include <cstdio>
#include <ctime>
// TMPMARK
inline void tmpMark(const char* x) {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    std::fprintf(stderr, "T %s %.1f\n", x, double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6);
}
