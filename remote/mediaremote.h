#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/services/mediabus.h"

namespace platform {
class Clock;
class Reports;
}  // namespace platform

// The desktop's media controls (media keys, sound menus, panel widgets) mapped onto the
// player's own operations: play, pause, stop, next and previous as the skin's buttons do
// them, seeking through the movie control as the seek slider does, the volume through the
// volume operation. The state the desktop sees is read from the player after each request
// and on every playback-monitor tick, and each change is told once.
class MediaRemote final : private platform::MediaBus::Commands {
  public:
    // What the remote asks of the player.
    class Player {
      public:
        // The movie set in the video pane's control; empty when none (after a stop).
        virtual QString movie() = 0;
        virtual bool payzed() const = 0;  // the user has paused
        // The movie control's counters; nothing when the control fails or is missing.
        virtual std::optional<bool> Playing() = 0;
        virtual std::optional<int32_t> CurrentFrame() = 0;
        virtual std::optional<int32_t> TotalFrames() = 0;
        virtual std::optional<int32_t> PercentLoaded() = 0;
        virtual int32_t fps() const = 0;  // the measured rate; 0 until measured
        // The playlist: its rows, the current one (−1: none), each row's path and name.
        virtual int entries() const = 0;
        virtual int current() const = 0;
        virtual QString path(int entry) const = 0;
        virtual QString name(int entry) const = 0;
        virtual double volume() const = 0;  // 0..1

        virtual void Pause() = 0;
        virtual void Stopp() = 0;
        virtual void nextt() = 0;
        virtual void prevv() = 0;
        // Plays the current entry from its first frame, as the play button does.
        virtual void playCurrent() = 0;
        // Goes to a frame and plays on, as the seek slider does.
        virtual void seekFrame(int32_t frame) = 0;
        // Appends a movie to the playlist, makes it current and plays it; why it could not
        // (empty: done).
        virtual QString addAndPlay(const QString& path) = 0;
        virtual void vol(double v) = 0;
        virtual void raise() = 0;  // shows the skin window, from the tray or minimised
        virtual void quit() = 0;   // the orderly shutdown

      protected:
        ~Player() = default;
    };

    MediaRemote(platform::MediaBus& bus, platform::Clock& clock, platform::Reports& reports,
                Player& player);
    ~MediaRemote();
    MediaRemote(const MediaRemote&) = delete;
    MediaRemote& operator=(const MediaRemote&) = delete;

    // Joins the bus; without one the player goes on without it, said in one line.
    void start();
    // Leaves the bus (at shutdown); may be asked from inside a request.
    void leave();
    // Reads the player's state and tells the desktop what changed.
    void refresh();

    // The state as the desktop sees it now, read from the player.
    platform::MediaState read();

  private:
    // Commands
    void raise() override;
    void quit() override;
    void play() override;
    void pause() override;
    void playPause() override;
    void stop() override;
    void next() override;
    void previous() override;
    void seek(int64_t offsetUs) override;
    void setPosition(const QString& trackId, int64_t positionUs) override;
    QString openUri(const QString& uri) override;
    void setVolume(double volume) override;

    void goTo(int64_t positionUs);
    void tellSeek(const platform::MediaState& now);
    // The playlist row of the movie now set: the current row when it is that movie, else a
    // row that is (the first, when it was looked for); −1 when none.
    int entryOfMovie(const QString& movie);

    platform::MediaBus& bus_;
    platform::Clock& clock_;
    platform::Reports& reports_;
    Player& player_;
    bool onBus_ = false;
    platform::MediaState last_;
    int64_t lastAtMs_ = 0;
    bool seeking_ = false;  // a seek of ours is told by itself
    int foundEntry_ = -1;   // the row entryOfMovie found last
    // The address and track of the movie read last: the state is read on every monitor
    // tick, and making a file's address costs more than the rest of the reading.
    QString addressOf_, address_, trackId_;
};
