#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <future>

// The program's icon (for windows without one of their own, and the tray), read from its file
// on a thread of its own while the forms are made: reading an icon file loads Qt's image
// plugins, which took 1-3 ms before the first paint on the UI thread.
class AppIconLoad {
  public:
    // Starts reading every image of the file (an .ico holds several sizes).
    explicit AppIconLoad(const QString& file);
    ~AppIconLoad();
    AppIconLoad(const AppIconLoad&) = delete;
    AppIconLoad& operator=(const AppIconLoad&) = delete;

    // On the UI thread, before the windows are first shown: waits for the images and makes them
    // the application's window icon. A file without images leaves the icon as it was.
    void apply();

    // Every image of the file, in its order; none when it cannot be read.
    static QList<QImage> read(const QString& file);

  private:
    std::future<QList<QImage>> images_;
};
