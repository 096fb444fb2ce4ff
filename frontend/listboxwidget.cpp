#include "frontend/listboxwidget.h"

#include <QPainter>
#include <QScrollBar>

#include "platform/toolkit/listbox.h"
#include "platform/toolkit/toolkit.h"

namespace frontend {

ListBoxWidget::ListBoxWidget(tk::Control* c)
    : Mirror<QWidget>(c), bar_(new QScrollBar(Qt::Vertical, this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    bar_->hide();
    QObject::connect(bar_, &QScrollBar::valueChanged, [this](int v) {
        if (tk::Toolkit::instance().alive(control))
            static_cast<tk::ListBox*>(control)->setTopIndex(v);
    });
}

void ListBoxWidget::sync(unsigned) {
    if (!control) return;
    placeScrollBar();
    update();
}

void ListBoxWidget::resizeEvent(QResizeEvent*) {
    placeScrollBar();
}

void ListBoxWidget::placeScrollBar() {
    auto& l = static_cast<tk::ListBox&>(*control);
    // Rows are measured only where a bar could be needed: measuring loads the list's font.
    const bool could = l.OwnScrollBar() && l.BorderStyle() != 0 && l.ListCount() > 0;
    const int rows = could ? l.visibleRows() : 0;
    if (!could || l.ListCount() <= rows) {
        bar_->hide();
        return;
    }
    const QSignalBlocker block(bar_);
    const int w = bar_->sizeHint().width();
    bar_->setGeometry(width() - w - 2, 2, w, std::max(0, height() - 4));
    bar_->setRange(0, std::max(0, l.ListCount() - std::max(1, rows)));
    bar_->setPageStep(std::max(1, rows));
    bar_->setValue(l.TopIndex());
    bar_->show();
}

void ListBoxWidget::paintEvent(QPaintEvent*) {
    if (!control || !tk::Toolkit::instance().alive(control)) return;
    auto& l = static_cast<tk::ListBox&>(*control);
    QPainter p(this);
    p.fillRect(rect(), bgr(l.BackColor()));
    const int inset = l.BorderStyle() ? 2 : 0;
    const int textW = width() - 2 * inset - (bar_->isVisible() ? bar_->width() : 0);
    p.setFont(l.Font());
    // Measuring the rows loads the list's font: an empty list has none to measure.
    const int rowH = l.TopIndex() < l.ListCount() ? l.rowHeightPx() : 0;
    for (int i = l.TopIndex(), y = inset; i < l.ListCount() && y < height(); ++i, y += rowH) {
        const QRect row(inset, y, textW, rowH);
        const bool sel = i == l.ListIndex();
        if (sel) p.fillRect(row, bgr(l.SelBackColor()));
        p.setPen(bgr(sel ? l.SelForeColor() : l.ForeColor()));
        p.drawText(row.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   l.List(i));
    }
    if (l.BorderStyle()) {
        p.setPen(QColor(130, 135, 144));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace frontend
