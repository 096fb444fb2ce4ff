#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWidget>
#include <vector>

#include "frontend/frontend.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/toolkit.h"

namespace {

void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = {}) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), b, held, mods);
    QApplication::sendEvent(w, &e);
}

TEST(FrontendInput, QtMouseEventsBecomeModelEventsInTwips) {
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    f.setBorderStyle(tk::BorderNone);
    f.Move(0, 0, 6000, 6000);
    tk::PictureBox btn(&f, "BTN");
    btn.setBorderStyle(0);
    btn.Move(300, 300, 600, 600);
    QStringList log;
    btn.MouseDown = [&](int b, int s, float x, float y) {
        log << QStringLiteral("down %1 %2 %3,%4").arg(b).arg(s).arg(x).arg(y);
    };
    btn.MouseMove = [&](int b, int, float x, float y) {
        log << QStringLiteral("move %1 %2,%3").arg(b).arg(x).arg(y);
    };
    btn.MouseUp = [&](int b, int, float x, float y) {
        log << QStringLiteral("up %1 %2,%3").arg(b).arg(x).arg(y);
    };
    btn.Click = [&] { log << QStringLiteral("click"); };
    btn.DblClick = [&] { log << QStringLiteral("dblclick"); };
    f.Show();
    settle();
    QWidget* w = fe.widgetOf(&btn);
    ASSERT_NE(w, nullptr);

    sendMouse(w, QEvent::MouseButtonPress, {4, 6}, Qt::LeftButton, Qt::LeftButton,
              Qt::ShiftModifier | Qt::ControlModifier);
    sendMouse(w, QEvent::MouseMove, {10, 2}, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, {10, 2}, Qt::LeftButton, Qt::NoButton);
    sendMouse(w, QEvent::MouseButtonDblClick, {10, 2}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, {10, 2}, Qt::LeftButton, Qt::NoButton);
    sendMouse(w, QEvent::MouseButtonPress, {1, 1}, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(log, (QStringList{"down 1 3 60,90", "move 1 150,30", "up 1 150,30", "click",
                                "dblclick", "up 1 150,30", "down 2 0 15,15"}));
    sendMouse(w, QEvent::MouseButtonRelease, {1, 1}, Qt::RightButton, Qt::NoButton);
}

// The window system places a pointer event against where the window was when it made the
// event. A frameless form that moved itself since (the frame drag on a busy player, its moves
// queued up) takes the point from the screen against where it is now, or every later move of
// the drag would be off by the moves made before it; a framed form keeps the window's point.
TEST(FrontendInput, AFramelessFormThatMovedItselfTakesPointsAgainstWhereItIsNow) {
    frontend::Frontend fe;
    for (const bool frameless : {true, false}) {
        tk::Form f("FrmOBH");
        f.setBorderStyle(frameless ? tk::BorderNone : tk::BorderSizable);
        f.Move(1500, 1500, 6000, 6000);
        tk::PictureBox piece(&f, "Pict");
        piece.setBorderStyle(0);
        piece.Move(300, 300, 1500, 1500);
        std::vector<QPointF> moves;
        piece.MouseMove = [&](int, int, float x, float y) { moves.emplace_back(x, y); };
        f.Show();
        settle();
        QWidget* w = fe.widgetOf(&piece);
        ASSERT_NE(w, nullptr);
        // 40 pixels to the right in the model; the window follows once the program is idle. The
        // pointer at 10, 5 of the piece where it is now was at 50, 5 of the window as it was.
        f.Move(1500 + 600, 1500);
        const QPointF now = piece.toScreen(QPointF(150, 75)) / tk::kTwipsPerPixel;
        QMouseEvent e(QEvent::MouseMove, QPointF(50, 5), now, Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(w, &e);
        settle();
        EXPECT_EQ(moves, (std::vector<QPointF>{frameless ? QPointF(150, 75) : QPointF(750, 75)}));
    }
}

TEST(FrontendInput, WheelAndKeysGoToTheModelWhateverWindowHasThem) {
    frontend::Frontend fe;
    tk::Form gl("FrmGL"), skin("FrmOBH");
    skin.setBorderStyle(tk::BorderNone);
    skin.Move(0, 0, 3000, 3000);
    tk::PictureBox pane(&skin, "VEKR");
    pane.Move(0, 0, 1500, 1500);
    std::vector<uint32_t> wheels;
    tk::Toolkit::instance().setWheelHandler([&](uint32_t w) { wheels.push_back(w); });
    std::vector<int> keys;
    gl.KeyDown = [&](int& k, int s) { keys.push_back(k * 10 + s); };
    gl.Show();
    skin.Show();
    settle();
    gl.SetFocus();
    QWidget* pw = fe.widgetOf(&pane);
    ASSERT_NE(pw, nullptr);

    QWheelEvent up(QPointF(5, 5), pw->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pw, &up);
    QWheelEvent ctrlDown(QPointF(5, 5), pw->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -240),
                         Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pw, &ctrlDown);
    EXPECT_EQ(wheels, (std::vector<uint32_t>{0x00780000u, 0xFF100008u}));

    // A key typed while the skin window has the real focus reaches the controller window.
    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::ShiftModifier, QStringLiteral("S"));
    QApplication::sendEvent(fe.widgetOf(&skin), &s);
    EXPECT_EQ(keys, (std::vector<int>{'S' * 10 + 1}));
    tk::Toolkit::instance().setWheelHandler(nullptr);
    tk::Toolkit::instance().setFocus(nullptr);
}

}  // namespace

// Files dragged from another program: the form answers once, on entering, and takes the local
// files of an accepted drop; other addresses are left out, a refused drag drops nothing.
TEST(FrontendInput, DraggedFilesBecomeTheFormsDropEvents) {
    frontend::Frontend fe;
    tk::Form f("FrmOBH");
    f.setBorderStyle(tk::BorderNone);
    f.Move(0, 0, 3000, 3000);
    QStringList offered, dropped;
    bool take = false;
    f.OLEDragOver = [&](const QStringList& files, bool& accept) {
        offered = files;
        accept = take;
    };
    f.OLEDragDrop = [&](const QStringList& files) { dropped = files; };
    f.Show();
    settle();
    QWidget* w = fe.widgetOf(&f);
    ASSERT_NE(w, nullptr);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile("/m/a.swf"), QUrl("https://example.org/b.swf"),
                  QUrl::fromLocalFile("/m/c d.swf")});
    for (bool t : {false, true}) {
        take = t;
        offered.clear();
        dropped.clear();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w, &enter);
        EXPECT_EQ(offered, QStringList({"/m/a.swf", "/m/c d.swf"}));
        EXPECT_EQ(enter.isAccepted(), t);
        QDragMoveEvent move(QPoint(9, 9), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w, &move);
        EXPECT_EQ(move.isAccepted(), t);
        QDropEvent drop(QPointF(9, 9), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w, &drop);
        EXPECT_EQ(dropped, t ? QStringList({"/m/a.swf", "/m/c d.swf"}) : QStringList());
    }
}
