#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/toolkit/boxpicture.h"

// The pictures of one skin folder decoded ahead, on threads of their own, while the program
// is still starting (the display connection, the fonts); the skin loader takes each one as it
// reaches it. A picture the loader asks for before a thread has started on it is decoded on
// the loader's own thread, so the loader never waits longer than the decoding itself takes.
// A file changed since it was decoded is read again. One per process: PicturePreload::instance().
class PicturePreload {
  public:
    static constexpr int kMaxFiles = 512;
    static constexpr qint64 kMaxBytes = qint64{64} << 20;

    static PicturePreload& instance();
    PicturePreload() = default;
    ~PicturePreload();
    PicturePreload(const PicturePreload&) = delete;
    PicturePreload& operator=(const PicturePreload&) = delete;

    // Starts, on a thread, listing the bitmaps of the folder `folder()` gives (a skin's picture
    // folder, worked out on that thread) and of its subfolders, and decoding them there and on
    // threads - 1 more, the subfolders' first; drops what an earlier start left. A folder of
    // more than kMaxFiles bitmaps or kMaxBytes of them is left to the loader.
    void start(std::function<QString()> folder, int threads = 3);
    // The decoded picture of `file`, when it was among those started; it is handed out once.
    // Waits for the folder's listing (a few directory reads) and for that picture.
    std::optional<tk::BoxPicture> take(const QString& file);
    // Waits until the folder is listed and every picture in it decoded.
    void wait();
    // Stops the threads and drops every picture not taken.
    void finish();

    // How the loader decodes a picture file, as a picture box keeps it (keptPicture); a null
    // picture when it cannot be.
    static tk::BoxPicture decode(const QString& file);

    // What tells a file changed since it was decoded.
    struct Stamp {
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };

  private:
    struct Entry {
        enum State { Waiting, Decoding, Done } state = Waiting;
        Stamp stamp;
        tk::BoxPicture image;
    };
    static QStringList bitmapsIn(const QString& folder);
    void list(const QString& folder, int threads);
    void work();
    void decodeEntry(std::unique_lock<std::mutex>& lock, const QString& file, Entry& e);

    std::mutex mutex_;
    std::condition_variable done_;
    // Shared, so that a thread decoding or waiting keeps its entry whatever the others drop.
    QHash<QString, std::shared_ptr<Entry>> entries_;
    std::deque<QString> queue_;
    std::vector<std::thread> threads_;
    bool stopped_ = false;
    bool listing_ = false;  // the folder is not yet listed
    int undecoded_ = 0;
};
