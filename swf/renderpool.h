#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace swf {

// The threads that draw the tiles of frames: Qt's global thread pool, shared by every
// player of the process and bounded by the number of cores, started on first use. Tiles
// are drawn on its threads only, never on the caller's: Qt's raster engine spreads a large
// fill over that same pool unless it already runs there, and nested that way it would
// oversubscribe the cores and make every fill wait on the others.
class RenderPool {
  public:
    // `threads`: how many threads a job may use at most; 0: one per core.
    explicit RenderPool(int threads = 0);

    static RenderPool& shared();

    // Never more than Qt's pool has at the time: the program holds it to one thread while it
    // starts, and a pool made then gets every core once it is let go.
    int threads() const;
    // Changes it (benchmarks, tests); 0: one per core.
    void setThreads(int threads) { requested_ = threads; }

    // Waking a thread costs more than a little drawing: a job is given one thread for each
    // `perThread` of its work (pixels drawn, for frames), at least one and at most threads().
    // 0 (tests): every job gets threads().
    void setWorkPerThread(int64_t perThread) { workPerThread_ = perThread; }
    int threadsFor(int64_t work) const;

    struct Job;
    struct Phase;
    // A job whose threads are woken before its tasks are known: a sleeping thread takes
    // a tenth of a millisecond or more to come up (much more on a busy machine), about what
    // a frame spends deciding what to draw, so the two overlap. The threads that are up
    // help with that deciding (share()), then wait for run(); a crew never run lets them
    // go when it ends.
    class Crew {
      public:
        Crew(const RenderPool& pool, int threads);
        ~Crew();
        Crew(const Crew&) = delete;
        Crew& operator=(const Crew&) = delete;

        // Runs task(0) .. task(count - 1) on the caller and on whichever of the crew's
        // threads are up, and returns once all have finished: short work that has to be
        // done before run(), such as working out what to draw (never drawing itself, which
        // stays on the pool's threads). Any number of times before run().
        void share(int count, const std::function<void(int)>& task);

        // Runs task(0) .. task(count - 1) on the threads woken so far and as many more as
        // make `threads` (at most the pool's), and returns once all tasks have finished.
        // `meanwhile`, when given, runs on the caller while the tasks do. Once only.
        void run(int count, int threads, const std::function<void(int)>& task,
                 const std::function<void()>& meanwhile = {});

      private:
        void wake(int threads);
        // Posts the next phase of tasks to the crew's threads; with `lastWave`, run()'s, after
        // which they go back to the pool, taking task `lastWave` waking the caller.
        std::shared_ptr<Phase> post(int count, const std::function<void(int)>& task,
                                    std::optional<int> lastWave);

        const RenderPool& pool_;
        std::shared_ptr<Job> job_;  // null when the caller is one of the pool's threads
        int woken_ = 0;
    };

    // Runs task(0) .. task(count - 1) and returns once all have finished. Several callers
    // may run jobs at once; a caller that is itself one of the pool's threads runs its
    // tasks in line, so the pool can never wait on itself.
    void run(int count, const std::function<void(int)>& task) const { run(count, threads(), task); }
    // The same on at most `threads` threads (and never more than threads()).
    void run(int count, int threads, const std::function<void(int)>& task) const;

  private:
    int requested_;  // 0: one per core
    // About a millisecond of drawing.
    int64_t workPerThread_ = int64_t{1} << 16;
};

}  // namespace swf
