#include "skinfile/picturepreload.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include "skinfile/pagedpicture.h"
#include "skinfile/repeatedrun.h"

namespace {

QString keyOf(const QString& file) {
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

// The file's size and modification time, to the nanosecond, read with one stat: QFileInfo's
// modification time is a local time, and working it out looked up the time zone for every
// picture of the skin.
PicturePreload::Stamp stampOf(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return {};
    return {qint64{st.st_size}, qint64{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec};
}

}  // namespace

PicturePreload& PicturePreload::instance() {
    static PicturePreload p;
    return p;
}

PicturePreload::~PicturePreload() {
    finish();
}

tk::BoxPicture PicturePreload::decode(const QString& file) {
    // Skins are Windows bitmaps: Qt reads those itself, and only a picture that is not one
    // is worth looking at every image plugin for (which loads them all, at every start).
    QFile f(file);
    if (f.open(QIODevice::ReadOnly) && f.peek(2) == "BM") {
        QImageReader bmp(&f, "bmp");
        bmp.setAutoDetectImageFormat(false);
        std::optional<QImage> image = readIntoPages(bmp);
        if (!image) image = bmp.read();
        if (!image->isNull()) return keptPicture(*image);
    }
    QImageReader reader(file);
    reader.setDecideFormatFromContent(true);
    return keptPicture(reader.read());
}

void PicturePreload::start(std::function<QString()> folder, int threads) {
    finish();
    std::lock_guard lock(mutex_);
    stopped_ = false;
    listing_ = true;
    threads_.emplace_back([this, folder = std::move(folder), threads] {
        list(folder(), threads);
        work();
    });
}

// The subfolders' bitmaps first (the loader reads the buttons, pictures and sliders before
// the frame pieces), none when there are too many.
QStringList PicturePreload::bitmapsIn(const QString& folder) {
    if (folder.isEmpty()) return {};
    const QDir root(folder);
    QStringList dirs = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    dirs.append(QString());
    QStringList files;
    qint64 bytes = 0;
    for (const QString& d : dirs) {
        const QDir dir(d.isEmpty() ? folder : root.filePath(d));
        // By the name's end, as "*.bmp" matches, without QDir compiling a pattern for it.
        for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
            if (!fi.fileName().endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive)) continue;
            bytes += fi.size();
            files.append(fi.absoluteFilePath());
        }
        if (files.size() > kMaxFiles || bytes > kMaxBytes) return {};
    }
    return files;
}

void PicturePreload::list(const QString& folder, int threads) {
    const QStringList files = bitmapsIn(folder);
    std::lock_guard lock(mutex_);
    listing_ = false;
    done_.notify_all();
    if (stopped_) return;
    undecoded_ = int(files.size());
    for (const QString& f : files) {
        const QString key = keyOf(f);
        entries_.insert(key, std::make_shared<Entry>());
        queue_.push_back(key);
    }
    for (qsizetype i = 1; i < std::min<qsizetype>(threads, files.size()); ++i)
        threads_.emplace_back([this] { work(); });
}

void PicturePreload::work() {
    std::unique_lock lock(mutex_);
    while (!queue_.empty()) {
        const QString file = queue_.front();
        queue_.pop_front();
        const std::shared_ptr<Entry> e = entries_.value(file);
        if (e && e->state == Entry::Waiting) decodeEntry(lock, file, *e);
    }
}

// Decodes outside the lock.
void PicturePreload::decodeEntry(std::unique_lock<std::mutex>& lock, const QString& file,
                                 Entry& e) {
    e.state = Entry::Decoding;
    lock.unlock();
    const Stamp stamp = stampOf(file);
    tk::BoxPicture image = decode(file);
    lock.lock();
    e.stamp = stamp;
    e.image = std::move(image);
    e.state = Entry::Done;
    --undecoded_;
    done_.notify_all();
}

std::optional<tk::BoxPicture> PicturePreload::take(const QString& file) {
    const QString key = keyOf(file);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !listing_; });
    const std::shared_ptr<Entry> e = entries_.take(key);
    if (!e) return std::nullopt;
    if (e->state == Entry::Waiting) decodeEntry(lock, key, *e);
    done_.wait(lock, [&] { return e->state == Entry::Done; });
    lock.unlock();
    if (stampOf(file) != e->stamp) return decode(file);
    return std::move(e->image);
}

void PicturePreload::wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !listing_ && undecoded_ == 0; });
}

void PicturePreload::finish() {
    std::unique_lock lock(mutex_);
    stopped_ = true;
    queue_.clear();
    // The first thread may still be starting the others.
    while (!threads_.empty()) {
        std::thread t = std::move(threads_.back());
        threads_.pop_back();
        lock.unlock();
        t.join();
        lock.lock();
    }
    entries_.clear();
    listing_ = false;
    undecoded_ = 0;
}
