#include "platform/linux/flash_engine.h"

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <cmath>

#include "platform/linux/startuppool.h"
#include "platform/services/audiooutput.h"
#include "platform/services/clock.h"
#include "swf/player.h"
#include "swf/renderworker.h"

namespace platform {

namespace {

// The engine's frame timing on the program's clock.
class ClockBridge : public swf::Clock {
  public:
    explicit ClockBridge(platform::Clock& c) : c_(c) {}
    int64_t nowMs() const override { return c_.nowMs(); }

  private:
    platform::Clock& c_;
};

// The engine's mixer as the output's sound source.
class MixerSource : public SoundSource {
  public:
    explicit MixerSource(std::shared_ptr<swf::Mixer> m) : mixer_(std::move(m)) {}
    void pull(int16_t* stereo, int frames) override { mixer_->mix(stereo, frames); }
    void setDelay(int frames) override { mixer_->setOutputDelay(frames); }
    void setAttached(bool on) override { mixer_->setAttached(on); }
    bool sounding() const override { return mixer_->sounding(); }
    void setWake(std::function<void()> wake) override { mixer_->setOnSound(std::move(wake)); }

  private:
    std::shared_ptr<swf::Mixer> mixer_;
};

// While a frame is being drawn or nothing is dirty but hidden, what the engine waits for.
constexpr int kLoadPollMs = 30;     // frames arriving from the loader
constexpr int kHiddenPollMs = 100;  // a changed picture waiting for the control to show
constexpr int kSoundPollMs = 30;    // sound playing: its level and its ends
// The longest side, in device pixels, that a high pixel ratio may make a frame.
constexpr double kMaxSide = 8192;

class FlashEngine : public FlashControl {
  public:
    FlashEngine(platform::Clock& clock, AudioOutput& audio, tk::Control* container)
        : FlashControl(container),
          clock_(clock),
          audio_(audio),
          bridge_(clock),
          player_(&bridge_),
          worker_([this] { framePainted(); }) {
        player_.setLoop(true);
        audio_.setSource(std::make_shared<MixerSource>(player_.mixer()));
        schedule();
    }
    ~FlashEngine() override {
        clock_.stop(timer_);
        audio_.setSource(nullptr);
    }

    bool setMovie(const QString& path) override {
        StartupPool::release();  // its frames are drawn on the whole pool
        movie_ = path;
        lastLoaded_ = -1;
        player_.setMovie(path.toStdString());
        return changedNow();
    }
    QString Movie() const override { return movie_; }
    QString loadFailure() override { return QString::fromStdString(player_.failure()); }
    bool Play() override {
        player_.play();
        schedule();
        return true;
    }
    bool Stop() override {
        player_.stop();
        paced_ = false;
        present();
        schedule();
        return true;
    }
    bool setBackgroundColor(int32_t color) override {
        player_.setBackgroundColor(color);
        return changedNow();
    }
    std::optional<int32_t> TotalFrames() override { return player_.totalFrames(); }
    std::optional<bool> Playing() override { return player_.playing(); }
    bool GotoFrame(int32_t frame) override {
        player_.gotoFrame(frame);
        return changedNow();
    }
    std::optional<int32_t> CurrentFrame() override { return player_.currentFrame(); }
    std::optional<int32_t> PercentLoaded() override { return player_.percentLoaded(); }
    bool setBGColor(const QString& text) override {
        player_.setBGColor(text.toStdString());
        return changedNow();
    }
    bool setQuality2(const QString& text) override {
        player_.setQuality2(text.toStdString());
        return changedNow();
    }
    QImage currentImage() override { return worker_.latest(); }
    std::optional<QColor> plainColor() override {
        if (!blank_) return std::nullopt;
        return drawnBackground_;
    }
    QRect pictureChange() override { return change_; }
    void setPixelRatio(double ratio) override {
        if (!(ratio > 0) || ratio == ratio_) return;
        ratio_ = ratio;
        changedNow();
    }
    double pixelRatio() const override { return ratio_; }

  protected:
    void sizeChanged() override { changedNow(); }
    void visibilityChanged() override { changedNow(); }

  private:
    // The pane's size in device pixels: its pixels as the front end places it, times the
    // ratio. A ratio that would take a side past the largest frame drawn is lowered to fit;
    // the front end then scales the picture up.
    QSize pixelSize() const {
        const double w = std::nearbyint(Width() / tk::kTwipsPerPixel);
        const double h = std::nearbyint(Height() / tk::kTwipsPerPixel);
        double ratio = ratio_;
        if (ratio > 1 && std::max(w, h) * ratio > kMaxSide)
            ratio = std::max(1.0, kMaxSide / std::max(w, h));
        return {static_cast<int>(std::lround(w * ratio)), static_cast<int>(std::lround(h * ratio))};
    }

    // A change the control was asked for: drawn at once, not at the next frame.
    bool changedNow() {
        dirty_ = true;
        force_ = true;
        paced_ = false;
        draw();
        schedule();
        return true;
    }

    // Frames are due at the movie's rate on the real clock: one timer armed for the next
    // one, none while nothing plays, loads or waits to be shown.
    void schedule() {
        player_.setSoundLevel(audio_.gainLeft(), audio_.gainRight());
        const int64_t frameIn = player_.nextFrameInMs();
        int64_t wait = frameIn;
        // Until a look has seen the loader done, the last picture may predate its last frames:
        // a loader finishing between that picture's snapshot and now would leave a stopped
        // movie showing less than it has.
        const bool loading =
            player_.hasMovie() && (player_.percentLoaded() < 100 || lastLoaded_ < 100);
        if (loading) wait = wait < 0 ? kLoadPollMs : std::min<int64_t>(wait, kLoadPollMs);
        if (dirty_ && wait < 0) wait = kHiddenPollMs;
        // While sound plays, the level follows the volume and sounds that end are heard of.
        if (player_.mixer()->voices() > 0 && !player_.mixer()->paused())
            wait = wait < 0 ? kSoundPollMs : std::min<int64_t>(wait, kSoundPollMs);
        const int64_t at = clock_.nowMs() + std::max<int64_t>(1, wait);
        if (timer_ && wait >= 0 && at == armedAt_) return;
        // A poll (no frame due) armed already comes soon enough: re-arming it on every call
        // (the monitor asks an empty control to play 33 times a second) would keep a timer
        // churning and never let it fire.
        if (timer_ && frameIn < 0 && wait >= 0 && armedAt_ <= at) return;
        clock_.stop(timer_);
        timer_ = 0;
        if (wait < 0) return;
        armedAt_ = at;
        timer_ = clock_.start(static_cast<int>(std::max<int64_t>(1, wait)), [this] { due(); });
    }

    // A frame is shown at the moment the next one is due, so frames follow each other at
    // the movie's rate whatever the drawing of each took; one not painted by then waits for
    // the next, and one overtaken by a newer frame is dropped.
    void due() {
        clock_.stop(timer_);
        timer_ = 0;
        present();
        if (player_.tick()) dirty_ = true;
        // Frames arriving from the loader change the picture of a stopped movie too.
        const int loaded = player_.percentLoaded(), frame = player_.currentFrame();
        if (loaded != lastLoaded_ || frame != lastFrame_) dirty_ = true;
        lastLoaded_ = loaded;
        lastFrame_ = frame;
        paced_ = draw() && player_.nextFrameInMs() >= 0;
        schedule();
    }

    // True when a frame went to be painted.
    bool draw() {
        if (dirty_ && !player_.hasMovie()) return drawBlank();
        blank_ = false;
        const QSize size = pixelSize();
        if (!dirty_ || !shownOnScreen() || size.isEmpty()) return false;
        bool submitted = false;
        const uint64_t version = player_.displayVersion();
        const QColor background = player_.background();
        // A frame that shows what the last one showed is not taken apart again.
        if (force_ || version != drawnVersion_ || size != drawnSize_ ||
            background != drawnBackground_) {
            worker_.submit(player_.snapshot(), size, player_.quality());
            drawnVersion_ = version;
            drawnSize_ = size;
            drawnBackground_ = background;
            submitted = true;
        }
        dirty_ = force_ = false;
        return submitted;
    }

    // Without a movie the control is one colour: no frame of the pane's size is painted or
    // kept for it, and the front end fills the pane with plainColor().
    bool drawBlank() {
        const QColor background = player_.background();
        dirty_ = force_ = false;
        if (blank_ && background == drawnBackground_) return false;
        worker_.drop();
        blank_ = true;
        drawnBackground_ = background;
        drawnSize_ = QSize();  // the next movie's first frame is drawn whatever it shows
        change_ = QRect();     // all of it
        changed(tk::PropPicture);
        return false;
    }

    // Runs on the render thread once a frame is painted: the UI shows it on its next pass.
    void framePainted() {
        QMetaObject::invokeMethod(
            &wake_,
            [this] {
                if (!paced_) present();
            },
            Qt::QueuedConnection);
    }

    // Reports the pixels changed since the picture last reported, frames drawn in between
    // included.
    void present() {
        const QRect change = worker_.takeChange();
        if (change.isEmpty()) return;
        change_ = change;
        changed(tk::PropPicture);
    }

    platform::Clock& clock_;
    AudioOutput& audio_;
    ClockBridge bridge_;
    swf::Player player_;
    QString movie_;
    QObject wake_;              // lives on the UI thread; painted frames are shown through it
    swf::RenderWorker worker_;  // after wake_: joined before it goes
    int timer_ = 0;
    int64_t armedAt_ = 0;
    bool dirty_ = true;   // the picture may have changed since it was last drawn
    bool force_ = true;   // it did, by more than the display list shows
    bool paced_ = false;  // the frame being painted is shown when the next one is due
    bool blank_ = false;  // no movie: plainColor() shows, and no frame is held
    uint64_t drawnVersion_ = 0;
    QSize drawnSize_;
    QColor drawnBackground_;
    QRect change_;
    int lastLoaded_ = -1, lastFrame_ = -1;
    double ratio_ = 1.0;
};

}  // namespace

std::unique_ptr<FlashControl> makeFlashEngine(Clock& clock, AudioOutput& audio,
                                              tk::Control* container) {
    return std::make_unique<FlashEngine>(clock, audio, container);
}

}  // namespace platform
