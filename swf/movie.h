#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "swf/actions.h"
#include "swf/container.h"
#include "swf/dictionary.h"
#include "swf/timelinedef.h"

namespace swf {

// A parsed movie. The loader thread fills it while the UI thread plays what is there:
// the header fields are set once before the first frame is appended, the root timeline and
// the dictionary grow, and the state moves from Loading to Done (or Failed) exactly once.
class Movie {
  public:
    enum class State { Loading, Done, Failed };

    Movie();

    // Written by the loader before any frame; read freely once headerReady().
    FileHeader file;
    MovieHeader header;
    bool headerReady() const { return headerReady_; }
    void setHeaderReady() { headerReady_ = true; }

    Dictionary& dictionary() { return dict_; }
    const Dictionary& dictionary() const { return dict_; }
    const std::shared_ptr<TimelineDef>& root() const { return root_; }

    // The first SetBackgroundColor of the movie, if it has one.
    std::optional<Rgba> background() const;
    void setBackground(Rgba c);

    // Progress in bytes of the file as stored (compressed or not).
    void setProgress(uint64_t consumed, uint64_t total);
    int percentLoaded() const;  // 0..100; 100 once loading ended with something to show

    State state() const { return state_; }
    void setState(State s) { state_ = s; }

    // How many tags of each code the file holds, sprites included.
    void countTag(int code);
    std::map<int, int> tagCounts() const;

    // Character ids defined by tags the engine cannot draw (buttons, sounds, video): placing
    // one is expected and not reported as a missing character.
    void addForeignId(uint16_t id);
    bool isForeignId(uint16_t id) const;

    // Actions of every block in the file by code (frames, init, clip events, buttons).
    void countActions(const ActionCounts& counts);
    ActionCounts actionCounts() const;

    // ExportAssets: symbols scripts attach by name (compared without regard to case).
    void addExport(const std::string& name, uint16_t id);
    int exportedId(const std::string& name) const;  // -1 when none
    std::string exportName(uint16_t id) const;      // empty when none

  private:
    Dictionary dict_;
    std::shared_ptr<TimelineDef> root_;
    std::atomic<bool> headerReady_{false};
    std::atomic<State> state_{State::Loading};
    std::atomic<uint64_t> consumed_{0}, total_{0};
    mutable std::mutex mutex_;
    std::optional<Rgba> background_;
    std::map<int, int> tagCounts_;
    std::set<uint16_t> foreignIds_;
    ActionCounts actionCounts_{};
    std::map<std::string, uint16_t> exports_;  // folded name
};

}  // namespace swf
