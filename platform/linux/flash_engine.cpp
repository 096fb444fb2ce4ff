#include "platform/linux/flash_engine.h"

#include <cmath>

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

  private:
    std::shared_ptr<swf::Mixer> mixer_;
};

class FlashEngine : public FlashControl {
  public:
    FlashEngine(platform::Clock& clock, AudioOutput& audio, tk::Control* container)
        : FlashControl(container), clock_(clock), audio_(audio), bridge_(clock), player_(&bridge_) {
        player_.setLoop(true);
        audio_.setSource(std::make_shared<MixerSource>(player_.mixer()));
        tick_ = clock_.start(10, [this] { tick(); });
    }
    ~FlashEngine() override {
        clock_.stop(tick_);
        audio_.setSource(nullptr);
    }

    bool setMovie(const QString& path) override {
        player_.setMovie(path.toStdString());
        dirty_ = true;
        return true;
    }
    bool Play() override {
        player_.play();
        return true;
    }
    bool Stop() override {
        player_.stop();
        return true;
    }
    bool setBackgroundColor(int32_t color) override {
        player_.setBackgroundColor(color);
        dirty_ = true;
        return true;
    }
    std::optional<int32_t> TotalFrames() override { return player_.totalFrames(); }
    std::optional<bool> Playing() override { return player_.playing(); }
    bool GotoFrame(int32_t frame) override {
        player_.gotoFrame(frame);
        dirty_ = true;
        return true;
    }
    std::optional<int32_t> CurrentFrame() override { return player_.currentFrame(); }
    std::optional<int32_t> PercentLoaded() override { return player_.percentLoaded(); }
    bool setBGColor(const QString& text) override {
        player_.setBGColor(text.toStdString());
        dirty_ = true;
        return true;
    }
    bool setQuality2(const QString& text) override {
        player_.setQuality2(text.toStdString());
        dirty_ = true;
        return true;
    }
    QImage currentImage() override { return worker_.latest(); }

  protected:
    void sizeChanged() override { dirty_ = true; }

  private:
    QSize pixelSize() const {
        return {static_cast<int>(std::nearbyint(Width() / 15.0f)),
                static_cast<int>(std::nearbyint(Height() / 15.0f))};
    }

    void tick() {
        player_.setSoundLevel(audio_.gainLeft(), audio_.gainRight());
        if (player_.tick()) dirty_ = true;
        // Frames arriving from the loader change the picture of a stopped movie too.
        const int loaded = player_.percentLoaded(), frame = player_.currentFrame();
        if (loaded != lastLoaded_ || frame != lastFrame_) dirty_ = true;
        lastLoaded_ = loaded;
        lastFrame_ = frame;
        const QSize size = pixelSize();
        if (dirty_ && shownOnScreen() && !size.isEmpty()) {
            worker_.submit(player_.snapshot(), size, player_.quality());
            dirty_ = false;
        }
        uint64_t serial = 0;
        worker_.latest(&serial);
        if (serial != shown_) {
            shown_ = serial;
            changed(tk::PropPicture);
        }
    }

    platform::Clock& clock_;
    AudioOutput& audio_;
    ClockBridge bridge_;
    swf::Player player_;
    swf::RenderWorker worker_;
    int tick_ = 0;
    bool dirty_ = true;
    uint64_t shown_ = 0;
    int lastLoaded_ = -1, lastFrame_ = -1;
};

}  // namespace

std::unique_ptr<FlashControl> makeFlashEngine(Clock& clock, AudioOutput& audio,
                                              tk::Control* container) {
    return std::make_unique<FlashEngine>(clock, audio, container);
}

}  // namespace platform
