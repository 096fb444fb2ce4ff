#include <QFile>
#include <QFileInfo>

#include "core/settingsfile.h"

#include "core/frmgl.h"
#include "platform/services/reports.h"
#include "playlist/entries.h"
#include "settings/datafile.h"
#include "settings/frmopt.h"
#include "settings/numbercheck.h"
#include "settings/record.h"
#include "skin/frmobh.h"

namespace {

constexpr int kItems = 41;
const char* const kIconFiles[3] = {"/icons/.swf.ico", "/icons/.pln.ico", "/icons/.s2p.ico"};

// Notes the items of a settings file that could not be read: the first one's line and
// reason, and how many there were.
struct Trouble {
    int count = 0;
    int line = 0;
    QString why;
    void note(const record::Reader& r) {
        if (count++ == 0) {
            line = r.line();
            why = r.error();
        }
    }
};

// A check box or option value: 0 clear, 1 ticked, 2 grey.
std::optional<int16_t> boxValue(record::Reader& r) {
    auto v = r.int16();
    if (v && (*v < 0 || *v > 2)) return std::nullopt;
    return v;
}

// The skin window as the settings file reads and sets it.
class SettingsSkin : public SettingsFile::Skin {
  public:
    explicit SettingsSkin(FrmOBH& obh) : obh_(obh) {}
    QString defaultSkinPath() const override { return obh_.defaultSkinPath(); }
    void sLoad(const QString& path) override { obh_.sLoad(path); }
    Decimal volume() const override { return obh_.volume; }
    void setVolume(Decimal level) override { obh_.volume = level; }
    void vol(double pv) override { obh_.vol(pv); }
    void svskd() override { obh_.svskd(); }

  private:
    FrmOBH& obh_;
};

}  // namespace

void FrmGL::lopt() {
    SettingsSkin skin(*obh_);
    settings.lopt(*opt_, skin);
}

void FrmGL::sopt() {
    SettingsSkin skin(*obh_);
    settings.sopt(*opt_, skin);
}

SettingsFile::SettingsFile(QString programFolder, platform::Reports& reports)
    : folder_(std::move(programFolder)), reports_(reports) {}

QString SettingsFile::path() const {
    return fileIn(folder_);
}

QString SettingsFile::fileIn(const QString& programFolder) {
    return programFolder + QStringLiteral("/option.ini");
}

QString SettingsFile::skinToLoad(const QString& programFolder, const QString& defaultSkin) {
    std::optional<record::Reader> r = record::Reader::open(fileIn(programFolder));
    if (!r || !r->text()) return defaultSkin;
    const std::optional<QString> skin = r->text();
    return skin && QFileInfo(*skin).isFile() ? *skin : defaultSkin;
}

void SettingsFile::lopt(FrmOPT& o, Skin& s) {
    const QString path = this->path();
    Trouble trouble;
    std::optional<record::Reader> reader;
    if (QFileInfo::exists(path)) {
        QString why;
        reader = record::Reader::open(path, &why);
        if (!reader) trouble = {kItems, 0, why};
    }
    if (!reader) {
        o.namesk = s.defaultSkinPath();
        s.sLoad(o.namesk);
    } else {
        record::Reader& r = *reader;
        auto text = [&](tk::TextBox& box) {
            if (auto v = r.text())
                box.setText(*v);
            else
                trouble.note(r);
        };
        text(o.SkinPatch);
        auto skin = r.text();
        if (!skin) trouble.note(r);
        o.namesk = skin && QFileInfo(*skin).isFile() ? *skin : s.defaultSkinPath();
        s.sLoad(o.namesk);
        for (int n = 1; n <= FrmOPT::kHotkeys; ++n) text(*o.hk[n]);
        // Each code relabels its row as it changes.
        for (int n = 1; n <= FrmOPT::kHotkeys; ++n) text(*o.AK[n]);
        text(o.Text14);
        if (auto v = r.text())
            o.Combo1.setText(*v);
        else
            trouble.note(r);
        // vol takes 0..1 and, above 2, a raw output level of at most 65535.
        if (auto v = r.decimal(0, 65535))
            s.setVolume(*v);
        else
            trouble.note(r);
        for (int i = 0; i <= 6; ++i) {
            if (auto v = boxValue(r))
                o.Check2(i).setValue(*v);
            else
                trouble.note(r);
        }
        if (auto v = boxValue(r))
            o.OptTray.setValue(*v);
        else
            trouble.note(r);
        if (auto v = r.int32())
            o.Command5.setBackColor(static_cast<uint32_t>(*v));
        else
            trouble.note(r);
        text(o.Text15);
        if (const QString bad = unusableNumbers(o); !bad.isEmpty()) reports_.report(path, bad);
        for (const QString& note : r.notes()) reports_.report(path, note);
    }
    if (trouble.count > 0) {
        const QString where =
            trouble.line > 0 ? QStringLiteral("line %1: ").arg(trouble.line) : QString();
        reports_.report(
            path, QStringLiteral("%1%2; %3 of %4 settings keep their values, the file is kept as "
                                 "option.ini.bad")
                      .arg(where, trouble.why)
                      .arg(trouble.count)
                      .arg(kItems));
        record::keepBadCopy(path);
    }
    o.SetSTColor();
    s.vol(s.volume().toDouble());
    for (int i = 0; i < 3; ++i) o.setIconFile(i, folder_ + QLatin1String(kIconFiles[i]));
}

void SettingsFile::sopt(const FrmOPT& o, Skin& s) {
    record::Writer w;
    w.text(o.SkinPatch.Text());
    w.text(o.namesk);
    for (int n = 1; n <= FrmOPT::kHotkeys; ++n) w.text(o.hk[n]->Text());
    for (int n = 1; n <= FrmOPT::kHotkeys; ++n) w.text(o.AK[n]->Text());
    w.text(o.Text14.Text());
    w.text(o.Combo1.Text());
    w.text(record::decimalText(s.volume()));
    for (int i = 0; i <= 6; ++i) w.number(o.Check2(i).Value());
    w.number(o.OptTray.Value());
    w.text(QString::number(o.Command5.BackColor()));
    w.text(o.Text15.Text());
    QString error;
    if (!w.commit(path(), &error)) reports_.report(path(), QStringLiteral("not written: ") + error);
    s.svskd();
}
