#include "app/fontwarmup.h"

#include <fontconfig/fontconfig.h>

FontWarmUp::FontWarmUp() : thread_([] { FcInit(); }) {}

FontWarmUp::~FontWarmUp() {
    join();
}

void FontWarmUp::join() {
    if (thread_.joinable()) thread_.join();
}
