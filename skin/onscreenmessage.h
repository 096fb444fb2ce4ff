#pragma once

#include <QFont>
#include <QRegion>
#include <QSize>
#include <QString>
#include <cstdint>

namespace tk {
class Control;
class PictureBox;
class TextBox;
}  // namespace tk

// The on-screen message over the movie: the text strip Txt cut to the outlines of its
// letters, and its shadow txth cut the same way and placed 30 twips (2 pixels) right of and
// below it (the video pane's resize keeps that). Any part shows a message by setting Txt's
// text; a message stays until the third idle tick after it was set.
class OnScreenMessage {
  public:
    OnScreenMessage(tk::TextBox& txt, tk::PictureBox& shadow, tk::Control& pane)
        : Txt(txt), txth(shadow), VEKR(pane) {}

    // The Change handler of Txt: shapes the message and its shadow and shows both.
    void Txt_Change();
    // Sizes Txt (and txth's width) to the text of x in the message font, centres Txt in the
    // pane, and gives h the region of the letters' outlines, in pixels from its corner.
    void SetPathRegion(const tk::TextBox& x, tk::Control& h);
    // One idle tick: after the third tick of a shown message both controls hide.
    void countdown();

    // Idle ticks the message has been visible; 0 whenever a message is shown.
    int16_t ntv = 0;

    // "Arial Narrow" bold 24 (a metric match such as Liberation Sans Narrow where it is not
    // installed).
    static QFont messageFont();
    // The glyph outlines of text drawn with its top-left corner at (0, 0), filled, as a
    // region in pixels; size receives the text's size in pixels.
    static QRegion textRegion(const QString& text, const QFont& font, QSize* size = nullptr);

  private:
    tk::TextBox& Txt;
    tk::PictureBox& txth;
    tk::Control& VEKR;
    // The last text shaped: the message and its shadow take the same letters, and drawing
    // them is most of a message's cost (the volume's, before the first paint too).
    QString shapedText_;
    QRegion shapedLetters_;
    QSize shapedSize_;
    bool shaped_ = false;
};
