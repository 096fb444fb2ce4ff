#include "remote/mediaremote.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/services/clock.h"
#include "platform/services/reports.h"
#include "playlist/entries.h"

using platform::MediaState;

namespace {

const QString kBusName = QStringLiteral("org.mpris.MediaPlayer2.kvadrik");
constexpr int64_t kUsPerSecond = 1000000;
// A position further than this from where playing on would have taken it was a jump.
constexpr int64_t kJumpUs = 500000;

int64_t framesToUs(int32_t frames, int32_t fps) {
    return fps > 0 ? int64_t{frames} * kUsPerSecond / fps : 0;
}

// The properties whose change the desktop is told of, by their names on the bus. The
// position moves all the time and is read when wanted; its jumps are told apart.
QStringList changes(const MediaState& a, const MediaState& b) {
    QStringList out;
    if (a.status != b.status) out << QStringLiteral("PlaybackStatus");
    if (a.trackId != b.trackId || a.title != b.title || a.url != b.url || a.lengthUs != b.lengthUs)
        out << QStringLiteral("Metadata");
    if (a.volume != b.volume) out << QStringLiteral("Volume");
    if (a.canGoNext != b.canGoNext) out << QStringLiteral("CanGoNext");
    if (a.canGoPrevious != b.canGoPrevious) out << QStringLiteral("CanGoPrevious");
    if (a.canPlay != b.canPlay) out << QStringLiteral("CanPlay");
    if (a.canPause != b.canPause) out << QStringLiteral("CanPause");
    if (a.canSeek != b.canSeek) out << QStringLiteral("CanSeek");
    return out;
}

// A bus object path for a movie: the same movie keeps its id while it plays on.
QString trackIdOf(const QString& url) {
    return QStringLiteral("/org/kvadrik/movie/m") +
           QString::number(qHash(url), 16).rightJustified(16, QLatin1Char('0'));
}

}  // namespace

MediaRemote::MediaRemote(platform::MediaBus& bus, platform::Clock& clock,
                         platform::Reports& reports, Player& player)
    : bus_(bus), clock_(clock), reports_(reports), player_(player) {}

MediaRemote::~MediaRemote() {
    if (onBus_) bus_.stop();
}

void MediaRemote::start() {
    if (onBus_) return;
    onBus_ = true;
    bus_.start(*this, [this](const QString& why) {
        onBus_ = false;
        reports_.report(
            kBusName,
            why + QStringLiteral("; media keys and desktop players cannot reach the player"));
    });
    if (!onBus_) return;
    last_ = read();
    lastAtMs_ = clock_.nowMs();
    bus_.publish(last_, {});
}

void MediaRemote::leave() {
    if (!onBus_) return;
    onBus_ = false;
    bus_.stop();
}

void MediaRemote::refresh() {
    if (!onBus_) return;
    const MediaState now = read();
    const QStringList changed = changes(last_, now);
    if (!seeking_) tellSeek(now);
    last_ = now;
    lastAtMs_ = clock_.nowMs();
    bus_.publish(now, changed);
}

// Told when the same movie is somewhere playing on could not have taken it: a seek from the
// skin or the keys, a movie starting over.
void MediaRemote::tellSeek(const MediaState& now) {
    if (now.url.isEmpty() || now.trackId != last_.trackId || last_.lengthUs == 0) return;
    int64_t expected = last_.positionUs;
    if (last_.status == MediaState::Status::Playing)
        expected += (clock_.nowMs() - lastAtMs_) * 1000;
    if (std::llabs(now.positionUs - expected) > kJumpUs) bus_.seeked(now.positionUs);
}

// The row found last is tried before the playlist is searched again: the state is read on
// every monitor tick, and a playlist may hold tens of thousands of rows.
int MediaRemote::entryOfMovie(const QString& movie) {
    const int n = player_.entries(), cur = player_.current();
    if (cur >= 0 && cur < n && player_.path(cur) == movie) return cur;
    if (foundEntry_ >= 0 && foundEntry_ < n && player_.path(foundEntry_) == movie)
        return foundEntry_;
    foundEntry_ = -1;
    for (int i = 0; i < n && foundEntry_ < 0; ++i)
        if (player_.path(i) == movie) foundEntry_ = i;
    return foundEntry_;
}

MediaState MediaRemote::read() {
    MediaState s;
    const QString movie = player_.movie();
    const int n = player_.entries(), cur = player_.current();
    const int32_t fps = player_.fps();
    s.volume = std::clamp(player_.volume(), 0.0, 1.0);
    s.canGoNext = n > 0 && cur < n - 1;
    s.canGoPrevious = cur > 0 && cur < n;
    s.canPlay = n > 0 || !movie.isEmpty();
    if (movie.isEmpty()) return s;

    const bool playing = player_.Playing().value_or(false);
    s.status =
        player_.payzed() && !playing ? MediaState::Status::Paused : MediaState::Status::Playing;
    if (movie != addressOf_) {
        addressOf_ = movie;
        address_ =
            QUrl::fromLocalFile(QFileInfo(movie).absoluteFilePath()).toString(QUrl::FullyEncoded);
        trackId_ = trackIdOf(address_);
    }
    s.url = address_;
    s.trackId = trackId_;
    const int entry = entryOfMovie(movie);
    s.title = entry >= 0 ? player_.name(entry) : playlist::fileName(movie);
    const int32_t total = player_.TotalFrames().value_or(0);
    s.lengthUs = framesToUs(total, fps);
    s.positionUs = framesToUs(player_.CurrentFrame().value_or(0), fps);
    s.canPause = true;
    s.canSeek = s.lengthUs > 0 && player_.PercentLoaded().value_or(0) > 0;
    return s;
}

void MediaRemote::raise() {
    player_.raise();
    refresh();
}

void MediaRemote::quit() {
    player_.quit();
}

// A paused movie resumes; a stopped player plays the current entry, or the first one when
// none is current.
void MediaRemote::play() {
    const MediaState s = read();
    if (s.status == MediaState::Status::Paused)
        player_.Pause();
    else if (s.status == MediaState::Status::Stopped) {
        if (player_.current() >= 0)
            player_.playCurrent();
        else if (player_.entries() > 0)
            player_.nextt();
    }
    refresh();
}

// Should the pause be on while the movie plays (a script's own play), it is turned off
// first, so the pause really stops the movie.
void MediaRemote::pause() {
    if (read().status != MediaState::Status::Playing) return;
    if (player_.payzed()) player_.Pause();
    player_.Pause();
    refresh();
}

void MediaRemote::playPause() {
    if (read().status == MediaState::Status::Playing)
        pause();
    else
        play();
}

void MediaRemote::stop() {
    if (!player_.movie().isEmpty()) player_.Stopp();
    refresh();
}

void MediaRemote::next() {
    if (!read().canGoNext) return;
    player_.nextt();
    refresh();
}

void MediaRemote::previous() {
    if (!read().canGoPrevious) return;
    player_.prevv();
    refresh();
}

// Before the start the movie starts over; past its end is as the next entry.
void MediaRemote::seek(int64_t offsetUs) {
    const MediaState s = read();
    if (!s.canSeek) return;
    const int64_t to = s.positionUs + offsetUs;
    if (to > s.lengthUs) {
        next();
        return;
    }
    goTo(std::max<int64_t>(to, 0));
}

void MediaRemote::setPosition(const QString& trackId, int64_t positionUs) {
    const MediaState s = read();
    if (!s.canSeek || trackId != s.trackId || positionUs < 0 || positionUs > s.lengthUs) return;
    goTo(positionUs);
}

void MediaRemote::goTo(int64_t positionUs) {
    const int32_t fps = player_.fps();
    if (fps <= 0) return;
    const auto frame = static_cast<int32_t>(
        std::llround(static_cast<double>(positionUs) * fps / static_cast<double>(kUsPerSecond)));
    player_.seekFrame(frame);
    seeking_ = true;
    refresh();
    seeking_ = false;
    bus_.seeked(last_.positionUs);
}

QString MediaRemote::openUri(const QString& uri) {
    const QUrl url(uri);
    if (!url.isValid() || !url.isLocalFile())
        return QStringLiteral("only file: addresses can be opened: ") + uri;
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile()) return QStringLiteral("no such file: ") + file.filePath();
    const QString why = player_.addAndPlay(file.absoluteFilePath());
    refresh();
    return why;
}

void MediaRemote::setVolume(double volume) {
    if (std::isnan(volume)) return;
    player_.vol(std::round(std::clamp(volume, 0.0, 1.0) * 10000.0) / 10000.0);
    refresh();
}
