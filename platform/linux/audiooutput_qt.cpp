#include "platform/linux/audiooutput_qt.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/linux/audiosink.h"

namespace platform {

namespace {

// The sink's module beside the program (the build folder, an unpacked copy), else in the
// library folder of the prefix it was installed to (<prefix>/bin/kvadrik).
std::string installedModule() {
    std::error_code e;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", e);
    if (e) return kAudioModuleFile;
    const std::filesystem::path beside = exe.parent_path() / kAudioModuleFile;
    if (std::filesystem::exists(beside, e)) return beside.string();
    return (exe.parent_path().parent_path() / KVADRIK_MODULE_DIR / kAudioModuleFile).string();
}

}  // namespace

QtAudioOutput::QtAudioOutput(Report report, std::string module)
    : report_(std::move(report)), module_(std::move(module)), anchor_(std::make_unique<QObject>()) {
    if (!report_)
        report_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    anchor_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("kvadrik-audio"));
}

QtAudioOutput::~QtAudioOutput() {
    {
        std::lock_guard lock(mutex_);
        // Whoever holds the wake now (this output, or a sink that could not be made) goes.
        if (source_) source_->setWake({});
        if (!begun_) return;
    }
    QMetaObject::invokeMethod(
        anchor_.get(),
        [this] {
            delete sink_;
            sink_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void QtAudioOutput::setSource(const std::shared_ptr<SoundSource>& source) {
    std::lock_guard lock(mutex_);
    const std::shared_ptr<SoundSource> old = std::exchange(source_, source);
    if (old && old != source) old->setWake({});
    if (begun_) {
        QMetaObject::invokeMethod(
            anchor_.get(),
            [this, source] {
                if (sink_) sink_->setSource(source);
            },
            Qt::QueuedConnection);
        return;
    }
    if (!source) return;
    // Called by the source on whichever thread starts a sound, until the sink takes over.
    source->setWake([this] { begin(); });
    if (source->sounding()) beginLocked();
}

bool QtAudioOutput::begun() const {
    std::lock_guard lock(mutex_);
    return begun_;
}

void QtAudioOutput::begin() {
    std::lock_guard lock(mutex_);
    beginLocked();
}

void QtAudioOutput::beginLocked() {
    if (begun_) return;
    begun_ = true;
    // Making the sink takes a while (Qt Multimedia is loaded, the server answers): the source
    // is told someone listens, so it holds its sound for the sink instead of letting it pass
    // unheard, and the first sound of the run is heard from its start. The sink, or its
    // failure, says what really is.
    if (source_) source_->setAttached(true);
    thread_.start();
    QMetaObject::invokeMethod(
        anchor_.get(), [this, s = source_] { makeSink(s); }, Qt::QueuedConnection);
}

// On the output thread. The module stays loaded for the rest of the run: Qt Multimedia keeps
// threads and process-wide state of its own.
void QtAudioOutput::makeSink(const std::shared_ptr<SoundSource>& source) {
    const std::string file = module_.empty() ? installedModule() : module_;
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto make = handle ? reinterpret_cast<MakeAudioSink>(dlsym(handle, kMakeAudioSink)) : nullptr;
    if (!make) {
        const char* why = dlerror();
        report_("kvadrik: the sound output cannot be loaded (" + std::string(why ? why : file) +
                "); movies play silently");
        if (source) source->setAttached(false);
        return;
    }
    sink_ = make(&report_);
    sink_->setSource(source);
}

}  // namespace platform
