#pragma once

namespace platform {

// What the program holds idle that it does not need. Qt's thread pool (which fills of many
// spans and the engine's tiles run on) keeps its threads for half a minute after their last
// task: they end after a second instead, and come back with the next frame. Once start-up is
// over, the pool gets back its full size (platform/linux/startuppool.h) and the heap's free
// pages (decoding buffers, the arenas of ended threads) and the UI thread's stack pages below
// the idle event loop's frames (platform/linux/stacktrim.h) go back to the system. Called once,
// on the UI thread, once the event loop runs.
void releaseIdleMemory();

}  // namespace platform
