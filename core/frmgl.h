#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "core/hotkeys.h"
#include "core/hotkeytarget.h"
#include "core/idletick.h"
#include "core/monitor.h"
#include "core/optionshost.h"
#include "core/settingsfile.h"
#include "platform/services/controller.h"
#include "platform/services/program.h"
#include "platform/toolkit/decimal.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/timer.h"

class Screenshot;
class ScreenshotHost;
class TrayIcon;
class FolderBrowser;
class FolderBrowserHost;
class MediaRemote;
class SkinWindowDrop;
class FrmGLRemote;

// The controller window: an ordinary window placed off the screen, so that only its taskbar
// entry shows. It owns the three timers, the keyboard focus and the other forms, which it
// creates at start-up and destroys at shutdown. Geometry in twips.
class FrmGL : public tk::Form, public platform::Controller {
  public:
    explicit FrmGL(Program& program);
    ~FrmGL() override;

    Program& program;

    tk::Timer Timer1;  // 30 ms, always running: the playback monitor
    tk::Timer Timer2;  // 1000 ms, always running: the idle timer
    tk::Timer Timer3;  // the rate probe: armed for one shot by each movie start

    // The command-line argument: the program's arguments joined with single blanks.
    QString commandLine;
    // Several files given at once, each an existing file: played as a playlist of them in
    // place of commandLine (which then names no file).
    QStringList commandFiles;

    // ---- State ----
    int32_t startvol = 0;  // left-channel output level found at start-up, 0..65535
    QString namef;         // file name of the last path given to onftf
    QPoint curpos;         // pointer position, screen pixels
    bool optvis = false;   // the options dialog was visible when the window was minimised

    // ---- Start-up, shutdown, command line ----
    void Form_Load();
    // The orderly shutdown; runs once, later calls do nothing.
    void Form_Unload();
    bool shutDown() const { return shutDown_; }
    void getvol();
    void cmdstr();
    // Resize handling: the window state decides whether the skin window shows.
    void Form_Resize();

    // ---- Desktop: screenshot, tray ----
    // Saves what the screen shows over the video pane as a bitmap and shows "Save".
    void scrshot();
    void AddIcon();
    void DeleteIcon();
    // A mouse event over the tray icon, as its Windows message number.
    void Form_MouseDown(int message);
    bool trayShown() const;

    // ---- Playback ----
    void play_swf(const QString& pnamef) override;
    void onftf(const QString& pnamef);
    void add() override;
    tk::Form& window() override { return *this; }
    QString timesText() const override {
        return monitor.timp + QStringLiteral(" - ") + monitor.timt;
    }
    void Timer1_Timer();  // the playback monitor
    void Timer3_Timer();  // the rate probe
    PlaybackMonitor monitor{program.services.cursor, curpos};

    // ---- Keyboard and idle timer (core/hotkeys.cpp, core/idletick.cpp) ----
    void Form_KeyDown(int& keyCode, int shift);
    void setpoz(Decimal pr);
    void Timer2_Timer();

    // ---- Settings file (core/settingsfile.h) ----
    void lopt();
    void sopt();
    SettingsFile settings{program.folder, program.services.reports};

  private:
    void cmdSwf(const QString& arg);
    void cmdPln(const QString& arg);
    void cmdFiles(const QStringList& files);
    void cmdS2p(const QString& arg);

    FrmGLTarget target_{*this};
    FrmGLOptionsHost optionsHost_{*this};

  public:
    Hotkeys keys{target_};
    IdleTick idle{target_};  // t, px, py, idlehid of the idle timer

  private:
    std::unique_ptr<FrmOPT> opt_;
    std::unique_ptr<FrmOBH> obh_;
    std::unique_ptr<FrmAbout> about_;
    std::unique_ptr<ScreenshotHost> shotHost_;
    std::unique_ptr<Screenshot> shot_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<FolderBrowserHost> folderHost_;
    std::unique_ptr<FolderBrowser> browser_;
    std::unique_ptr<FrmGLRemote> remotePlayer_;
    std::unique_ptr<MediaRemote> remote_;   // the desktop's media controls
    std::unique_ptr<SkinWindowDrop> drop_;  // files dropped onto the skin window
    bool shutDown_ = false;
};
