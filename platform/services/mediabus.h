#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace platform {

// What the desktop's media controls (media keys, sound menus, panel widgets) see of the
// player, as the player last published it. Times are microseconds.
struct MediaState {
    enum class Status { Stopped, Paused, Playing };

    Status status = Status::Stopped;
    // The current movie; an empty url means none (no metadata is then given).
    QString trackId;         // a bus object path naming the entry
    QString title;           // the playlist's display name
    QString url;             // file:// URL of the movie
    int64_t lengthUs = 0;    // 0 while the rate is not yet measured
    int64_t positionUs = 0;  // where the movie is now
    double volume = 0;       // 0..1
    bool canGoNext = false;
    bool canGoPrevious = false;
    bool canPlay = false;
    bool canPause = false;
    bool canSeek = false;
};

// The player registered with the desktop's media controls on the session bus. The desktop's
// requests arrive as calls of a Commands object; the player publishes its state after every
// change, and the bus answers property reads from the last state published.
class MediaBus {
  public:
    // What the desktop asks of the player.
    class Commands {
      public:
        virtual void raise() = 0;  // bring the player's window up
        virtual void quit() = 0;   // the orderly shutdown
        virtual void play() = 0;
        virtual void pause() = 0;
        virtual void playPause() = 0;
        virtual void stop() = 0;
        virtual void next() = 0;
        virtual void previous() = 0;
        // Moves by offsetUs from the current position (negative: back).
        virtual void seek(int64_t offsetUs) = 0;
        // Goes to positionUs of the movie named trackId; another track is ignored.
        virtual void setPosition(const QString& trackId, int64_t positionUs) = 0;
        // Adds a movie to the playlist and plays it; returns why it could not (empty: done).
        virtual QString openUri(const QString& uri) = 0;
        virtual void setVolume(double volume) = 0;

      protected:
        ~Commands() = default;
    };

    virtual ~MediaBus() = default;
    // Takes the player's name on the bus and starts taking requests for `commands`, which
    // outlives the bus or its stop(). Joining may finish after start() returns (a session
    // bus may first have to start); when it cannot be done (no session bus, the name
    // refused), `failed` is told why, once, on the UI thread.
    virtual void start(Commands& commands, std::function<void(const QString& why)> failed) = 0;
    // Leaves the bus; no request arrives afterwards.
    virtual void stop() = 0;
    // The new state, and which of its properties changed since the last one (by their names
    // on the bus: "PlaybackStatus", "Metadata", "Volume", "CanGoNext", ...), which the desktop
    // is told of.
    virtual void publish(const MediaState& state, const QStringList& changed) = 0;
    // The position jumped (a seek, a movie started again) to positionUs.
    virtual void seeked(int64_t positionUs) = 0;
};

}  // namespace platform
