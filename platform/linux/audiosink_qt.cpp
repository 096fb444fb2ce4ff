// Qt Multimedia's side of the audio output, built as the module the program loads on a
// movie's first sound (see audiosink.h).
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <mutex>
#include <optional>

#include "platform/linux/audiosink.h"

namespace platform {

namespace {

constexpr int kRate = 44100;
constexpr int kBytesPerFrame = 4;
constexpr int kBufferMs = 150;  // latency against underruns on a loaded machine
// Silence for this long lets the output rest (the buffer has played out long before): a sink
// kept running pulls and sends silence a hundred times a second to the sound server.
constexpr int kQuietMs = 1000;

// Hands the sink whatever the source mixes; the source may change under it.
class SourceDevice : public QIODevice {
  public:
    void setSource(std::shared_ptr<SoundSource> s) {
        std::lock_guard lock(mutex_);
        source_ = std::move(s);
    }
    std::shared_ptr<SoundSource> source() {
        std::lock_guard lock(mutex_);
        return source_;
    }
    int delayFrames = 0;  // set by the worker before each read, on the same thread

  protected:
    qint64 readData(char* data, qint64 maxlen) override {
        const int frames = static_cast<int>(std::min<qint64>(maxlen / kBytesPerFrame, kRate));
        auto s = source();
        if (!s || frames <= 0) {
            std::fill(data, data + frames * kBytesPerFrame, 0);
            return frames * kBytesPerFrame;
        }
        s->setDelay(delayFrames);
        s->pull(reinterpret_cast<int16_t*>(data), frames);
        return frames * kBytesPerFrame;
    }
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 bytesAvailable() const override { return kRate * kBytesPerFrame; }
    bool isSequential() const override { return true; }

  private:
    std::mutex mutex_;
    std::shared_ptr<SoundSource> source_;
};

}  // namespace

// Owns Qt's sink on the output thread.
class SinkWorker : public QObject, public AudioSink {
  public:
    explicit SinkWorker(AudioReport report) : report_(std::move(report)) { start(); }
    ~SinkWorker() override {
        stop();
        delete sink_;  // before the device it reads from
    }

    void setSource(std::shared_ptr<SoundSource> s) override {
        if (auto old = device_.source(); old && old != s) {
            old->setWake({});
            old->setAttached(false);
        }
        // The source calls from its own thread (the UI's) when sound may begin.
        if (s) s->setWake([this] { QMetaObject::invokeMethod(this, [this] { wake(); }); });
        device_.setSource(std::move(s));
        // What the source was told before is not known (it is held attached while the sink
        // is made): the next word is sent whatever it is.
        attached_.reset();
        wake();
        if (!sink_) setAttached(false);
    }

  private:
    void start() {
        device_.open(QIODevice::ReadOnly);
        const QAudioDevice out = QMediaDevices::defaultAudioOutput();
        if (out.isNull()) {
            report_("kvadrik: no sound output device; movies play silently");
            return;
        }
        QAudioFormat f;
        f.setSampleRate(kRate);
        f.setChannelCount(2);
        f.setSampleFormat(QAudioFormat::Int16);
        if (!out.isFormatSupported(f)) {
            report_("kvadrik: the sound device takes no 44.1 kHz stereo; movies play silently");
            return;
        }
        sink_ = new QAudioSink(out, f, this);
        sink_->setBufferSize(kRate * kBytesPerFrame * kBufferMs / 1000);
        QObject::connect(sink_, &QAudioSink::stateChanged, this, [this] { update(); });
        // The buffer's fill tells how far behind the mixer the sound is heard.
        poll_ = new QTimer(this);
        QObject::connect(poll_, &QTimer::timeout, this, [this] { update(); });
        poll_->setInterval(10);
        wake();
    }

    // Stopping is no failure of the server: the sink's last state change is not looked at.
    void stop() {
        if (auto s = device_.source()) s->setWake({});
        running_ = false;
        if (sink_) sink_->stop();
        setAttached(false);
    }

    // Sound may begin: the sink runs (started the first time, resumed after a rest) and its
    // fill is followed again until the source has been quiet for a while.
    void wake() {
        if (!sink_) return;
        quiet_.start();
        if (!running_) {
            running_ = true;
            if (sink_->state() == QAudio::SuspendedState)
                sink_->resume();
            else
                sink_->start(&device_);
            poll_->start();
        }
        update();
    }

    // Nothing sounds: nothing is pulled and nobody hears the movie, whose streams then keep
    // to the clock.
    void rest() {
        running_ = false;
        poll_->stop();
        sink_->suspend();
        device_.delayFrames = 0;
        setAttached(false);
    }

    void update() {
        if (!sink_ || !running_) return;
        if (auto s = device_.source(); s && s->sounding())
            quiet_.start();
        else if (quiet_.elapsed() >= kQuietMs) {
            rest();
            return;
        }
        // An underrun (the sink waiting for the first samples) is no failure.
        const QAudio::Error e = sink_->error();
        const bool live = (e == QAudio::NoError || e == QAudio::UnderrunError) &&
                          sink_->state() != QAudio::StoppedState;
        if (!live && !reported_) {
            reported_ = true;
            report_("kvadrik: the sound server does not take the sound; movies play silently");
        }
        device_.delayFrames =
            (sink_->bufferSize() - static_cast<int>(sink_->bytesFree())) / kBytesPerFrame;
        setAttached(live);
    }

    void setAttached(bool on) {
        if (auto s = device_.source(); s && attached_ != on) s->setAttached(on);
        attached_ = on;
    }

    AudioReport report_;
    SourceDevice device_;
    QAudioSink* sink_ = nullptr;
    QTimer* poll_ = nullptr;
    QElapsedTimer quiet_;           // since the source last had something to play
    bool running_ = false;          // the sink pulls; false: not started yet, or resting
    std::optional<bool> attached_;  // what the source was last told
    bool reported_ = false;
};

}  // namespace platform

extern "C" __attribute__((visibility("default"))) platform::AudioSink* kvadrik_make_audio_sink(
    const platform::AudioReport* report) {
    return new platform::SinkWorker(*report);
}
