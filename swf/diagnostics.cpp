/*
 * Remembers which kinds of problem have been seen and passes the first of each to a sink, with one
 * mutex guarding the set and the first text.
 */
#include "swf/diagnostics.h"

#include <cstdio>

namespace swf {

Diagnostics::Diagnostics(std::string fileName, Sink sink)
    : fileName_(std::move(fileName)), sink_(sink ? std::move(sink) : stderrSink()) {}

void Diagnostics::report(const std::string& kind, const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        // The insert is both test and record, so two threads reporting one kind cannot both pass.
        if (!kinds_.insert(kind).second) return;
        if (first_.empty()) first_ = text;
    }
    // Called after the lock is released, so a sink may itself call back into this object without
    // deadlock.
    sink_(fileName_ + ": " + text);
}

bool Diagnostics::reported(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    return kinds_.count(kind) != 0;
}

int Diagnostics::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(kinds_.size());
}

std::string Diagnostics::first() const {
    std::lock_guard lock(mutex_);
    return first_;
}

Diagnostics::Sink Diagnostics::stderrSink() {
    return [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
}

}  // namespace swf
