#pragma once

#include "core/screenshot.h"

struct Program;

// The screenshot's view of the running program: the skin window's video pane, message and
// crop box, the options dialog's folder, the playlist's selection and the elapsed seconds.
class ProgramShotHost : public ScreenshotHost {
  public:
    explicit ProgramShotHost(Program& program) : program_(program) {}

    QRectF paneTwips() const override;
    QString shotFolder() const override;
    QString entryName() const override;
    int elapsedSeconds() const override;
    QImage paneRendering() const override;
    tk::PictureBox& cropBox() override;
    void message(const QString& text) override;

  private:
    Program& program_;
};
