#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "swf/character.h"

namespace swf {

// The movie's characters by id. The loader thread adds while the UI thread looks up, so
// access is locked; a later definition with the same id replaces the earlier one.
class Dictionary {
  public:
    void add(std::shared_ptr<Character> c) {
        std::lock_guard lock(mutex_);
        byId_[c->id()] = std::move(c);
    }
    std::shared_ptr<Character> get(uint16_t id) const {
        std::lock_guard lock(mutex_);
        auto it = byId_.find(id);
        return it == byId_.end() ? nullptr : it->second;
    }
    // Every character, by id.
    std::vector<std::shared_ptr<Character>> all() const {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<Character>> out;
        for (auto& [id, c] : byId_) out.push_back(c);
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->id() < b->id(); });
        return out;
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return byId_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::unordered_map<uint16_t, std::shared_ptr<Character>> byId_;
};

}  // namespace swf
