#include "app/exitsaver.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#include "core/application.h"

namespace {

Application* current = nullptr;
QtMessageHandler previousHandler = nullptr;

// Saves both files and ends the process at once. Running exit()'s remaining handlers would
// destroy Qt's statics while the engine's drawing threads may still be painting with them.
[[noreturn]] void saveAndEnd() {
    current->saveNow();
    std::fflush(nullptr);
    std::_Exit(1);
}

void saveAtExit() {
    // Cleared before: a normal return from main has already run the orderly shutdown.
    if (current) saveAndEnd();
}

// Qt says this just before it calls exit(1) on a lost display connection. Saving here, ahead
// of exit(), runs while every static is still alive; the atexit handler stays for any other
// exit() from inside Qt.
void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
    if (current && type == QtWarningMsg &&
        text.startsWith(QLatin1String("The X11 connection broke")))
        saveAndEnd();
}

}  // namespace

ExitSaver::ExitSaver(Application& app) {
    static const bool registered = std::atexit(saveAtExit) == 0;
    (void)registered;
    current = &app;
    previousHandler = qInstallMessageHandler(onQtMessage);
}

ExitSaver::~ExitSaver() {
    qInstallMessageHandler(previousHandler);
    current = nullptr;
}
