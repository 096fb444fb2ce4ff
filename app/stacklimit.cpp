#include "app/stacklimit.h"

#include <sys/resource.h>

#include <algorithm>

void raiseStackLimit(size_t bytes) {
    rlimit lim{};
    if (getrlimit(RLIMIT_STACK, &lim) != 0) return;
    if (lim.rlim_cur == RLIM_INFINITY || lim.rlim_cur >= bytes) return;
    lim.rlim_cur = lim.rlim_max == RLIM_INFINITY ? bytes : std::min<rlim_t>(bytes, lim.rlim_max);
    setrlimit(RLIMIT_STACK, &lim);
}
