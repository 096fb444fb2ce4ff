#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/application.h"
#include "core/frmgl.h"
#include "platform/fakes/fake_cursor.h"
#include "platform/fakes/fake_dialogs.h"
#include "platform/fakes/fake_flash.h"
#include "platform/fakes/fake_screen.h"
#include "platform/fakes/fake_screensaver.h"
#include "platform/fakes/fake_tray.h"
#include "platform/fakes/manualclock.h"
#include "platform/linux/playeraudio.h"
#include "settings/frmabout.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"
#include "tests/support/fake_services.h"

namespace coretest {

// The whole program on fake services in a temporary program folder holding a small default
// skin (skins/default.s2p: 400 x 300 pixels, a seek slider and a volume slider).
class App : public testsupport::FakeServices {
  public:
    App();
    ~App();

    // Writes another skin file (same pictures) at folder/<name>.s2p; returns its path.
    QString writeSkin(const QString& name) const;
    // Writes bytes to a file of the program folder; returns its path.
    QString file(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;
    QString path(const QString& name) const { return folder.path() + QLatin1Char('/') + name; }

    void start(const QString& arg = {}, const QStringList& files = {});
    void close() { app->requestClose(); }

    FrmGL& gl() { return *app->program().gl; }
    FrmOBH& obh() { return *app->program().obh; }
    FrmOPT& opt() { return *app->program().opt; }
    platform::FakeFlash& flash() {
        return *static_cast<platform::FakeFlash*>(obh().ShockwaveFlash1.get());
    }
    QStringList paths() { return obh().List(0).rows(); }
    QStringList names() { return obh().List(1).rows(); }
    void addEntries(const QStringList& paths);

    QTemporaryDir folder;
    std::unique_ptr<Application> app;
};

}  // namespace coretest
