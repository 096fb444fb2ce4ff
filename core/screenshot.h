#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

namespace platform {
class ScreenService;
class Reports;
}  // namespace platform
namespace tk {
class PictureBox;
}

// What a screenshot reads and writes of the windows around it.
class ScreenshotHost {
  public:
    virtual ~ScreenshotHost() = default;
    // The video pane on the screen, twips: the skin window's Left and Top plus the pane's
    // Left and Top, and the pane's Width and Height.
    virtual QRectF paneTwips() const = 0;
    // The screenshot folder text, used unchanged as the file name's prefix.
    virtual QString shotFolder() const = 0;
    // The text of the selected playlist row, empty when none is selected.
    virtual QString entryName() const = 0;
    // Elapsed whole seconds of the current movie.
    virtual int elapsedSeconds() const = 0;
    // The pane as the program draws it (the movie with the on-screen message over it), in
    // pixels of the pane's size: the picture when the screen cannot be read.
    virtual QImage paneRendering() const = 0;
    // The hidden picture box that crops the capture to the pane.
    virtual tk::PictureBox& cropBox() = 0;
    // Shows an on-screen message.
    virtual void message(const QString& text) = 0;
};

// The screenshot: what the screen shows over the video pane, saved as a Windows bitmap.
class Screenshot {
  public:
    // screen may be null: the pane's own rendering is saved then.
    Screenshot(platform::ScreenService& screen, platform::Reports& reports, ScreenshotHost& host);

    // Folder text, entry name, seconds and ".bmp", with nothing put between them.
    static QString fileName(const QString& folder, const QString& entry, int seconds);
    // The screen rectangle (pixels) whose top-left pixel is the pane's: the copy's offset is
    // the rounded negated position div 15, its size the pane's width and height in pixels.
    static QRect captureRect(const QRectF& paneTwips);
    // Writes img as a BMP file at path, replacing a file of that name; nothing is left
    // behind when it fails. Returns the error text, empty on success.
    static QString writeBmp(const QImage& img, const QString& path);

    // Takes the picture, saves it when the folder text is not empty and shows "Save" (or,
    // when the file could not be written, a message that the save failed, with one line on
    // standard error).
    void scrshot();

  private:
    QImage capture(const QRectF& pane) const;

    platform::ScreenService& screen_;
    platform::Reports& reports_;
    ScreenshotHost& host_;
};
