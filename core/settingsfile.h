#pragma once

#include <QString>

#include "platform/toolkit/decimal.h"

class FrmOPT;
namespace platform {
class Reports;
}

// The settings file option.ini of the program's folder, in the record format: read into the
// options dialog at start-up and by its "Отмена", written at every exit and by its "ОК".
class SettingsFile {
  public:
    // The skin window as the settings file sees it.
    class Skin {
      public:
        virtual QString defaultSkinPath() const = 0;
        virtual void sLoad(const QString& path) = 0;
        virtual Decimal volume() const = 0;
        virtual void setVolume(Decimal level) = 0;  // the level the next vol applies
        virtual void vol(double pv) = 0;
        virtual void svskd() = 0;  // writes the playlist to pl.plw

      protected:
        ~Skin() = default;
    };

    SettingsFile(QString programFolder, platform::Reports& reports);

    QString path() const;
    // Reads the file into the dialog, loading the skin it names on the way; then applies the
    // message colour and the volume and loads the file-type icons. Without the file the
    // default skin is loaded and every control keeps its value. An item that cannot be read
    // keeps the control's value too; the first such item is reported with its line, and the
    // file is kept as option.ini.bad.
    void lopt(FrmOPT& o, Skin& s);
    // Writes the file from the dialog (atomically: a failed write is reported and the old
    // file stays), then the playlist.
    void sopt(const FrmOPT& o, Skin& s);

    // The skin lopt loads from the settings file of `programFolder`: the one it names when
    // that is a file, else `defaultSkin`. Reads the file's first items only and reports
    // nothing (lopt does); for work that starts before lopt.
    static QString skinToLoad(const QString& programFolder, const QString& defaultSkin);

  private:
    static QString fileIn(const QString& programFolder);

    QString folder_;
    platform::Reports& reports_;
};
