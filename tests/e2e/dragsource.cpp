// A window for the end-to-end tests that drags the files named on its command line, from a
// press of a mouse button over it, the way a file manager does. It says on standard output
// when the drag starts ("dragging"), when a window under the pointer takes the files
// ("taken") and how the drag ended ("dropped" or "refused").
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

void say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

class DragSource : public QWidget {
  public:
    explicit DragSource(QList<QUrl> urls) : urls_(std::move(urls)) {}

  protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* data = new QMimeData;
        data->setUrls(urls_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        QObject::connect(drag, &QDrag::actionChanged, [](Qt::DropAction a) {
            if (a == Qt::CopyAction) say("taken");
        });
        say("dragging");
        say(drag->exec(Qt::CopyAction) == Qt::CopyAction ? "dropped" : "refused");
    }

  private:
    QList<QUrl> urls_;
};

}  // namespace

// Usage: kvadrik-dragsource X Y FILE...  (the window's top-left corner on the screen)
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 4) return 2;
    QList<QUrl> urls;
    for (const QString& f : args.mid(3)) urls << QUrl::fromLocalFile(f);
    DragSource w(urls);
    w.setWindowTitle(QStringLiteral("kvadrik drag source"));
    w.setWindowFlags(Qt::FramelessWindowHint);
    w.setGeometry(args[1].toInt(), args[2].toInt(), 80, 80);
    w.show();
    return QApplication::exec();
}
