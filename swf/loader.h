#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "swf/diagnostics.h"
#include "swf/movie.h"
#include "swf/movieparser.h"

namespace swf {

// Reads one movie on a thread of its own: the file in chunks, each chunk decompressed and
// parsed before the next is read, so the movie's frames appear one by one. The UI thread
// only looks at the Movie. Destroying the loader cancels it and waits for the thread, which
// stops within one chunk or one tag.
class Loader {
  public:
    // Loads the file at `path`.
    Loader(std::string path, std::shared_ptr<Movie> movie, std::shared_ptr<Diagnostics> diag,
           LoadLimits limits = {});
    // Loads bytes already in memory (tests, fuzzing), on the thread all the same.
    Loader(std::vector<uint8_t> bytes, std::shared_ptr<Movie> movie,
           std::shared_ptr<Diagnostics> diag, LoadLimits limits = {});
    ~Loader();
    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    void cancel() { cancel_ = true; }
    bool finished() const { return finished_; }
    void wait();

    static constexpr size_t kChunk = 64 * 1024;

  private:
    void run(const std::string& path, std::vector<uint8_t> bytes, bool fromFile);

    std::shared_ptr<Movie> movie_;
    std::shared_ptr<Diagnostics> diag_;
    LoadLimits limits_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

}  // namespace swf
