#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTemporaryDir>

#include <memory>

#include "platform/services/program.h"
#include "skin/frmobh.h"
#include "skinfile/skinfile.h"
#include "tests/support/fake_services.h"

// Skin fixtures written by the tests: .s2p bytes from plain values, bitmaps of a given size
// and colour, and a temporary folder holding a skin file with its picture folder.
namespace skintest {

// The items of `s` in file order, as the record writer writes them (Windows-1251, CR LF).
QByteArray s2pBytes(const skin::SkinFile& s);

// Writes a w x h Windows bitmap of one colour, creating missing folders.
void writeBmp(const QString& path, int w, int h, QColor color = Qt::red);

class SkinDir {
  public:
    explicit SkinDir(const QString& name = QStringLiteral("test"));
    QString root() const { return dir_.path(); }
    QString s2p() const { return s2p_; }        // the skin file's path
    QString folder() const { return folder_; }  // its picture folder, with trailing "/"
    void writeSkin(const skin::SkinFile& s) const;
    void writeSkinBytes(const QByteArray& bytes) const;
    // A picture relative to the picture folder ("BTN/1BTN1.bmp").
    void picture(const QString& rel, int w, int h, QColor color = Qt::red) const;
    // Writes all twelve frame pieces with small distinct sizes.
    void framePieces() const;
    void file(const QString& rel, const QByteArray& bytes) const;
    // The pictures of smallSkin(), each of its own size (see the .cpp), and the frame pieces.
    void smallSkinPictures() const;

  private:
    QTemporaryDir dir_;
    QString s2p_;
    QString folder_;
};

// A skin window with fake services, its program folder a temporary folder.
struct Harness : testsupport::FakeServices {
    Harness();
    ~Harness();
    QTemporaryDir folder;
    Program program{services(), folder.path()};
    std::unique_ptr<FrmOBH> obh;
    // Writes `s` as the program's default skin (skins/default.s2p), with frame pieces.
    void writeDefaultSkin(const skin::SkinFile& s) const;
    // Appends a playlist entry to both lists as the playlist does.
    void addEntry(const QString& path) const;
};

// A small complete skin: 400 x 300 pixels, two buttons, one picture, a horizontal and a
// vertical slider, a caption and a text field.
skin::SkinFile smallSkin();

}  // namespace skintest
