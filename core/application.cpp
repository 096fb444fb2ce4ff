/*
 * Runs the controller window's life: start creates and wires it once, and every later call acts
 * only while it exists and has not shut down.
 */
#include "core/application.h"

#include "core/frmgl.h"
#include "platform/services/screenservice.h"
#include "platform/toolkit/toolkit.h"

Application::Application(Services s, QString folder) : program_(std::move(s), std::move(folder)) {}

Application::~Application() {
    requestClose();
    // Cleared before the members are destroyed, so nothing reaches the dying window through
    // program_.
    program_.gl = nullptr;
}

void Application::start(const QString& arg, const QStringList& files) {
    if (gl_) return;
    tk::Toolkit::instance().setScreenSizePx(program_.services.screen.size());
    gl_ = std::make_unique<FrmGL>(program_);
    program_.gl = gl_.get();
    gl_->commandLine = arg;
    gl_->commandFiles = files;
    // Closing the controller window any way (window manager, hotkey, command word) ends in
    // its Unload; the executable hears of it here.
    gl_->UnloadEvent = [this](int&) {
        gl_->Form_Unload();
        if (!told_ && onFinished_) {
            // Set before the call, so a callback that closes the window again is not told twice.
            told_ = true;
            onFinished_();
        }
    };
    gl_->Load();
    gl_->setWindowState(tk::StateNormal);
    gl_->Show();
    gl_->SetFocus();
}

void Application::requestClose() {
    if (gl_ && !gl_->shutDown()) gl_->Unload(1);
}

void Application::saveNow() {
    if (gl_ && !gl_->shutDown()) gl_->sopt();
}

bool Application::finished() const {
    return gl_ && gl_->shutDown();
}
