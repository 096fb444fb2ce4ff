#pragma once

#include <thread>

// Fontconfig reads its configuration files and its font caches on a thread of its own while
// Qt starts (the platform plugin, the display connection), so the first text measured finds
// them read. Join it before the first text is measured; fontconfig takes the first of two
// configurations loaded at once, so a text measured earlier would still be right.
class FontWarmUp {
  public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;
    void join();

  private:
    std::thread thread_;
};
