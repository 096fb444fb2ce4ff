#pragma once

#include <QString>
#include <functional>
#include <memory>

// The program's forms and services, as one object that every form is given: the forms reach
// each other through it by name.
class FrmGL;
class FrmOBH;
class FrmOPT;
class FrmAbout;
class FolderBrowser;

namespace platform {
class Clock;
class CursorService;
class ScreenService;
class AudioOutput;
class ScreenSaver;
class FileDialogs;
class TrayService;
class Reports;
class ToolRunner;
class MediaBus;
class FlashControl;
class Controller;
}  // namespace platform

// The services every form may use; all are required: the program gives the Linux ones, tests
// give fakes. They outlive the forms.
struct Services {
    platform::Clock& clock;
    platform::CursorService& cursor;
    platform::ScreenService& screen;
    platform::AudioOutput& audio;
    platform::ScreenSaver& screensaver;
    platform::FileDialogs& dialogs;
    platform::TrayService& tray;
    platform::MediaBus& mediaBus;  // the desktop's media controls
    platform::ToolRunner& tools;   // the desktop's database tools
    platform::Reports& reports;
    // Makes the Flash player control of a new video pane (the engine in the program, a fake
    // in tests).
    std::function<std::unique_ptr<platform::FlashControl>()> makeFlash;
};

struct Program {
    Program(Services s, QString programFolder)
        : services(std::move(s)), folder(std::move(programFolder)) {}

    Services services;
    QString folder;  // the program's folder: option.ini, pl.plw, skins/, icons/
    FrmGL* gl = nullptr;
    // The controller window as the forms below it see it; set while FrmGL exists.
    platform::Controller* controller = nullptr;
    FrmOBH* obh = nullptr;
    FrmOPT* opt = nullptr;
    FrmAbout* about = nullptr;
    FolderBrowser* browser = nullptr;  // opens the folder browser FrmDIR
};
