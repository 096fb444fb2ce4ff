#pragma once

#include <QString>
#include <functional>
#include <memory>

// The program's forms and services, as one object that every form is given: the forms reach
// each other through it the way the windows of the original reach each other by name.
class FrmGL;
class FrmOBH;
class FrmOPT;
class FrmAbout;

namespace platform {
class Clock;
class CursorService;
class ScreenService;
class AudioOutput;
class ScreenSaver;
class FileDialogs;
class TrayService;
class FlashControl;
}  // namespace platform

struct Services {
    platform::Clock* clock = nullptr;
    platform::CursorService* cursor = nullptr;
    platform::ScreenService* screen = nullptr;
    platform::AudioOutput* audio = nullptr;
    platform::ScreenSaver* screensaver = nullptr;
    platform::FileDialogs* dialogs = nullptr;
    platform::TrayService* tray = nullptr;
    // Makes the Flash player control of a new video pane (the engine in the program, a fake
    // in tests).
    std::function<std::unique_ptr<platform::FlashControl>()> makeFlash;
};

struct Program {
    Services services;
    QString folder;  // the program's folder: option.ini, pl.plw, skins/, icons/
    FrmGL* gl = nullptr;
    FrmOBH* obh = nullptr;
    FrmOPT* opt = nullptr;
    FrmAbout* about = nullptr;
};
