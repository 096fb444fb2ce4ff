#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <ostream>
#include <string>

#include "core/application.h"
#include "core/frmgl.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_flash.h"
#include "platform/fakes/manualclock.h"
#include "platform/linux/playeraudio.h"
#include "platform/toolkit/toolkit.h"
#include "skin/frmobh.h"
#include "skinfile/skinfile.h"
#include "tests/support/fake_services.h"

// The whole program on fake services, started with a default skin that a test describes:
// its buttons (one word each) and its sliders. Every button has three pictures of the same
// size in three colours; horizontal thumbs are 8 x 10 pixels (120 twips wide), vertical
// thumbs 10 x 6 pixels (90 twips high), unless a test asks otherwise.
// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace iatest {

struct SkinSpec {
    QStringList buttons;
    std::vector<skin::SliderRec> hSliders;
    std::vector<skin::SliderRec> vSliders;
    int hThumbW = 8, hThumbH = 10;  // pixels
    int vThumbW = 10, vThumbH = 6;
};

// A skin window 400 x 300 pixels; buttons in rows from (300, 300) twips, 450 twips apart.
skin::SkinFile skinFile(const SkinSpec& spec);

class Player : public testsupport::FakeServices {
  public:
    explicit Player(const SkinSpec& spec);
    ~Player();

    FrmGL& gl() { return *app->program().gl; }
    FrmOBH& obh() { return *app->program().obh; }
    platform::FakeFlash& flash() {
        return *static_cast<platform::FakeFlash*>(obh().ShockwaveFlash1.get());
    }
    void addEntries(const QStringList& paths);

    // Which picture button i shows: 1 normal, 2 hover, 3 pressed, 0 none of them.
    int picture(int i);
    // The pictures of buttons 1..n as digits, e.g. "131".
    std::string pictures();

    // Pointer input through the toolkit, x and y in the control's own twips.
    static void press(tk::Control& c, float x = 15, float y = 15, int button = tk::ButtonLeft);
    static void move(tk::Control& c, float x = 15, float y = 15, int buttons = 0);
    static void release(tk::Control& c, float x = 15, float y = 15, int button = tk::ButtonLeft);
    // Hover, press and release inside the control.
    static void click(tk::Control& c);
    void clickButton(int i) { click(obh().BTN(i)); }

    QTemporaryDir folder;
    std::unique_ptr<Application> app;
};

}  // namespace iatest
