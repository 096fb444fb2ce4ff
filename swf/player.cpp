#include "swf/player.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <thread>

#include "swf/loader.h"
#include "swf/streamsound.h"

namespace swf {
namespace {

// After a long stall (a blocked UI, a suspended machine) the movie does not race to catch
// up: at most this many frames per call, and the rest of the lost time is dropped.
constexpr int kMaxStepsPerCall = 8;
// Following its sound, a movie may skip more frames at once: the picture catches up with
// the sound in one go, up to about a second at 60 frames a second.
constexpr int kMaxSoundSteps = 60;
constexpr double kDueSlackMs = 1e-6;

std::string fileNameOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

Player::Player(const Clock* clock, Diagnostics::Sink sink) : clock_(clock), sink_(std::move(sink)) {
    if (!clock_) {
        ownClock_ = std::make_unique<SteadyClock>();
        clock_ = ownClock_.get();
    }
    lastTick_ = clock_->nowMs();
}

Player::~Player() {
    root_.reset();
    scripts_.reset();
    loader_.reset();
    retired_.clear();
}

void Player::setMovie(const std::string& path) {
    if (path.empty() || path == " ") {
        unload();
        return;
    }
    unload();
    path_ = path;
    diag_ = std::make_shared<Diagnostics>(fileNameOf(path), sink_);
    movie_ = std::make_shared<Movie>();
    load(std::make_unique<Loader>(path, movie_, diag_));
}

void Player::setMovieData(std::vector<uint8_t> bytes, const std::string& name) {
    unload();
    path_ = name;
    diag_ = std::make_shared<Diagnostics>(name, sink_);
    movie_ = std::make_shared<Movie>();
    load(std::make_unique<Loader>(std::move(bytes), movie_, diag_));
}

void Player::load(std::unique_ptr<Loader> loader) {
    loader_ = std::move(loader);
    resetContext();
    ctx_.movie = movie_.get();
    ctx_.diag = diag_.get();
    ctx_.sound = &sound_;
    sound_.setMovie(movie_.get(), diag_.get());
    sound_.mixer()->setPaused(true);
    running_ = false;
    rootPlaying_ = false;
    pendingMs_ = 0;
}

// A fresh context for a new movie; the change count runs on, so the new movie's pictures
// never share a count with the old one's.
void Player::resetContext() {
    const uint64_t changes = ctx_.displayChanges + 1;
    ctx_ = PlayContext{};
    ctx_.displayChanges = changes;
}

void Player::unload() {
    root_.reset();
    ++ctx_.displayChanges;
    queue_.clear();
    ctx_.scripts = nullptr;
    scripts_.reset();
    if (loader_) {
        loader_->cancel();
        retired_.push_back(std::move(loader_));
    }
    std::erase_if(retired_, [](const std::unique_ptr<Loader>& l) { return l->finished(); });
    sound_.setMovie(nullptr, nullptr);
    movie_.reset();
    path_.clear();
    running_ = false;
    rootPlaying_ = false;
}

// Makes the root timeline once the first frame has arrived, entering it as the control does
// on load: its actions run, and the play state asked for so far applies.
void Player::pump() {
    if (!retired_.empty())
        std::erase_if(retired_, [](const std::unique_ptr<Loader>& l) { return l->finished(); });
    if (root_ || !movie_ || !movie_->headerReady() || movie_->root()->framesLoaded() == 0) return;
    scripts_ = makeScriptEngine(movie_->file.version, ctx_, *clock_);
    scripts_->setTrace(trace_);
    ctx_.scripts = scripts_.get();
    ctx_.startMs = clock_->nowMs();
    root_ = std::make_shared<Timeline>(movie_->root(), ctx_, std::weak_ptr<Timeline>{}, 0);
    ctx_.root = root_.get();
    ctx_.work = 0;
    ctx_.full = false;
    root_->setPlaying(rootPlaying_);
    ctx_.queue = &queue_;
    root_->gotoFrame(0);
    runQueue();
    if (scripts_) scripts_->endStep(*root_);
    ctx_.queue = nullptr;
    rootPlaying_ = root_->playing();
}

void Player::runQueue() {
    int blocks = 0;
    while (!queue_.empty()) {
        QueuedActions q = std::move(queue_.front());
        queue_.pop_front();
        // Every action run counts as work, so long blocks that only jump are bounded too.
        if (scripts_) scripts_->run(q);
        if ((++blocks >= kMaxActionBlocksPerTick && !queue_.empty()) ||
            ctx_.work > kMaxWorkPerTick) {
            diag_->report("limit-actions",
                          "frame actions did more work in one step than allowed; cut off");
            queue_.clear();
            break;
        }
    }
}

// True while a step may change something: a timeline plays on, or scripts run each frame.
bool Player::canStep() const {
    return !root_ || root_->canChange() || (scripts_ && scripts_->wantsFrames());
}

void Player::play() {
    // Time that passed while nothing could move is not owed to the movie.
    if (!running_ || !canStep()) {
        lastTick_ = clock_->nowMs();
        pendingMs_ = 0;
    }
    running_ = true;
    rootPlaying_ = true;
    sound_.mixer()->setPaused(false);
    if (root_) root_->setPlaying(true);
}

// Stopping halts the movie's sound with it; event sounds go on where they were at play().
void Player::stop() {
    running_ = false;
    rootPlaying_ = false;
    sound_.mixer()->setPaused(true);
    if (root_) root_->setPlaying(false);
}

void Player::setBackgroundColor(int32_t bbggrr) {
    if (bbggrr == -1) {
        bgOverride_.reset();
        return;
    }
    bgOverride_ = QColor(bbggrr & 0xff, (bbggrr >> 8) & 0xff, (bbggrr >> 16) & 0xff);
}

void Player::setBGColor(const std::string& text) {
    if (text == "-1") {
        bgOverride_.reset();
        return;
    }
    std::string hex = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    if (hex.size() != 6 || !std::all_of(hex.begin(), hex.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c));
        }))
        return;
    unsigned v = static_cast<unsigned>(std::stoul(hex, nullptr, 16));
    bgOverride_ = QColor((v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff);
}

void Player::setQuality2(const std::string& text) {
    std::string q = lower(text);
    if (q == "high" || q == "best" || q == "autohigh")
        quality_ = Quality::High;
    else if (q == "medium")
        quality_ = Quality::Medium;
    else if (q == "low" || q == "autolow")
        quality_ = Quality::Low;
}

int Player::totalFrames() const {
    if (!movie_ || !movie_->headerReady()) return 0;
    int loaded = movie_->root()->framesLoaded();
    if (movie_->state() == Movie::State::Loading)
        return std::max<int>(movie_->header.frameCount, loaded);
    return loaded;
}

bool Player::playing() const {
    if (!movie_ || !running_) return false;
    return root_ ? root_->playing() : rootPlaying_;
}

void Player::gotoFrame(int frame) {
    pump();
    if (!root_) return;
    ctx_.queue = nullptr;
    ctx_.work = 0;
    ctx_.full = false;
    root_->gotoFrame(frame);
}

int Player::currentFrame() const {
    return root_ ? std::max(0, root_->currentFrame()) : 0;
}

int Player::percentLoaded() const {
    return movie_ ? movie_->percentLoaded() : 0;
}

double Player::frameRate() const {
    if (!movie_ || !movie_->headerReady()) return 12;
    double rate = movie_->header.frameRate;
    return rate <= 0 ? 12 : std::clamp(rate, 0.1, 120.0);
}

bool Player::tick() {
    int64_t now = clock_->nowMs();
    int64_t elapsed = std::max<int64_t>(0, now - lastTick_);
    lastTick_ = now;
    return advance(static_cast<int>(std::min<int64_t>(elapsed, 1 << 30)));
}

bool Player::advance(int ms) {
    pump();
    if (running_) passSoundTime(ms);
    if (!root_ || !running_) {
        sound_.deliverCompletions();
        return false;
    }
    const uint64_t before = ctx_.displayChanges;
    for (int i = planFrames(ms).steps; i > 0; --i) step();
    sound_.deliverCompletions();
    return ctx_.displayChanges != before;
}

// The stream that paces the movie, while an output takes the sound: the root's, else the
// one a sprite started first. Every playing timeline steps once a step, so following the
// sprite's stream keeps that sprite on its sound and the rest at the rate it sets.
Player::Pacer Player::pacer() const {
    if (!root_ || !running_ || !sound_.mixer()->attached()) return {};
    std::shared_ptr<const Timeline> t = root_;
    if (!root_->streamVoice()) t = sound_.firstStreamOwner();
    if (!t || !t->streamVoice() || !t->def().stream()) return {};
    const int64_t pos = sound_.mixer()->heardPosition(t->streamVoice());
    if (pos < 0 || pos >= t->def().stream()->length()) return {};
    return {std::move(t), pos};
}

Player::FramePlan Player::planFrames(int ms) {
    FramePlan plan;
    if (!root_ || !running_) return plan;
    if (const Pacer p = pacer(); p.timeline) {
        plan.bySound = true;
        pendingMs_ = 0;
        plan.steps =
            std::clamp(p.timeline->def().stream()->frameAt(p.pos) - p.timeline->currentFrame(), 0,
                       kMaxSoundSteps);
        return plan;
    }
    const double interval = 1000.0 / frameRate();
    pendingMs_ += std::max(0, ms);
    // Sums of thirds of milliseconds are not exact: a frame due now is not left for later.
    while (pendingMs_ >= interval - kDueSlackMs) {
        if (plan.steps == kMaxStepsPerCall) {
            pendingMs_ = std::fmod(pendingMs_, interval);
            break;
        }
        pendingMs_ -= interval;
        ++plan.steps;
    }
    return plan;
}

// With no output pulling the mixer, sounds still take their time, so that they end, their
// completions come and new ones can start.
void Player::passSoundTime(int ms) {
    if (sound_.mixer()->attached()) return;
    silentMs_ += std::max(0, ms);
    const int frames = static_cast<int>(silentMs_ * Mixer::kRate / 1000.0);
    silentMs_ -= frames * 1000.0 / Mixer::kRate;
    sound_.mixer()->skip(frames);
}

int64_t Player::nextFrameInMs() const {
    if (!movie_ || !running_) return -1;
    // Followed by its sound, the next frame is due when the sound reaches it.
    if (const Pacer p = pacer(); p.timeline) {
        const int64_t next = p.timeline->def().stream()->frameStart(p.timeline->currentFrame() + 1);
        if (next >= 0) return std::max<int64_t>(0, (next - p.pos) * 1000 / Mixer::kRate);
    }
    // Until the first frame is there, the loader is waited for at the movie's rate.
    if (!canStep()) return -1;
    const double interval = 1000.0 / frameRate();
    const double elapsed = static_cast<double>(std::max<int64_t>(0, clock_->nowMs() - lastTick_));
    return std::max<int64_t>(
        0, static_cast<int64_t>(std::ceil(interval - pendingMs_ - elapsed - kDueSlackMs)));
}

bool Player::step() {
    ++ctx_.tick;
    ctx_.work = 0;
    ctx_.full = false;
    ctx_.queue = &queue_;
    root_->advance(loop_);
    runQueue();
    sound_.deliverCompletions();
    std::vector<int> ended = sound_.takeEnded();
    if (scripts_ && root_) {
        scripts_->soundsEnded(ended);
        scripts_->frameEvents(*root_);
        runQueue();
        scripts_->endStep(*root_);
    }
    ctx_.queue = nullptr;
    return true;
}

std::optional<std::string> Player::scriptVariable(const std::string& name) {
    pump();
    return scripts_ ? scripts_->variable(name) : std::nullopt;
}

void Player::setTrace(bool on) {
    trace_ = on;
    if (scripts_) scripts_->setTrace(on);
}

std::string Player::failure() const {
    if (!movie_ || movie_->state() != Movie::State::Failed || !diag_) return {};
    const std::string why = diag_->first();
    return why.empty() ? std::string("not readable") : why;
}

QColor Player::background() const {
    if (bgOverride_) return *bgOverride_;
    // A movie that could not be loaded leaves the pane black, as without a movie (it was white).
    if (!movie_ || movie_->state() == Movie::State::Failed) return Qt::black;
    if (auto c = movie_->background()) return QColor(c->r, c->g, c->b);
    return Qt::white;
}

FrameSnapshot Player::snapshot() {
    pump();
    FrameSnapshot s;
    s.background = background();
    if (root_) {
        s.hasMovie = true;
        s.frame = movie_->header.frame;
        Stage::collect(*root_, s);
        if (s.pathsCut && diag_)
            diag_->report("limit-frame-paths", "a frame draws more than " +
                                                   std::to_string(Stage::kFramePathElements) +
                                                   " path elements; what lies beyond is not drawn");
    }
    return s;
}

void Player::render(QImage& target) {
    Stage::paint(snapshot(), target, quality_);
}

bool Player::waitUntilLoaded(int timeoutMs) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (loader_ && !loader_->finished()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    pump();
    return true;
}

}  // namespace swf
