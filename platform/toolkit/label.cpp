#include "platform/toolkit/label.h"

#include <QFontMetrics>
#include <QStringList>

namespace tk {

Label::Label(Control* container, QString name, int index)
    : Control(Kind::Label, container, std::move(name), index) {
    setBackColor(0x00F0F0F0);
}

QSizeF Label::textSize(const QString& text, const QFont& font) {
    const QFontMetrics fm(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    int w = 0;
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l));
    return {static_cast<double>(w) * tk::kTwipsPerPixel,
            static_cast<double>(fm.height()) * lines.size() * tk::kTwipsPerPixel};
}

// A hidden label is measured when it shows: loading a font that draws nothing costs a font
// search (the skin's caption template, in a family the system may lack), and a skin's captions
// were measured three times each while they were made, in the template's font first.
void Label::fit() {
    if (!autoSize_) return;
    if (!Visible()) {
        fitWhenShown_ = true;
        return;
    }
    fitWhenShown_ = false;
    const QSizeF s = textSize(caption_, Font());
    Move(Left(), Top(), static_cast<float>(s.width()), static_cast<float>(s.height()));
}

void Label::setCaption(const QString& c) {
    if (c == caption_) return;
    caption_ = c;
    changed(PropText);
    fit();
}

void Label::setAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    fit();
}

void Label::setFont(const QFont& f) {
    Control::setFont(f);
    fit();
}

void Label::visibilityChanged() {
    if (fitWhenShown_ && Visible()) fit();
}

void Label::setForeColor(uint32_t bgr) {
    foreColor_ = bgr & 0x00FFFFFFu;
    changed(PropStyle);
}

void Label::setBackStyle(int s) {
    backStyle_ = s;
    changed(PropStyle);
}

void Label::setAlignment(int a) {
    alignment_ = a;
    changed(PropStyle);
}

void Label::copyFrom(const Control& other) {
    Control::copyFrom(other);
    if (other.kind() != Kind::Label) return;
    const auto& o = static_cast<const Label&>(other);
    foreColor_ = o.foreColor_;
    backStyle_ = o.backStyle_;
    alignment_ = o.alignment_;
    caption_ = o.caption_;
    autoSize_ = o.autoSize_;
    changed(PropText | PropStyle);
    fit();
}

}  // namespace tk
