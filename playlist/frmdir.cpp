#include "playlist/frmdir.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char* const kCaptions[FrmDIR::kTypes] = {"*.AVI", "*.SWF", "*.MP3", "*.WAV",
                                               "*.MPG", "*.VOB", "*.WMA", " *.*"};
const float kPlaces[FrmDIR::kTypes][2] = {{6360, 3600}, {5040, 3600}, {7560, 3600}, {7560, 3960},
                                          {6360, 4320}, {6360, 3960}, {7560, 4320}, {5040, 3960}};

}  // namespace

FrmDIR::FrmDIR(FolderBrowserHost& host)
    : tk::Form(QStringLiteral("FrmDIR")),
      Drive1(this, QStringLiteral("Drive1")),
      Dir1(this, QStringLiteral("Dir1")),
      Patch(this, QStringLiteral("Patch")),
      Label1(this, QStringLiteral("Label1")),
      Label2(this, QStringLiteral("Label2")),
      Command1(this, QStringLiteral("Command1")),
      Command4(this, QStringLiteral("Command4")),
      Command2(this, QStringLiteral("Command2")),
      Command3(this, QStringLiteral("Command3")),
      File1(this, QStringLiteral("File1")),
      Check1(this, QStringLiteral("Check1")),
      host_(host) {
    setCaption(QStringLiteral("Обзор"));
    setBorderStyle(tk::BorderFixedDialog);
    setShowInTaskbar(false);
    setWidth(kNarrow);
    setHeight(4575 + 510);
    Drive1.Move(120, 120, 4575, 315);
    Drive1.setDrive(QDir::currentPath());
    Dir1.Move(120, 480, 4575, 3015);
    Dir1.setPath(QDir::currentPath());
    Patch.Move(120, 3600, 4575, 285);
    Label1.Move(120, 3960, 1455, 255);
    Label1.setCaption(QStringLiteral("Найдено файлов:"));
    Label1.setVisible(false);
    Label2.Move(120, 4200, 1335, 255);
    Label2.setAlignment(tk::AlignCenter);
    Label2.setCaption(QStringLiteral("0"));
    Label2.setVisible(false);
    Command1.Move(1800, 4080, 1215, 375);
    Command1.setCaption(QStringLiteral("ОК"));
    Command4.Move(1800, 4080, 1215, 375);
    Command4.setCaption(QStringLiteral("ОК"));
    Command4.setVisible(false);
    Command4.ZOrder(0);
    Command2.Move(3120, 4080, 1215, 375);
    Command2.setCaption(QStringLiteral("Отмена"));
    Command3.Move(4440, 4080, 255, 375);
    Command3.setCaption(QStringLiteral(">"));
    Command3.setVisible(false);
    File1.Move(4920, 120, 3615, 3405);
    File1.setPattern(designPattern());
    designTypes();

    Drive1.Change = [this] { Drive1_Change(); };
    Dir1.Change = [this] { Dir1_Change(); };
    Patch.Change = [this] { Patch_Change(); };
    Command1.Click = [this] { Command1_Click(); };
    Command2.Click = [this] { Command2_Click(); };
    Command3.Click = [this] { Command3_Click(); };
    Command4.Click = [this] { Command4_Click(); };
}

void FrmDIR::designTypes() {
    for (int i = 0; i < kTypes; ++i) {
        tk::CheckBox& box = i == 0 ? Check1(0) : Check1.Load(i);
        box.Move(kPlaces[i][0], kPlaces[i][1], 855, 255);
        box.setCaption(QString::fromLatin1(kCaptions[i]));
        box.setValue(i < 7 ? 1 : 0);
        box.Click = [this, i] { Check1_Click(i); };
    }
    QFont bold = Check1(7).Font();
    bold.setBold(true);
    Check1(7).setFont(bold);
}

void FrmDIR::folderAddMode() {
    Command3.setVisible(true);
    Command4.setVisible(true);
    Label1.setVisible(true);
    Label2.setVisible(true);
}

void FrmDIR::Form_Activate() {
    Patch.setText(Dir1.Path());
}

// A drive that cannot be read leaves the folder tree where it was.
void FrmDIR::Drive1_Change() {
    Dir1.setPath(Drive1.Drive());
}

void FrmDIR::Dir1_Change() {
    Patch.setText(Dir1.Path());
}

// A text that names no folder (while it is typed) leaves the list as it was.
void FrmDIR::Patch_Change() {
    if (!File1.setPath(Patch.Text())) return;
    Label2.setCaption(QString::number(File1.ListCount()));
}

QString FrmDIR::pattern(const int (&values)[kTypes]) {
    if (values[7] == 1) return QStringLiteral("*.*");
    QString p;
    for (int i = 0; i < 7; ++i) {
        if (values[i] != 1) continue;
        p += QString::fromLatin1(kCaptions[i]);
        if (i < 6) p += QLatin1Char(';');
    }
    return p;
}

void FrmDIR::Check1_Click(int) {
    int values[kTypes];
    for (int i = 0; i < kTypes; ++i) values[i] = Check1.exists(i) ? Check1(i).Value() : 0;
    File1.setPattern(pattern(values));
    Label2.setCaption(QString::number(File1.ListCount()));
}

void FrmDIR::Command3_Click() {
    setWidth(Width() == kWide ? kNarrow : kWide);
}

QString FrmDIR::joinPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// The listed files of the folder Patch names. A Patch that names no folder (the list still
// shows the one before) appends nothing and keeps the dialog open.
void FrmDIR::Command4_Click() {
    const QFileInfo folder(Patch.Text());
    if (Patch.Text().isEmpty() || !folder.isDir() ||
        QDir::cleanPath(folder.absoluteFilePath()) != File1.Path())
        return;
    for (const QString& name : File1.files()) host_.appendToPlaylist(joinPath(Patch.Text(), name));
    close();
}

void FrmDIR::Command1_Click() {
    host_.setSkinsFolder(Patch.Text());
    close();
}

void FrmDIR::Command2_Click() {
    close();
}

void FrmDIR::close() {
    Unload();
}
