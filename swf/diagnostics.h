#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace swf {

// Problems found in one movie, reported once per kind: the first report of a kind goes to
// the sink as "<file name>: <text>", later ones of the same kind are dropped. Shared by the
// loader thread and the UI thread, so it is locked.
class Diagnostics {
  public:
    using Sink = std::function<void(const std::string& line)>;

    // `fileName` prefixes every line; the default sink writes to standard error.
    explicit Diagnostics(std::string fileName, Sink sink = {});

    // `kind` identifies the problem ("truncated", "missing-character"); `text` says it.
    void report(const std::string& kind, const std::string& text);
    bool reported(const std::string& kind) const;
    int count() const;
    // The first report's text (without the file name), empty before any.
    std::string first() const;

    static Sink stderrSink();

  private:
    std::string fileName_;
    Sink sink_;
    mutable std::mutex mutex_;
    std::set<std::string> kinds_;
    std::string first_;
};

}  // namespace swf
