// The anchors of the start-up benchmark. Without arguments: the barest Qt Widgets window,
// one colour, shown at start and left open until the process is ended. With "monitor": the
// same window reading the pointer's place every 30 ms, what the player's playback monitor
// costs at the least. With "blit FPS": a full-screen window showing ready frames at that
// rate, each a whole-window copy of a prepared image, what showing a movie costs at the least;
// "blit FPS WxH" shows them in a window of that size instead. With "WxH" alone: the barest
// window at that size (a window's pixels cost memory and painting by its size).
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Blitter : public QWidget {
  public:
    explicit Blitter(int fps) {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            next_ ^= 1;
            update();
        });
        timer_.start(1000 / fps);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void resizeEvent(QResizeEvent*) override {
        for (int i = 0; i < 2; ++i) {
            frames_[i] = QImage(size(), QImage::Format_ARGB32_Premultiplied);
            frames_[i].fill(i ? QColor(30, 60, 200) : QColor(200, 60, 30));
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, frames_[next_]);
    }

  private:
    QTimer timer_;
    QImage frames_[2];
    int next_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if ((argc == 3 || argc == 4) && QByteArray(argv[1]) == "blit") {
        Blitter b(std::max(1, QByteArray(argv[2]).toInt()));
        const QList<QByteArray> size =
            argc == 4 ? QByteArray(argv[3]).split('x') : QList<QByteArray>();
        if (size.size() == 2) {
            b.resize(std::max(1, size[0].toInt()), std::max(1, size[1].toInt()));
            b.show();
        } else {
            b.showFullScreen();
        }
        return app.exec();
    }
    QTimer monitor;
    if (argc == 2 && QByteArray(argv[1]) == "monitor") {
        QObject::connect(&monitor, &QTimer::timeout, [] {
            static QPoint last;
            last = QCursor::pos();
        });
        monitor.start(30);
    }
    QWidget w;
    w.setWindowTitle(QStringLiteral("anchor"));
    QPalette p = w.palette();
    p.setColor(QPalette::Window, QColor(200, 30, 30));
    w.setPalette(p);
    w.setAutoFillBackground(true);
    const QList<QByteArray> size = argc == 2 ? QByteArray(argv[1]).split('x') : QList<QByteArray>();
    if (size.size() == 2)
        w.resize(std::max(1, size[0].toInt()), std::max(1, size[1].toInt()));
    else
        w.resize(400, 300);
    w.show();
    return app.exec();
}
