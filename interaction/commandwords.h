#pragma once

#include <QString>
#include <memory>

#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/flashcontrol.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/listbox.h"

struct Program;

// The command words of the skin's buttons: one table of what each word does, run by a
// button's click. Words compare exactly; an unknown word does nothing.
class CommandWords {
  public:
    // What the words do on the skin window.
    class Window {
      public:
        virtual void Stopp() = 0;
        virtual void Pause() = 0;
        virtual void nextt() = 0;
        virtual void prevv() = 0;
        virtual void full() = 0;
        virtual void Pl() = 0;
        virtual void ontop() = 0;  // toggles the skin window's stays-on-top
        virtual void delfile() = 0;
        virtual void lodpl() = 0;
        virtual void savpl() = 0;
        virtual void clear() = 0;
        virtual void Btnup(const QString& word) = 0;

      protected:
        ~Window() = default;
    };

    // `form` is the skin window, `flash` its pane's movie control (null between loads),
    // `List` its playlist boxes; the other forms are reached through `program`.
    CommandWords(tk::Form& form, std::unique_ptr<platform::FlashControl>& flash,
                 tk::ControlArray<tk::ListBox>& List, Program& program, Window& window);

    // Runs the word's row of the table.
    void dispatch(const QString& word);

    // Goes to frame 1 of the movie shown now, before a new one is played.
    void rewind();
    void playPath(const QString& path);
    // The selected entry's full path; the empty text (which plays nothing) without one.
    QString selectedPath() const;
    QString lastPath() const;
    void add();      // the file dialog of the controller window
    void loaddir();  // the folder browser in folder-add mode
    void toggleOptions();
    void toggleAbout();
    void closePlayer();
    void minimise();

    Window& window;

  private:
    tk::Form& form_;
    std::unique_ptr<platform::FlashControl>& flash_;
    tk::ControlArray<tk::ListBox>& List;
    Program& program_;
};
