#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QStandardPaths>

#include <csignal>

#include "settings/record.h"
#include "tests/support/app_fixture.h"
#include "tests/support/fsize_limit.h"

using coretest::App;

namespace {

// option.ini as the designed values give it, for a program in `folder`.
QByteArray designedFile(const QString& folder) {
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty()) pictures = QDir::homePath();
    if (!pictures.endsWith('/')) pictures += '/';
    const QString text =
        QString::fromUtf8(
            "\"F/skins\"\r\n\"F/skins/default.s2p\"\r\n"
            "\"ESC\"\r\n\"ENTER\"\r\n\"-->\"\r\n\"<--\"\r\n\"/\\\"\r\n\"\\/\"\r\n"
            "\"T\"\r\n\"ПРОБЕЛ\"\r\n\"O\"\r\n\"P\"\r\n\"V\"\r\n\"S\"\r\n\"0 ДОП\"\r\n"
            "\"27\"\r\n\"13\"\r\n\"39\"\r\n\"37\"\r\n\"38\"\r\n\"40\"\r\n\"84\"\r\n"
            "\"32\"\r\n\"79\"\r\n\"80\"\r\n\"86\"\r\n\"83\"\r\n\"96\"\r\n"
            "\"5\"\r\n\"Никогда\"\r\n\"1\"\r\n"
            "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
            "\"16777215\"\r\n\"PICTURES\"\r\n")
            .replace("\"F/", '"' + folder + '/')
            .replace("PICTURES", pictures);
    return record::toCp1251(text);
}

// The lines of a file, without their CR LF.
QList<QByteArray> lines(const QByteArray& b) {
    QList<QByteArray> l = b.split('\n');
    if (!l.isEmpty() && l.back().isEmpty()) l.pop_back();
    for (auto& s : l) s.chop(1);
    return l;
}

}  // namespace

TEST(OptionIni, DesignedValuesByteForByte) {
    App a;
    a.start();
    a.close();
    const QByteArray written = a.read("option.ini");
    EXPECT_EQ(written, designedFile(a.folder.path()));
    EXPECT_EQ(lines(written).size(), 41);
    EXPECT_TRUE(QFile::exists(a.path("pl.plw")));
}

TEST(OptionIni, WhatIsWrittenReadsBack) {
    App a;
    const QString other = a.writeSkin("other");
    {
        App first;
        first.start();
        FrmOPT& o = first.opt();
        o.SkinPatch.setText("/skins here");
        o.namesk = other;
        o.AK[3]->setText("75");
        o.Text14.setText("7");
        o.Combo1.setText("10");
        o.Check2(1).setValue(1);
        o.Check2(6).setValue(1);
        o.OptTray.setValue(1);
        o.Command5.setBackColor(0x00123456);
        o.Text15.setText("/shots/");
        first.obh().vol(0.54);
        first.close();
        QFile::copy(first.path("option.ini"), a.path("option.ini"));
    }
    a.start();
    FrmOPT& o = a.opt();
    EXPECT_EQ(o.SkinPatch.Text(), "/skins here");
    EXPECT_EQ(o.namesk, other);
    EXPECT_EQ(o.AK[3]->Text(), "75");
    EXPECT_EQ(o.hk[3]->Text(), "K");
    EXPECT_EQ(o.Text14.Text(), "7");
    EXPECT_EQ(o.Combo1.Text(), "10");
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(o.Check2(i).Value(), i == 1 || i == 6 ? 1 : 0) << i;
    EXPECT_EQ(o.OptTray.Value(), 1);
    EXPECT_EQ(o.Command5.BackColor(), 0x00123456u);
    EXPECT_EQ(a.obh().Txt.BackColor(), 0x00123456u);  // the message colour is applied
    EXPECT_EQ(a.obh().Txt.ForeColor(), 0x00123456u);
    EXPECT_EQ(o.Text15.Text(), "/shots/");
    EXPECT_EQ(a.obh().volume, Decimal::fromRaw(5400));
}

// A code read from the file relabels its row when it differs from the code the row held,
// whatever label the file gave; a label survives only beside an unchanged code.
TEST(OptionIni, KeyCodesRelabelTheirRows) {
    App a;
    a.start();
    a.close();
    QList<QByteArray> l = lines(a.read("option.ini"));
    l[2] = "\"custom\"";  // hk1, beside a changed code
    l[3] = "\"mine\"";    // hk2, beside its unchanged code
    l[15] = "\"32\"";     // AK1: 27 -> 32
    a.file("option.ini", l.join("\r\n") + "\r\n");
    App b;
    QFile::copy(a.path("option.ini"), b.path("option.ini"));
    b.start();
    EXPECT_EQ(b.opt().hk[1]->Text(), QString::fromUtf8("ПРОБЕЛ"));
    EXPECT_EQ(b.opt().hk[2]->Text(), "mine");
}

TEST(OptionIni, DeletedSkinFallsBackToTheDefault) {
    App a;
    const QString other = a.writeSkin("other");
    a.start(other);
    a.close();
    QFile::remove(other);
    App b;
    QFile::copy(a.path("option.ini"), b.path("option.ini"));
    b.start();
    EXPECT_EQ(b.opt().namesk, b.path("skins/default.s2p"));
    EXPECT_TRUE(b.obh().Visible());
    b.close();
    record::Reader r(b.read("option.ini"));
    r.text();
    EXPECT_EQ(r.text(), b.path("skins/default.s2p"));
}

// The volume goes out with the locale's separator and comes back under any locale.
TEST(OptionIni, VolumeUnderEitherSeparator) {
    const QLocale saved;
    for (auto [write, read, text] : {std::tuple{QLocale::Russian, QLocale::C, "\"0,5\""},
                                     std::tuple{QLocale::C, QLocale::Russian, "\"0.5\""},
                                     std::tuple{QLocale::Russian, QLocale::Russian, "\"0,5\""}}) {
        QLocale::setDefault(QLocale(write));
        App a;
        a.start();
        a.obh().vol(0.5);
        a.close();
        EXPECT_EQ(lines(a.read("option.ini"))[30], QByteArray(text));
        QLocale::setDefault(QLocale(read));
        App b;
        QFile::copy(a.path("option.ini"), b.path("option.ini"));
        b.start();
        EXPECT_EQ(b.obh().volume, Decimal::fromRaw(5000)) << text;
    }
    QLocale::setDefault(saved);
}

// A file that ends early, holds an item that does not convert or cannot be read: the
// program starts, what could be read is used, the rest keeps its designed value; one line
// on standard error names the file and line; the file is kept as option.ini.bad and a whole
// option.ini is written at exit.
TEST(OptionIni, BadFiles) {
    App model;
    model.start();
    model.obh().vol(0.25);
    model.opt().Text14.setText("9");
    model.opt().Check2(2).setValue(1);
    model.close();
    const QList<QByteArray> good = lines(model.read("option.ini"));
    auto joined = [](const QList<QByteArray>& l) { return l.join("\r\n") + "\r\n"; };

    struct Case {
        const char* what;
        QByteArray bytes;  // empty: a folder in the file's place
        const char* line;  // expected in the report
        const char* text14;
        int64_t volume;
        int check2;
    };
    QList<QByteArray> notNumber = good;
    notNumber[33] = "abc";  // Check2(2)
    QList<QByteArray> badVolume = good;
    badVolume[30] = "\"loud\"";
    QList<QByteArray> outOfRange = good;
    outOfRange[33] = "7";
    // Empty bytes: something else in the file's place, which is never read (a FIFO would
    // block start-up, /dev/zero would fill the memory).
    const Case cases[] = {
        {"ends early", joined(good.mid(0, 30)), "line 31", "9", 10000, 0},
        {"not a number", joined(notNumber), "line 34", "9", 2500, 0},
        {"bad volume", joined(badVolume), "line 31", "9", 10000, 1},
        {"check value out of range", joined(outOfRange), "line 34", "9", 2500, 0},
        {"cut in its first line", QByteArray("\"/sk"), "line 2", "5", 10000, 0},
        {"folder", {}, "not a regular file", "5", 10000, 0},
        {"fifo", {}, "not a regular file", "5", 10000, 0},
        {"link to /dev/zero", {}, "not a regular file", "5", 10000, 0},
    };
    for (const Case& c : cases) {
        App a;
        // The stored skin is the model's default skin: point it at this program's own.
        QByteArray bytes = c.bytes;
        bytes.replace(model.folder.path().toUtf8(), a.folder.path().toUtf8());
        const QByteArray where = QFile::encodeName(a.path("option.ini"));
        if (c.what == std::string("folder"))
            QDir().mkpath(a.path("option.ini"));
        else if (c.what == std::string("fifo"))
            ASSERT_EQ(mkfifo(where.constData(), 0600), 0);
        else if (c.what == std::string("link to /dev/zero"))
            ASSERT_EQ(symlink("/dev/zero", where.constData()), 0);
        else
            a.file("option.ini", bytes);
        a.start();
        const std::string err = a.reports.text();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        EXPECT_NE(err.find("option.ini"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.line), std::string::npos) << c.what << ": " << err;
        EXPECT_EQ(a.opt().Text14.Text(), c.text14) << c.what;
        EXPECT_EQ(a.obh().volume.raw(), c.volume) << c.what;
        EXPECT_EQ(a.opt().Check2(2).Value(), c.check2) << c.what;
        EXPECT_EQ(a.opt().namesk, a.path("skins/default.s2p")) << c.what;
        EXPECT_TRUE(a.obh().Visible()) << c.what;
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(a.read("option.ini.bad"), bytes) << c.what;
        }
        EXPECT_TRUE(QFileInfo::exists(a.path("option.ini.bad"))) << c.what;
        a.close();
        EXPECT_EQ(lines(a.read("option.ini")).size(), 41) << c.what;
    }
}

// A settings file that cannot be written is reported; the playlist is still written.
TEST(OptionIni, FailedWriteIsReported) {
    App a;
    a.start();
    QDir().mkpath(a.path("option.ini/blocked"));
    a.reports.lines.clear();
    a.close();
    const std::string err = a.reports.text();
    EXPECT_NE(err.find("option.ini: not written"), std::string::npos) << err;
    EXPECT_TRUE(QFileInfo(a.path("option.ini")).isDir());
    EXPECT_TRUE(QFile::exists(a.path("pl.plw")));
}

// A full disk (here: a file size limit) keeps both old files whole and says why in one line
// each; nothing is cut.
TEST(OptionIni, AFullDiskKeepsTheOldFiles) {
    App a;
    a.start();
    a.addEntries({"/m/one.swf"});
    a.close();
    const QByteArray ini = a.read("option.ini"), plw = a.read("pl.plw");
    ASSERT_GT(ini.size(), 256);

    App b;
    b.file("option.ini",
           QByteArray(ini).replace(a.folder.path().toUtf8(), b.folder.path().toUtf8()));
    b.file("pl.plw", plw);
    b.start();
    QStringList many;
    for (int i = 0; i < 200; ++i) many << QStringLiteral("/m/movie number %1.swf").arg(i);
    b.addEntries(many);
    b.opt().Text14.setText("9");
    const QByteArray oldIni = b.read("option.ini");
    std::string err;
    {
        testsupport::FileSizeLimit limit(256);
        b.reports.lines.clear();
        b.close();
        err = b.reports.text();
    }
    EXPECT_EQ(b.read("option.ini"), oldIni);
    EXPECT_EQ(b.read("pl.plw"), plw);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("option.ini: not written: cannot be written: File too large"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("pl.plw: not written: cannot be written: File too large"), std::string::npos)
        << err;
    EXPECT_EQ(err.find("Unknown error"), std::string::npos) << err;
    EXPECT_EQ(QDir(b.folder.path()).entryList(QDir::Files).size(), 2);  // no temporary left
}

// Numbers beyond what the setting can hold are clamped and reported with their line.
TEST(OptionIni, OutOfRangeNumbersAreClampedAndReported) {
    App model;
    model.start();
    model.close();
    QList<QByteArray> l = lines(model.read("option.ini"));
    struct Case {
        QByteArray volume;
        int64_t raw;
    };
    for (const Case& c : {Case{"\"1e308\"", 65535 * 10000LL}, Case{"\"-1e308\"", 0}}) {
        App a;
        l[1] = '"' + a.path("skins/default.s2p").toUtf8() + '"';
        l[30] = c.volume;
        a.file("option.ini", l.join("\r\n") + "\r\n");
        a.start();
        const std::string err = a.reports.text();
        EXPECT_EQ(a.obh().volume.raw(), c.raw) << c.volume.constData();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("line 31: " + c.volume.mid(1, c.volume.size() - 2).toStdString() +
                           " is out of range"),
                  std::string::npos)
            << err;
        a.close();
        EXPECT_EQ(lines(a.read("option.ini"))[30], c.raw ? "\"65535\"" : "\"0\"");
    }
}

// A folder name that Windows-1251 cannot spell survives the exit: the file is written in UTF-8
// and read back whole.
TEST(OptionIni, TextsBeyondTheCodePageReadBack) {
    App a;
    a.start();
    a.opt().Text15.setText(QString::fromUtf8("/home/u/Imágenes/日本/"));
    a.close();
    EXPECT_TRUE(a.read("option.ini").startsWith("\xEF\xBB\xBF"));
    App b;
    b.file("option.ini",
           a.read("option.ini").replace(a.folder.path().toUtf8(), b.folder.path().toUtf8()));
    b.start();
    EXPECT_EQ(b.opt().Text15.Text(), QString::fromUtf8("/home/u/Imágenes/日本/"));
    EXPECT_EQ(b.opt().Combo1.Text(), QString::fromUtf8("Никогда"));
    b.opt().Text15.setText("/shots/");
    b.close();
    EXPECT_EQ(b.read("option.ini").left(1), "\"");  // all fits again: Windows-1251
}

// The file-type icons come from icons/ once the dialog shows; one that is missing keeps the
// designed picture.
TEST(OptionIni, FileTypeIconsLoadWhereTheyExist) {
    App a;
    QDir().mkpath(a.path("icons"));
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    ASSERT_TRUE(icon.save(a.path("icons/.pln.ico"), "ICO"));
    a.file("icons/.s2p.ico", "not an icon");
    a.start();
    EXPECT_TRUE(a.opt().Icn(1).Picture().isNull()) << "not read before the dialog first shows";
    a.opt().setVisible(true);
    EXPECT_TRUE(a.opt().Icn(0).Picture().isNull());
    EXPECT_EQ(a.opt().Icn(1).Picture().size(), QSize(16, 16));
    EXPECT_TRUE(a.opt().Icn(2).Picture().isNull());
}
