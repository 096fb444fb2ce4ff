#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>

#include "platform/toolkit/decimal.h"

namespace platform {
class CursorService;
class FlashControl;
}  // namespace platform
namespace tk {
class Form;
class PictureBox;
}  // namespace tk

// The playback monitor of the controller window's Timer1: each tick it reads the movie's
// frame counters into the played fraction and the time texts, restarts a movie that stopped
// near its start, goes on to the next entry after one that stopped near its end, moves the
// seek thumbs, keeps the click target under the pointer and names a movie that could not be
// loaded. The rate probe (Timer3) measures the frame rate a second after each start.
class PlaybackMonitor {
  public:
    // The skin window as the monitor sees it.
    class Skin {
      public:
        virtual platform::FlashControl* movie() = 0;  // null between loads
        virtual bool paused() const = 0;              // the user has paused the movie
        virtual void nextt() = 0;                     // select and play the next entry
        virtual void progres(double pr) = 0;          // the seek thumbs at played fraction pr
        virtual void showMessage(const QString& text) = 0;
        virtual tk::Form& window() = 0;
        virtual tk::PictureBox& pane() = 0;         // the video pane VEKR
        virtual tk::PictureBox& clickTarget() = 0;  // Sml

      protected:
        ~Skin() = default;
    };

    // `curpos` is the controller window's pointer position, shared with the idle timer.
    PlaybackMonitor(platform::CursorService& cursor, QPoint& curpos);

    // A movie was started from `path`: its load failure may be named again.
    void started(const QString& path);
    // One tick of the monitor.
    void tick(Skin& skin);
    // The rate probe: the frame reached one second after the start.
    void probeRate(platform::FlashControl* movie);

    int32_t fps = 0;   // frame reached one second after the last start; 0 until measured
    int32_t tsec = 0;  // elapsed whole seconds of the current movie
    Decimal proz;      // played fraction, current frame / total frames
    QString timp;      // elapsed-time text
    QString timt;      // total-time text

  private:
    void monitorSml(Skin& skin);
    void showLoadFailure(Skin& skin, platform::FlashControl& flash);

    // A time text kept with the seconds it shows: the monitor ticks 33 times a second and
    // the seconds change once, so the text is written out only when they do.
    struct TimeTextOf {
        int32_t seconds = -1;
        QString text;
        const QString& of(int32_t s);
    };

    platform::CursorService& cursor_;
    QPoint& curpos_;
    QString started_;            // the movie last started
    bool failureShown_ = false;  // its load failure is on the screen
    TimeTextOf elapsedText_, totalText_;
};
