#pragma once

#include <QImage>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "swf/clock.h"
#include "swf/diagnostics.h"
#include "swf/movie.h"
#include "swf/moviesound.h"
#include "swf/stage.h"
#include "swf/timeline.h"

namespace swf {

class Loader;

// The movie player behind the program's Flash control, one operation per operation of the
// control. Everything here runs on the UI thread and returns at once: loading happens on a
// loader thread (swf/loader.h), and frames become playable as they arrive.
//
// Time: tick() steps frames by the injected clock at the movie's frame rate; advance(ms)
// steps by a given time. Neither draws. Drawing: render() paints the current frame on the
// calling thread; for a UI that must not wait, snapshot() takes the frame as plain draw
// items in well under a millisecond, and a RenderWorker (swf/renderworker.h) paints it on
// its own thread. Use one of the two ways per player: characters may keep caches that are
// safe for one drawing thread at a time.
class Player {
  public:
    // `clock` is not owned and must outlive the player; null: a steady clock of its own.
    // `sink` receives the one-line problem reports (default: standard error).
    explicit Player(const Clock* clock = nullptr, Diagnostics::Sink sink = {});
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // Movie: a path loads that movie (stopped at frame 0 until play(), as the control has
    // play-on-load off); " " or the empty text leaves no movie shown.
    void setMovie(const std::string& path);
    // Loads a movie held in memory, exactly as setMovie does with a file.
    void setMovieData(std::vector<uint8_t> bytes, const std::string& name = "movie");
    const std::string& movie() const { return path_; }
    bool hasMovie() const { return movie_ != nullptr; }

    // Play: playback runs on from the current frame. Stop: everything halts at the current
    // frame (sprites too), until play().
    void play();
    void stop();
    // BackgroundColor: 0x00BBGGRR, shown instead of the movie's own background and by the
    // empty control. BGColor: "-1" for the movie's own background, or RRGGBB in hexadecimal
    // (with or without "#"); other texts are accepted and change nothing.
    void setBackgroundColor(int32_t bbggrr);
    void setBGColor(const std::string& text);
    // Quality2: "High", "Medium" or "low" (any case); other texts change nothing.
    void setQuality2(const std::string& text);
    Quality quality() const { return quality_; }
    void setLoop(bool on) { loop_ = on; }

    // TotalFrames: the declared frame count while loading, the frames actually there once
    // loaded; 0 without a movie.
    int totalFrames() const;
    // Playing: true while the movie advances by itself.
    bool playing() const;
    // GotoFrame: 0-based; a frame beyond the ends (or not loaded yet) shows the nearest one
    // there is. It neither starts nor stops playback and runs no frame actions.
    void gotoFrame(int frame);
    int currentFrame() const;
    int percentLoaded() const;

    // Steps frames for the time passed on the clock since the last tick (or advance).
    // Returns true when the picture may have changed.
    bool tick();
    bool advance(int ms);
    // Milliseconds on the clock until tick() steps the next frame (0: it is due now); -1
    // while nothing would step: no movie, stopped, or nothing on it that a step can change.
    int64_t nextFrameInMs() const;
    // Moves on every change to what the movie shows (objects placed, moved, removed,
    // another movie); the same count means the same picture, as long as the background and
    // quality stay.
    uint64_t displayVersion() const { return ctx_.displayChanges; }
    // The colour the stage is filled with: the chosen one, else the movie's own.
    QColor background() const;
    // Frames per second this movie plays at.
    double frameRate() const;

    // The frame steps due after `ms` more milliseconds of playing. A root timeline (or, when
    // the root has none, a sprite) whose stream sound is being heard (an output pulls the
    // mixer) follows the sound: the frame due is the one whose sound plays now, so when
    // drawing falls behind the frames between are stepped without being drawn (steps > 1),
    // and when the sound is late the picture waits (steps 0). Otherwise the clock at the
    // movie's rate decides. advance() steps by it, and nextFrameInMs() says when the sound
    // reaches the next frame; a scheduler of its own may ask it instead and step the frames
    // itself.
    struct FramePlan {
        int steps = 0;
        bool bySound = false;
    };
    FramePlan planFrames(int ms);
    // Steps one frame, as advance() does for each step of its plan.
    bool stepFrame() { return root_ && running_ ? step() : false; }

    // Sound: the mixer the audio output (or an offline renderer) pulls 44.1 kHz stereo from,
    // the control scripts use, and the player's output level (0..1 a channel).
    const std::shared_ptr<Mixer>& mixer() const { return sound_.mixer(); }
    SoundControl& sound() { return sound_; }
    void setSoundLevel(double left, double right) { sound_.setLevel(left, right); }

    // Draws the current frame into `target` at its size (the movie stretched to fill it).
    void render(QImage& target);
    FrameSnapshot snapshot();

    // Blocks until the loader has finished; for tools and tests, never the UI. False on timeout.
    bool waitUntilLoaded(int timeoutMs = 30000);
    const std::shared_ptr<Movie>& movieData() const { return movie_; }
    // trace() output of the movie's scripts goes to standard error when on (off by default).
    void setTrace(bool on);
    const ScriptEngine* scripts() const { return scripts_.get(); }
    // A variable of the movie's scripts as text (see ScriptEngine::variable).
    std::optional<std::string> scriptVariable(const std::string& name);
    Diagnostics* diagnostics() const { return diag_.get(); }
    // Why the movie could not be loaded at all (not found, not a movie); empty while it loads,
    // once it loaded, or without a movie.
    std::string failure() const;

  private:
    void load(std::unique_ptr<Loader> loader);
    void resetContext();
    bool canStep() const;
    void unload();
    void pump();
    bool step();
    void runQueue();

    void passSoundTime(int ms);
    struct Pacer {
        std::shared_ptr<const Timeline> timeline;  // null: the clock paces the movie
        int64_t pos = 0;                           // of its stream's track, heard now
    };
    Pacer pacer() const;

    std::unique_ptr<SteadyClock> ownClock_;
    const Clock* clock_;
    Diagnostics::Sink sink_;
    std::string path_;
    std::shared_ptr<Diagnostics> diag_;
    std::shared_ptr<Movie> movie_;
    std::unique_ptr<Loader> loader_;
    std::vector<std::unique_ptr<Loader>> retired_;  // cancelled, joined once finished
    MovieSound sound_;  // before the timelines, which stop their streams when they go
    PlayContext ctx_;
    std::unique_ptr<ScriptEngine> scripts_;  // made with the root timeline
    bool trace_ = false;
    std::shared_ptr<Timeline> root_;
    std::deque<QueuedActions> queue_;
    bool running_ = false;      // the control's Play/Stop: the clock moves the movie
    bool rootPlaying_ = false;  // wanted root play state until the first frame is there
    bool loop_ = true;
    Quality quality_ = Quality::High;
    std::optional<QColor> bgOverride_ = QColor(0, 0, 1);
    int64_t lastTick_ = 0;
    double pendingMs_ = 0;
    double silentMs_ = 0;  // sound time not yet passed to a mixer nobody pulls
};

}  // namespace swf
