#include "frontend/formwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "frontend/outlinecut.h"
#include "frontend/pixelratio.h"
#include "frontend/windowsystem.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/toolkit.h"

namespace frontend {

namespace {

// The local files a drag carries, in its order; other addresses are left out.
QStringList draggedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

struct Guard {
    int& n;
    explicit Guard(int& v) : n(v) { ++n; }
    ~Guard() { --n; }
};

}  // namespace

FormWindow::FormWindow(tk::Form* f) : Mirror<QWidget>(f) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    const Qt::WindowFlags want = wantedFlags();
    setShapedBackground(want);
    setWindowFlags(want);
    setAcceptDrops(true);
}

// A shaped window shows what lies under it outside its mask. On X11 the mask cuts the window
// itself; a Wayland compositor only takes the mask as the input region and shows the window's
// whole buffer, so a frameless window there is painted on a transparent buffer instead, which
// the mask leaves clear outside the outline.
void FormWindow::setShapedBackground(Qt::WindowFlags want) {
    setAttribute(Qt::WA_TranslucentBackground,
                 !WindowSystem::platformPlacesWindows() && (want & Qt::FramelessWindowHint));
}

tk::Form* FormWindow::form() const {
    return tk::Toolkit::instance().alive(control) ? static_cast<tk::Form*>(control) : nullptr;
}

bool FormWindow::parked() const {
    const tk::Form* f = static_cast<const tk::Form*>(control);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return false;
    const QRect r(toPixels(f->Left()), toPixels(f->Top()), std::max(1, toPixels(f->Width())),
                  std::max(1, toPixels(f->Height())));
    return !r.intersects(screen->virtualGeometry());
}

Qt::WindowFlags FormWindow::wantedFlags() const {
    const tk::Form* f = static_cast<const tk::Form*>(control);
    Qt::WindowFlags fl = f->ShowInTaskbar() ? Qt::Window : Qt::Tool;
    if (parked()) return fl | Qt::FramelessWindowHint;
    switch (f->BorderStyle()) {
        case tk::BorderNone:
            fl |= Qt::FramelessWindowHint;
            break;
        case tk::BorderFixedSingle:
        case tk::BorderFixedDialog:
        case tk::BorderFixedToolWindow:
            fl |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
            break;
        default:
            break;
    }
    if (f->topmost()) fl |= Qt::WindowStaysOnTopHint;
    return fl;
}

void FormWindow::sync(unsigned props) {
    tk::Form* f = form();
    if (!f) return;
    Guard g(syncing_);
    if (props & (tk::PropWindow | tk::PropStyle)) {
        applyFlags();
        setWindowIcon(QIcon(QPixmap::fromImage(f->Icon())));
        applyOpacity();
    }
    if (props & tk::PropText) setWindowTitle(f->Caption());
    if (props & tk::PropGeometry) {
        applyFlags();
        applyOpacity();
        applyGeometry();
    }
    if (props & (tk::PropVisible | tk::PropWindow)) applyState();
    // A new window is not raised over the others: only an explicit ZOrder does that.
    if (props != tk::PropAll && (props & tk::PropZOrder) && isVisible()) raise();
    update();
}

void FormWindow::applyShape(const std::optional<QRegion>& region) {
    if (region)
        setMask(*region);
    else
        clearMask();
    if (WindowSystem::platformPlacesWindows()) return;
    if (!cut_) cut_ = new OutlineCut(this);
    cut_->setOutline(region ? *region : QRegion());
}

void FormWindow::keepShapeOnTop() {
    if (cut_ && cut_->isVisible()) cut_->raise();
}

void FormWindow::applyOpacity() {
    const double want = parked() ? 0.0 : form()->opacity() / 255.0;
    if (windowOpacity() != want) setWindowOpacity(want);
}

void FormWindow::applyFlags() {
    const Qt::WindowFlags want = wantedFlags();
    if (windowFlags() == want) return;
    // A shown window of the same type only changes its hints (stays on top, frame): tell
    // the window system directly, which keeps the window, its place, mask and focus.
    if (isVisible() && windowHandle() && (want & Qt::WindowType_Mask) == windowType()) {
        overrideWindowFlags(want);
        windowHandle()->setFlags(want);
        return;
    }
    // Otherwise Qt hides the window to change them: show it again where it was, without
    // taking the focus from the window the user is in.
    const bool shown = isVisible();
    setShapedBackground(want);
    setWindowFlags(want);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    applyGeometry();
    if (shown) show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void FormWindow::applyGeometry() {
    tk::Form* f = form();
    const QSize client(std::max(1, toPixels(f->ScaleWidth())),
                       std::max(1, toPixels(f->ScaleHeight())));
    const QPoint at(toPixels(f->Left()), toPixels(f->Top()));
    if (parked()) {
        if (geometry() != QRect(at, QSize(1, 1))) setGeometry(QRect(at, QSize(1, 1)));
        return;
    }
    if (f->BorderStyle() == tk::BorderNone) {
        if (geometry() != QRect(at, client)) setGeometry(QRect(at, client));
        return;
    }
    if (size() != client) resize(client);
    if (pos() != at) move(at);
}

void FormWindow::applyState() {
    tk::Form* f = form();
    if (!f->Visible()) {
        if (isVisible()) hide();
        return;
    }
    const Qt::WindowStates qs = windowState();
    switch (f->WindowState()) {
        case tk::StateMinimized:
            if (!(qs & Qt::WindowMinimized))
                isVisible() ? showMinimized() : setWindowState(Qt::WindowMinimized);
            break;
        case tk::StateMaximized:
            // A frameless form covers the screen by its geometry (the model set it) where
            // the program places its windows, and asks the compositor for full screen where
            // it cannot; a framed one asks the window manager.
            if (f->BorderStyle() != tk::BorderNone) {
                if (!(qs & Qt::WindowMaximized)) setWindowState(Qt::WindowMaximized);
            } else if (!WindowSystem::platformPlacesWindows()) {
                if (!(qs & Qt::WindowFullScreen)) setWindowState(Qt::WindowFullScreen);
            } else if (qs & (Qt::WindowMinimized | Qt::WindowMaximized)) {
                setWindowState(Qt::WindowNoState);
            }
            break;
        default:
            if (qs & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
                setWindowState(Qt::WindowNoState);
    }
    if (!isVisible()) show();
    applyGeometry();
}

void FormWindow::paintEvent(QPaintEvent*) {
    tk::Form* f = form();
    if (!f) return;
    QPainter p(this);
    setPictureScaling(p, devicePixelRatioF());
    p.fillRect(rect(), bgr(f->BackColor()));
    if (f->AutoRedraw()) p.drawImage(0, 0, f->image());
    // A compositor may take a window's size from its second frame only: weston's first
    // resize from the left or the top edge then moved the window by its whole width or
    // height. The first frame is followed by another.
    if (!painted_ && !WindowSystem::platformPlacesWindows())
        QMetaObject::invokeMethod(this, qOverload<>(&QWidget::update), Qt::QueuedConnection);
    painted_ = true;
}

void FormWindow::showEvent(QShowEvent*) {
    painted_ = false;
}

void FormWindow::moveEvent(QMoveEvent*) {
    tk::Form* f = form();
    if (!f || syncing_ || !isVisible() || parked() ||
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    const QPoint at = f->BorderStyle() == tk::BorderNone ? pos() : frameGeometry().topLeft();
    // Only a real move: the model keeps positions finer than a pixel.
    if (at.x() != toPixels(f->Left()) || at.y() != toPixels(f->Top()))
        f->Move(at.x() * tk::kTwipsPerPixel, at.y() * tk::kTwipsPerPixel);
}

void FormWindow::resizeEvent(QResizeEvent*) {
    if (cut_) cut_->follow();
    tk::Form* f = form();
    if (!f || syncing_ || !isVisible() || parked() || (windowState() & Qt::WindowMinimized)) return;
    if (width() == toPixels(f->ScaleWidth()) && height() == toPixels(f->ScaleHeight())) return;
    const QMargins m = f->frameMargins();
    float w = static_cast<float>((width() + m.left() + m.right()) * tk::kTwipsPerPixel);
    float h = static_cast<float>((height() + m.top() + m.bottom()) * tk::kTwipsPerPixel);
    const bool limited = f->WindowState() == tk::StateNormal &&
                         (w < f->MinSize().width() || h < f->MinSize().height());
    if (limited) {
        w = std::max(w, static_cast<float>(f->MinSize().width()));
        h = std::max(h, static_cast<float>(f->MinSize().height()));
    }
    f->systemResized(w, h);
    // The window manager's shrink is answered with the size the form kept.
    if (limited) {
        Guard g(syncing_);
        applyGeometry();
    }
}

void FormWindow::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    tk::Form* f = form();
    // A hidden window's state is the model's: the window manager's withdrawal of a minimised
    // window that the model hid (into the tray) is no restore.
    if (!f || syncing_ || e->type() != QEvent::WindowStateChange || !isVisible()) return;
    const Qt::WindowStates qs = windowState();
    const int s = qs & Qt::WindowMinimized                            ? tk::StateMinimized
                  : qs & (Qt::WindowMaximized | Qt::WindowFullScreen) ? tk::StateMaximized
                                                                      : tk::StateNormal;
    // A frameless maximised form stays in the normal Qt state; that is no restore.
    if (s == tk::StateNormal && f->WindowState() == tk::StateMaximized &&
        f->BorderStyle() == tk::BorderNone)
        return;
    if (s != f->WindowState()) f->setWindowState(s);
}

// The form answers once, when the files come over it: what it takes does not depend on where
// they are over it.
void FormWindow::dragEnterEvent(QDragEnterEvent* e) {
    tk::Form* f = form();
    const QStringList files = draggedFiles(e->mimeData());
    dropTaken_ = false;
    if (f && f->OLEDragOver && !files.isEmpty()) f->OLEDragOver(files, dropTaken_);
    if (dropTaken_)
        e->acceptProposedAction();
    else
        e->ignore();
}

void FormWindow::dragMoveEvent(QDragMoveEvent* e) {
    if (dropTaken_)
        e->acceptProposedAction();
    else
        e->ignore();
}

void FormWindow::dropEvent(QDropEvent* e) {
    tk::Form* f = form();
    const QStringList files = draggedFiles(e->mimeData());
    if (!dropTaken_ || !f || !f->OLEDragDrop || files.isEmpty()) {
        e->ignore();
        return;
    }
    dropTaken_ = false;
    e->acceptProposedAction();
    f->OLEDragDrop(files);
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The form decides; its visibility comes back through the model.
    e->ignore();
    if (tk::Form* f = form()) f->Unload(0);
}

}  // namespace frontend
