#include <QApplication>
#include <QDir>
#include <QSessionManager>
#include <QStandardPaths>
#include <QStringList>

#include "app/appicon.h"
#include "app/commandline.h"
#include "app/exitdeadline.h"
#include "app/exitsaver.h"
#include "app/fontwarmup.h"
#include "app/programfolder.h"
#include "app/signalpipe.h"
#include "app/stacklimit.h"
#include "core/application.h"
#include "core/settingsfile.h"
#include "frontend/frontend.h"
#include "frontend/qtdialogs.h"
#include "frontend/qttranslations.h"
#include "frontend/qttray.h"
#include "platform/linux/audiooutput_qt.h"
#include "platform/linux/flash_engine.h"
#include "platform/linux/idlememory.h"
#include "platform/linux/mprisbus.h"
#include "platform/linux/processtools.h"
#include "platform/linux/qtclock.h"
#include "platform/linux/qtcursor.h"
#include "platform/linux/qtscreen.h"
#include "platform/linux/screensaver_background.h"
#include "platform/linux/screensaver_desktop.h"
#include "platform/linux/sessionbusearly.h"
#include "platform/linux/startuppool.h"
#include "platform/linux/stderrreports.h"
#include "platform/toolkit/toolkit.h"
#include "skin/frmobh.h"
#include "skinfile/picturepreload.h"
#include "skinfile/skinfolder.h"

int main(int argc, char** argv) {
    raiseStackLimit(size_t{64} << 20);
    // Destroyed last: it bounds the end of everything below, Qt's own included.
    ExitDeadline deadline(std::chrono::seconds(5));
    FontWarmUp fonts;
    QApplication qapp(argc, argv);
    platform::StartupPool::limit();
    const platform::SessionBusEarly sessionBus;
    QApplication::setApplicationName(QStringLiteral("kvadrik"));
    QApplication::setQuitOnLastWindowClosed(false);

    // The report sink first: setting up the program's folder may already have to say why.
    platform::StderrReports reports;
    const QString exeDir = QApplication::applicationDirPath();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/kvadrik");
    const QString folder = programFolder(exeDir, config, installedDataFolder(exeDir), reports);
    // The start-up skin's pictures are decoded on threads of their own while the forms are
    // made and the fonts found; the skin load takes them.
    PicturePreload::instance().start([folder] {
        const QString skin = SettingsFile::skinToLoad(folder, FrmOBH::defaultSkinIn(folder));
        return SkinFolder::folderOf(SkinFolder::resolveSkinFile(skin));
    });

    // The program's icon (windows without their own, the tray): the movie file type's.
    AppIconLoad appIcon(folder + QStringLiteral("/icons/.swf.ico"));

    // File dialogs speak the user's language, as the program speaks Russian.
    frontend::loadQtTranslations();

    const QStringList args = QApplication::arguments().mid(1);
    const QString arg = commandLineArgument(args, QDir::currentPath());
    const QStringList files = commandLineFiles(args, QDir::currentPath());

    platform::QtClock clock;
    platform::QtCursor cursor;
    platform::QtScreen screen;
    platform::QtAudioOutput audio;
    // Taken off the UI thread: a session bus that first has to start can take a good part of
    // a second to answer.
    platform::DesktopScreenSaver desktopScreensaver(reports);
    platform::BackgroundScreenSaver screensaver(desktopScreensaver);
    frontend::QtDialogs dialogs;
    frontend::QtTray tray;
    platform::MprisBus mediaBus;
    platform::ProcessTools tools;
    tk::Toolkit::instance().setScreenSizePx(screen.size());
    frontend::Frontend front(&reports);

    Services s{.clock = clock,
               .cursor = cursor,
               .screen = screen,
               .audio = audio,
               .screensaver = screensaver,
               .dialogs = dialogs,
               .tray = tray,
               .mediaBus = mediaBus,
               .tools = tools,
               .reports = reports,
               .makeFlash = [&clock, &audio] { return platform::makeFlashEngine(clock, audio); }};

    Application application(s, folder);
    application.setOnFinished([] { QApplication::quit(); });
    SignalPipe signalPipe([&application] { application.requestClose(); });
    // The display connection lost ends the program inside Qt; the files are written first.
    ExitSaver exitSaver(application);
    // The desktop session ends (logout): the files are written while the session manager asks
    // for it, whether or not the session then really ends.
    QObject::connect(&qapp, &QGuiApplication::commitDataRequest,
                     [&application](QSessionManager&) { application.saveNow(); });
    fonts.join();
    application.start(arg, files);
    // The windows are made on the event loop's first turn, and take the icon then.
    appIcon.apply();
    int status = 0;
    if (!application.finished()) {
        platform::releaseIdleMemory();
        status = QApplication::exec();
    }
    deadline.arm(status);
    return status;
}
