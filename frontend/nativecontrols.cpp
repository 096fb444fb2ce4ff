#include "frontend/nativecontrols.h"

#include <QDir>
#include <QKeyEvent>

#include "platform/toolkit/checkbox.h"
#include "platform/toolkit/combobox.h"
#include "platform/toolkit/commandbutton.h"
#include "platform/toolkit/dirlistbox.h"
#include "platform/toolkit/drivelistbox.h"
#include "platform/toolkit/filelistbox.h"
#include "platform/toolkit/frame.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/optionbutton.h"
#include "platform/toolkit/scrollbar.h"
#include "platform/toolkit/textbox.h"
#include "platform/toolkit/toolkit.h"

namespace frontend {

namespace {

bool alive(tk::Control* c) {
    return tk::Toolkit::instance().alive(c);
}

void colours(QWidget& w, uint32_t back, uint32_t fore) {
    QPalette pal = w.palette();
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
        pal.setColor(role, bgr(back));
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(role, bgr(fore));
    w.setPalette(pal);
}

Qt::Alignment textAlignment(int a) {
    switch (a) {
        case tk::AlignRightJustify:
            return Qt::AlignRight | Qt::AlignVCenter;
        case tk::AlignCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        default:
            return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

}  // namespace

TextBoxWidget::TextBoxWidget(tk::Control* c) : Mirror<QLineEdit>(c, true) {
    setAutoFillBackground(true);
    QObject::connect(this, &QLineEdit::textEdited, [this](const QString& t) {
        if (alive(control)) static_cast<tk::TextBox*>(control)->setText(t);
    });
}

// The look is applied only when it changed: a clock field's text changes every second, and
// its palette and font set again each time cost more than the text.
void TextBoxWidget::sync(unsigned props) {
    auto& t = static_cast<tk::TextBox&>(*control);
    const bool newText = text() != t.Text();
    if (newText) {
        const QSignalBlocker block(this);
        setText(t.Text());
    }
    if (props & tk::PropStyle) {
        setFrame(t.BorderStyle() != 0);
        setAlignment(textAlignment(t.Alignment()));
        setReadOnly(t.Locked());
        if (maxLength() != (t.MaxLength() > 0 ? t.MaxLength() : 32767))
            setMaxLength(t.MaxLength() > 0 ? t.MaxLength() : 32767);
    }
    // A text set by the program shows from its start, as the toolkit's text boxes do, not
    // scrolled to its end; what the user types never comes back this way.
    if (newText) setCursorPosition(0);
    if (props & tk::PropStyle) colours(*this, t.BackColor(), t.ForeColor());
    // A line edit lays its text out as soon as its font changes, and loading a font costs a
    // font search: a hidden box (the skin's text field template), or one whose text is in its
    // own background colour (the message, of which only the outline shows), keeps the font it
    // was made in until its text can be seen.
    if ((props & (tk::PropStyle | tk::PropVisible)) && t.Visible() &&
        t.ForeColor() != t.BackColor())
        setFont(t.Font());
}

CheckBoxWidget::CheckBoxWidget(tk::Control* c) : Mirror<QCheckBox>(c) {
    setTristate(true);
}

void CheckBoxWidget::sync(unsigned) {
    auto& b = static_cast<tk::CheckBox&>(*control);
    setText(b.Caption());
    const QSignalBlocker block(this);
    setCheckState(b.Value() == 1   ? Qt::Checked
                  : b.Value() == 2 ? Qt::PartiallyChecked
                                   : Qt::Unchecked);
    colours(*this, b.BackColor(), b.ForeColor());
    setFont(b.Font());
}

void CheckBoxWidget::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space && alive(control))
        static_cast<tk::CheckBox*>(control)->userToggle();
    else
        QCheckBox::keyPressEvent(e);
}

OptionWidget::OptionWidget(tk::Control* c) : Mirror<QRadioButton>(c) {
    setAutoExclusive(false);
}

void OptionWidget::sync(unsigned) {
    auto& b = static_cast<tk::OptionButton&>(*control);
    setText(b.Caption());
    const QSignalBlocker block(this);
    setChecked(b.Value());
    colours(*this, b.BackColor(), b.ForeColor());
    setFont(b.Font());
}

ToggleOptionWidget::ToggleOptionWidget(tk::Control* c) : Mirror<QPushButton>(c) {
    setCheckable(true);
}

void ToggleOptionWidget::sync(unsigned) {
    auto& b = static_cast<tk::OptionButton&>(*control);
    setText(b.Caption());
    setFont(b.Font());
    const QSignalBlocker block(this);
    setChecked(b.Value());
}

ButtonWidget::ButtonWidget(tk::Control* c) : Mirror<QPushButton>(c) {
    // Space or Enter on a focused button: the same Click as a mouse click.
    QObject::connect(this, &QPushButton::clicked, [this] {
        // A copy: the handler may close the dialog and destroy this button.
        if (auto click = alive(control) ? control->Click : nullptr) click();
    });
}

void ButtonWidget::sync(unsigned) {
    auto& b = static_cast<tk::CommandButton&>(*control);
    setText(b.Caption());
    setFont(b.Font());
    QPalette pal = palette();
    pal.setColor(QPalette::Button, bgr(b.BackColor()));
    setPalette(pal);
}

void ButtonWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) setDown(true);
    Mirror<QPushButton>::mousePressEvent(e);
}

void ButtonWidget::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) setDown(false);
    Mirror<QPushButton>::mouseReleaseEvent(e);
}

FrameWidget::FrameWidget(tk::Control* c) : Mirror<QGroupBox>(c) {}

void FrameWidget::sync(unsigned) {
    auto& f = static_cast<tk::Frame&>(*control);
    setTitle(f.Caption());
    setFlat(f.BorderStyle() == 0);
    colours(*this, f.BackColor(), f.ForeColor());
    setFont(f.Font());
}

ComboWidget::ComboWidget(tk::Control* c) : Mirror<QComboBox>(c, true) {
    QObject::connect(this, &QComboBox::activated, [this](int i) {
        if (alive(control)) static_cast<tk::ComboBox*>(control)->setListIndex(i);
    });
    QObject::connect(this, &QComboBox::editTextChanged, [this](const QString& t) {
        if (alive(control)) static_cast<tk::ComboBox*>(control)->setText(t);
    });
}

void ComboWidget::sync(unsigned) {
    auto& c = static_cast<tk::ComboBox&>(*control);
    const QSignalBlocker block(this);
    setEditable(c.Style() != tk::ComboDropdownList);
    QStringList now;
    for (int i = 0; i < count(); ++i) now << itemText(i);
    if (now != c.items()) {
        clear();
        addItems(c.items());
    }
    setCurrentIndex(c.ListIndex());
    if (isEditable() && currentText() != c.Text()) setEditText(c.Text());
    setFont(c.Font());
}

ScrollBarWidget::ScrollBarWidget(tk::Control* c) : Mirror<QScrollBar>(c, true) {
    setOrientation(c->kind() == tk::Kind::HScrollBar ? Qt::Horizontal : Qt::Vertical);
    // The slider's own step has been applied to sliderPosition() when the action is
    // reported: hand the wanted value to the model and show the model's.
    QObject::connect(this, &QAbstractSlider::actionTriggered, [this](int action) {
        if (!alive(control)) return;
        auto* s = static_cast<tk::ScrollBar*>(control);
        if (action == QAbstractSlider::SliderMove)
            s->userDrag(sliderPosition());
        else if (action != QAbstractSlider::SliderNoAction)
            s->setValue(sliderPosition());
        if (alive(control)) setSliderPosition(s->Value());
    });
    QObject::connect(this, &QAbstractSlider::sliderReleased, [this] {
        if (alive(control)) static_cast<tk::ScrollBar*>(control)->userRelease(sliderPosition());
    });
}

void ScrollBarWidget::sync(unsigned) {
    auto& s = static_cast<tk::ScrollBar&>(*control);
    const QSignalBlocker block(this);
    const bool reversed = s.Min() > s.Max();
    setRange(std::min(s.Min(), s.Max()), std::max(s.Min(), s.Max()));
    setInvertedAppearance(reversed);
    setInvertedControls(reversed);
    setSingleStep(std::max(1, s.SmallChange()));
    setPageStep(std::max(1, s.LargeChange()));
    if (!isSliderDown()) setValue(s.Value());
}

DriveWidget::DriveWidget(tk::Control* c) : Mirror<QComboBox>(c, true) {
    QObject::connect(this, &QComboBox::activated, [this](int i) {
        if (alive(control)) static_cast<tk::DriveListBox*>(control)->setDrive(itemText(i));
    });
}

void DriveWidget::sync(unsigned) {
    auto& d = static_cast<tk::DriveListBox&>(*control);
    const QSignalBlocker block(this);
    clear();
    addItems(d.drives());
    setCurrentIndex(static_cast<int>(d.drives().indexOf(d.Drive())));
    setFont(d.Font());
}

PathListWidget::PathListWidget(tk::Control* c) : Mirror<QListWidget>(c, true) {
    QObject::connect(this, &QListWidget::itemActivated, [this](QListWidgetItem* item) {
        if (!alive(control) || !item) return;
        const int r = row(item);
        if (control->kind() == tk::Kind::DirListBox)
            static_cast<tk::DirListBox*>(control)->userOpen(r);
        else if (auto dbl = control->kind() == tk::Kind::FileListBox ? control->DblClick : nullptr)
            dbl();
    });
    QObject::connect(this, &QListWidget::currentRowChanged, [this](int r) {
        if (alive(control) && control->kind() == tk::Kind::FileListBox)
            static_cast<tk::FileListBox*>(control)->setListIndex(r);
    });
}

void PathListWidget::sync(unsigned) {
    const QSignalBlocker block(this);
    clear();
    if (control->kind() == tk::Kind::DirListBox) {
        auto& d = static_cast<tk::DirListBox&>(*control);
        for (int i = 0; i < d.ListCount(); ++i) {
            const QString full = d.List(i);
            const int depth = i <= d.pathRow() ? i : d.pathRow() + 1;
            const QString name = full == QLatin1String("/") ? full : QDir(full).dirName();
            addItem(QString(depth * 2, QLatin1Char(' ')) + name);
        }
        setCurrentRow(d.pathRow());
    } else {
        auto& f = static_cast<tk::FileListBox&>(*control);
        addItems(f.files());
        setCurrentRow(f.ListIndex());
    }
    setFont(control->Font());
}

}  // namespace frontend
