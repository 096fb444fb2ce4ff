#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "frontend/mirror.h"

namespace frontend {

// Widgets of the controls that Qt draws. Each pushes the user's changes into the model
// (which runs the control's events) and takes the model's state back in sync().

class TextBoxWidget : public Mirror<QLineEdit> {
  public:
    explicit TextBoxWidget(tk::Control* c);
    void sync(unsigned props) override;
};

// Check and option buttons change their value through the model only (a click reaches
// them as a toolkit click), so they do not toggle themselves.
class CheckBoxWidget : public Mirror<QCheckBox> {
  public:
    explicit CheckBoxWidget(tk::Control* c);
    void sync(unsigned props) override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

class OptionWidget : public Mirror<QRadioButton> {
  public:
    explicit OptionWidget(tk::Control* c);
    void sync(unsigned props) override;
};

// An option button drawn as a toggle button (Style 1): pressed while selected.
class ToggleOptionWidget : public Mirror<QPushButton> {
  public:
    explicit ToggleOptionWidget(tk::Control* c);
    void sync(unsigned props) override;
};

class ButtonWidget : public Mirror<QPushButton> {
  public:
    explicit ButtonWidget(tk::Control* c);
    void sync(unsigned props) override;

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class FrameWidget : public Mirror<QGroupBox> {
  public:
    explicit FrameWidget(tk::Control* c);
    void sync(unsigned props) override;
};

class ComboWidget : public Mirror<QComboBox> {
  public:
    explicit ComboWidget(tk::Control* c);
    void sync(unsigned props) override;
};

class ScrollBarWidget : public Mirror<QScrollBar> {
  public:
    explicit ScrollBarWidget(tk::Control* c);
    void sync(unsigned props) override;
};

class DriveWidget : public Mirror<QComboBox> {
  public:
    explicit DriveWidget(tk::Control* c);
    void sync(unsigned props) override;
};

// Folder and file lists: a folder row opens on a double click or Enter.
class PathListWidget : public Mirror<QListWidget> {
  public:
    explicit PathListWidget(tk::Control* c);
    void sync(unsigned props) override;
};

}  // namespace frontend
