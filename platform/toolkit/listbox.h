#pragma once

#include <QString>
#include <QStringList>

#include "platform/toolkit/control.h"

namespace tk {

// A list box of text rows. ListIndex −1 means no row is selected. Setting ListIndex to a
// different row (by code or by the user) runs Click before the setter returns and scrolls
// the row into view; removing rows or Clear() change the selection without Click.
// Rows are not snapped to whole lines: the last row may show in part.
class ListBox : public Control {
  public:
    ListBox(Control* container, QString name, int index = -1);

    // Appends a row, or inserts it before row `index` (0..ListCount).
    void AddItem(const QString& text, int index = -1);
    // Out-of-range rows are ignored and reported false.
    bool RemoveItem(int index);
    void Clear();
    // The row's text; empty for a row that does not exist.
    QString List(int index) const;
    void setList(int index, const QString& text);
    int ListCount() const { return static_cast<int>(rows_.size()); }
    const QStringList& rows() const { return rows_; }

    int ListIndex() const { return listIndex_; }
    // −1 clears the selection; values beyond the rows are ignored.
    void setListIndex(int i);
    // The first row shown. Clamped so that the rows below fill the box where they can:
    // 0 .. ListCount − whole visible rows.
    int TopIndex() const { return topIndex_; }
    void setTopIndex(int i);

    uint32_t ForeColor() const { return foreColor_; }
    void setForeColor(uint32_t bgr);
    // Colours of the selected row; by default the desktop's highlight colours.
    uint32_t SelBackColor() const { return selBack_; }
    uint32_t SelForeColor() const { return selFore_; }
    void setSelColors(uint32_t back, uint32_t fore);
    int BorderStyle() const { return border_; }  // 0 none, 1 fixed single
    void setBorderStyle(int b);
    // Whether a bordered list holding more rows than it shows draws a scroll bar of its own.
    // A list scrolled by other controls (a skin's playlist-scroll slider) shows none.
    bool OwnScrollBar() const { return ownScrollBar_; }
    void setOwnScrollBar(bool v);

    // Height of one row in pixels (the font's line height) and the number of whole rows
    // the box shows.
    int rowHeightPx() const;
    int visibleRows() const;
    // The row under a point y twips from the top (−1 below the last row).
    int rowAt(float y) const;

    void copyFrom(const Control& other) override;

  protected:
    void sizeChanged() override;

  private:
    void clampTop();
    void scrollIntoView(int row);

    QStringList rows_;
    int listIndex_ = -1;
    int topIndex_ = 0;
    uint32_t foreColor_ = 0x00000000;
    uint32_t selBack_ = 0x00D77800;
    uint32_t selFore_ = 0x00FFFFFF;
    int border_ = 1;
    bool ownScrollBar_ = true;
};

}  // namespace tk
