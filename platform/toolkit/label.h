#pragma once

#include <QSizeF>
#include <QString>

#include "platform/toolkit/control.h"

namespace tk {

enum Alignment : int { AlignLeftJustify = 0, AlignRightJustify = 1, AlignCenter = 2 };
enum BackStyle : int { BackTransparent = 0, BackOpaque = 1 };

// A caption. With AutoSize on, the label takes the size of its caption in its font, as
// measured by QFontMetrics (pixels × 15), and runs Resize when that changed its size; a hidden
// label does so when it shows, and keeps its last size while hidden.
class Label : public Control {
  public:
    Label(Control* container, QString name, int index = -1);

    const QString& Caption() const { return caption_; }
    void setCaption(const QString& c);
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    uint32_t ForeColor() const { return foreColor_; }  // 0x00BBGGRR
    void setForeColor(uint32_t bgr);
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int s);
    int Alignment() const { return alignment_; }
    void setAlignment(int a);
    void setFont(const QFont& f) override;  // refits with AutoSize

    void copyFrom(const Control& other) override;

    // The size of a text in a font, in twips (pixels × 15); lines split at "\n".
    static QSizeF textSize(const QString& text, const QFont& font);

  protected:
    void visibilityChanged() override;

  private:
    void fit();

    QString caption_;
    bool autoSize_ = false;
    bool fitWhenShown_ = false;
    uint32_t foreColor_ = 0x00000000;
    int backStyle_ = BackOpaque;
    int alignment_ = AlignLeftJustify;
};

}  // namespace tk
