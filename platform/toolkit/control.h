#pragma once

#include <QFont>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tk {

// The toolkit's unit of length: 15 twips to a pixel of the screen. (A movie counts 20 twips
// to its own pixel: swf::kTwipsPerPixel.)
inline constexpr int kTwipsPerPixel = 15;

class Form;

// What a control is, so that an observer (the Qt front end) can build the matching widget
// without knowing the form classes.
enum class Kind {
    Form,
    PictureBox,
    Image,
    Label,
    TextBox,
    ListBox,
    CheckBox,
    OptionButton,
    Frame,
    ComboBox,
    CommandButton,
    HScrollBar,
    VScrollBar,
    DriveListBox,
    DirListBox,
    FileListBox,
    Flash,  // the Flash player control (platform::FlashControl)
};

// Bits of a "changed" notification: which group of properties an object changed.
enum Prop : unsigned {
    PropGeometry = 1u << 0,
    PropVisible = 1u << 1,
    PropEnabled = 1u << 2,  // enabled, takes the focus
    PropZOrder = 1u << 3,
    PropPointer = 1u << 4,
    PropRegion = 1u << 5,
    PropPicture = 1u << 6,  // picture, persistent image, stretch
    PropText = 1u << 7,     // caption, text, rows of a list, tool tip
    PropStyle = 1u << 8,    // colours, font, border, alignment, back style
    PropValue = 1u << 9,    // value, selection, top row, scroll range
    PropWindow = 1u << 10,  // form: window state, opacity, on-top, taskbar, icon
    PropParent = 1u << 11,
    PropFocus = 1u << 12,       // the control took the keyboard focus
    PropChildOrder = 1u << 13,  // a container: the order of its children changed at once
    PropAll = 0xFFFFFFFFu,
};

// MousePointer codes (the Windows toolkit's numbering).
enum MousePointer : int {
    PointerDefault = 0,
    PointerArrow = 1,
    PointerCross = 2,
    PointerIBeam = 3,
    PointerSizeAll = 5,
    PointerSizeNESW = 6,
    PointerSizeNS = 7,
    PointerSizeNWSE = 8,
    PointerSizeWE = 9,
    PointerUpArrow = 10,
    PointerHourglass = 11,
    PointerNoDrop = 12,
    PointerHand = 99,
};

// Mouse buttons and shift state as the events report them.
enum MouseButton : int { ButtonLeft = 1, ButtonRight = 2, ButtonMiddle = 4 };
enum ShiftState : int { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

// Base of every form and control of the toolkit model. Geometry is in twips (15 to a pixel),
// kept exactly as set: no snapping to pixels. For a control, Left/Top are relative to its
// container's client area; for a form, they are its screen position.
//
// Ownership: a control does not own its container or its children. Destroying a container
// detaches its children (their container becomes null); destroying a child removes it from
// its container. Every live object is listed by tk::Toolkit.
class Control {
  public:
    Control(Kind kind, Control* container, QString name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    Kind kind() const { return kind_; }
    const QString& Name() const { return name_; }
    int Index() const { return index_; }  // −1 outside a control array

    float Left() const { return left_; }
    float Top() const { return top_; }
    float Width() const { return width_; }
    float Height() const { return height_; }
    void setLeft(float v);
    void setTop(float v);
    void setWidth(float v);
    void setHeight(float v);
    // Sets the position and, when given, the size; one Resize at most.
    void Move(float left, float top, std::optional<float> width = std::nullopt,
              std::optional<float> height = std::nullopt);

    bool Visible() const { return visible_; }
    void setVisible(bool v);
    // Visible and every container up to the form visible too.
    bool shownOnScreen() const;
    bool Enabled() const { return enabled_; }
    void setEnabled(bool v);
    // A control that takes no focus still gets its mouse events, but neither a click nor
    // SetFocus gives it the keyboard, and a text box shows no caret: a display-only field.
    bool TakesFocus() const { return takesFocus_; }
    void setTakesFocus(bool v);
    int MousePointer() const { return pointer_; }
    void setMousePointer(int code);
    // BackColor as 0x00BBGGRR; not every kind paints it.
    uint32_t BackColor() const { return backColor_; }
    void setBackColor(uint32_t bgr);
    const QFont& Font() const { return font_; }
    virtual void setFont(const QFont& f);
    // The tip shown while the pointer rests on the control; empty: none.
    const QString& ToolTipText() const { return toolTip_; }
    void setToolTipText(const QString& t);

    // The control's region (window shape) in pixels from its own top-left corner; none means
    // the whole rectangle.
    const std::optional<QRegion>& region() const { return region_; }
    void setRegion(std::optional<QRegion> r);

    Control* container() const { return container_; }
    // Moves the control into another container (null: none), on top of its new siblings.
    void setContainer(Control* c);
    Form* form() const;  // the form the control is on; a form returns itself
    // Children in stacking order, back first.
    const std::vector<Control*>& children() const { return children_; }
    // 0 brings the control to the front of its siblings, 1 sends it to the back.
    void ZOrder(int position = 0);
    // As ZOrder(0) on each control in turn, in one pass over each container's children; the
    // containers are told once (PropChildOrder). Raising a skin's tens of thousands of elements
    // one by one took a pass over the siblings each.
    static void raiseInOrder(const std::vector<Control*>& order);

    // Position of a point of this control (twips, own coordinates) in the coordinates of
    // the form's client area, and on the screen.
    QPointF toForm(QPointF p) const;
    QPointF toScreen(QPointF p) const;

    // Gives this control the keyboard focus (see Toolkit::focus()).
    void SetFocus();
    bool hasFocus() const;

    // Events, run synchronously by the toolkit. Mouse coordinates are in this control's
    // twips. button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt.
    std::function<void()> Resize;
    std::function<void()> Click;
    std::function<void()> DblClick;
    std::function<void(int button, int shift, float x, float y)> MouseDown;
    std::function<void(int button, int shift, float x, float y)> MouseMove;
    std::function<void(int button, int shift, float x, float y)> MouseUp;
    // keyCode is a Windows virtual-key code; a handler may set it to 0 to swallow the key.
    std::function<void(int& keyCode, int shift)> KeyDown;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

    // Copies the designed properties of another control of the same kind (a control array's
    // element 0): geometry, enabled state, whether it takes the focus, pointer, colours,
    // font, tool tip, and what the kind adds.
    // Visibility, container, name, index and events are not copied.
    virtual void copyFrom(const Control& other);

    // Reports a change to the observers (the front end).
    void changed(unsigned props);

  protected:
    // Called after the size changed, before Resize runs; containers lay out docked children.
    virtual void sizeChanged() {}
    virtual void visibilityChanged() {}
    void fireResize();
    void setGeometry(float l, float t, float w, float h);

  private:
    void detachChildren();

    Kind kind_;
    QString name_;
    int index_;
    Control* container_ = nullptr;
    std::vector<Control*> children_;
    float left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool takesFocus_ = true;
    int pointer_ = PointerDefault;
    uint32_t backColor_ = 0x00FFFFFF;
    QFont font_;
    QString toolTip_;
    std::optional<QRegion> region_;
};

}  // namespace tk
