#include "swf/loader.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace swf {

Loader::Loader(std::string path, std::shared_ptr<Movie> movie, std::shared_ptr<Diagnostics> diag,
               LoadLimits limits)
    : movie_(std::move(movie)), diag_(std::move(diag)), limits_(limits) {
    thread_ = std::thread(&Loader::run, this, std::move(path), std::vector<uint8_t>{}, true);
}

Loader::Loader(std::vector<uint8_t> bytes, std::shared_ptr<Movie> movie,
               std::shared_ptr<Diagnostics> diag, LoadLimits limits)
    : movie_(std::move(movie)), diag_(std::move(diag)), limits_(limits) {
    thread_ = std::thread(&Loader::run, this, std::string{}, std::move(bytes), false);
}

Loader::~Loader() {
    cancel();
    wait();
}

void Loader::wait() {
    if (thread_.joinable()) thread_.join();
}

void Loader::run(const std::string& path, std::vector<uint8_t> bytes, bool fromFile) {
    MovieParser parser(movie_, diag_, limits_);
    if (fromFile) {
        // Only plain files: a pipe or a device could block the read for ever, and the thread
        // could then never be stopped.
        struct stat st;
        FILE* f = nullptr;
        std::string problem;
        // A failed stat and a failed open are reported alike.
        // NOLINTBEGIN(bugprone-branch-clone)
        if (::stat(path.c_str(), &st) != 0)
            problem = std::string("cannot open: ") + std::strerror(errno);
        else if (!S_ISREG(st.st_mode))
            problem = "cannot open: not a regular file";
        else if (!(f = std::fopen(path.c_str(), "rb")))
            problem = std::string("cannot open: ") + std::strerror(errno);
        // NOLINTEND(bugprone-branch-clone)
        if (!f) {
            diag_->report("open", problem);
            movie_->root()->markComplete();
            movie_->setState(Movie::State::Failed);
            finished_ = true;
            return;
        }
        uint64_t total = 0;
        if (std::fseek(f, 0, SEEK_END) == 0) {
            long end = std::ftell(f);
            total = end > 0 ? static_cast<uint64_t>(end) : 0;
        }
        std::fseek(f, 0, SEEK_SET);
        std::vector<uint8_t> chunk(kChunk);
        uint64_t consumed = 0;
        while (!cancel_) {
            size_t n = std::fread(chunk.data(), 1, chunk.size(), f);
            if (n == 0) break;
            bool more = parser.feed({chunk.data(), n});
            consumed += n;
            movie_->setProgress(consumed, std::max(total, consumed));
            if (!more) break;
        }
        std::fclose(f);
    } else {
        for (size_t pos = 0; pos < bytes.size() && !cancel_; pos += kChunk) {
            size_t n = std::min(kChunk, bytes.size() - pos);
            bool more = parser.feed({bytes.data() + pos, n});
            movie_->setProgress(pos + n, bytes.size());
            if (!more) break;
        }
    }
    if (!cancel_)
        parser.finish();
    else {
        movie_->root()->markComplete();
        movie_->setState(Movie::State::Failed);
    }
    finished_ = true;
}

}  // namespace swf
