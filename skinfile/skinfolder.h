#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include "platform/toolkit/boxpicture.h"

// The folder of pictures beside a skin file: the file's path without its last four characters
// (".s2p"). Skins are made on Windows, so picture names are found whatever the case of their
// letters and "\" in a picture name is read as "/". Directory listings are cached for the
// lifetime of the object (one skin load).
class SkinFolder {
  public:
    explicit SkinFolder(const QString& skinPath);

    // The folder path with a trailing "/".
    const QString& path() const { return folder_; }

    // The existing file for a name relative to the folder ("BTN/1BTN1.bmp"), matched component
    // by component without regard to case (an exact match wins); empty when there is none.
    QString find(const QString& relative);

    // The picture of that name as a picture box keeps it (keptPicture: its start and the run
    // that repeats after it, in the smallest form that draws its pixels); a null picture when
    // it is missing or cannot be decoded.
    tk::BoxPicture picture(const QString& relative);

    // The folder path of a skin file, as above, without touching the file system.
    static QString folderOf(const QString& skinPath);
    // A skin path as stored on Windows: the path itself when it names a file, else the path
    // with every "\" read as "/" when that names one, else the path unchanged.
    static QString resolveSkinFile(const QString& skinPath);

  private:
    QString resolveIn(const QString& dir, const QString& name);
    const QStringList& entries(const QString& dir);

    QString folder_;
    QHash<QString, QStringList> listings_;
};
