#include "skinfile/skinfile.h"

#include "settings/datafile.h"
#include "settings/record.h"

namespace skin {

QString SkinFileError::text() const {
    if (line <= 0) return reason;
    return QStringLiteral("line %1 (%2): %3").arg(line).arg(item, reason);
}

namespace {

// Reads the items of a skin file one by one, naming each so that a failure can say which
// item it was. The first failure sticks: every later read fails too.
class ItemReader {
  public:
    explicit ItemReader(const QByteArray& bytes) : r_(bytes) {}

    bool failed() const { return failed_; }
    const SkinFileError& error() const { return error_; }

    int16_t int16(const QString& what) {
        if (failed_) return 0;
        auto v = r_.int16();
        if (!v) return fail(what, r_.error()), 0;
        return *v;
    }
    int32_t int32(const QString& what) {
        if (failed_) return 0;
        auto v = r_.int32();
        if (!v) return fail(what, r_.error()), 0;
        return *v;
    }
    bool flag(const QString& what) { return int16(what) != 0; }
    QString text(const QString& what) {
        if (failed_) return {};
        auto v = r_.text();
        if (!v) return fail(what, r_.error()), QString();
        return *v;
    }
    // A 16-bit value that must lie within lo..hi.
    int16_t ranged(const QString& what, int lo, int hi) {
        int16_t v = int16(what);
        if (!failed_ && (v < lo || v > hi))
            fail(what, QStringLiteral("%1 is outside %2..%3").arg(v).arg(lo).arg(hi));
        return v;
    }

  private:
    void fail(const QString& what, const QString& why) {
        failed_ = true;
        error_ = SkinFileError{r_.line(), what, why};
    }

    record::Reader r_;
    bool failed_ = false;
    SkinFileError error_;
};

QString withoutCode18(QString s) {
    s.remove(QChar(18));
    return s;
}

QString name(const char* kind, int i, const char* item) {
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(kind)).arg(i).arg(QLatin1String(item));
}

void readButtons(ItemReader& in, SkinFile& s) {
    int n = in.ranged(QStringLiteral("number of buttons"), 0, SkinFile::kMaxButtons);
    for (int i = 1; i <= n && !in.failed(); ++i) {
        ButtonRec b;
        b.cmd = in.text(name("button", i, "command word"));
        b.left = in.int16(name("button", i, "Left"));
        b.top = in.int16(name("button", i, "Top"));
        s.buttons.push_back(b);
    }
}

void readPictures(ItemReader& in, SkinFile& s) {
    int n = in.ranged(QStringLiteral("number of pictures"), 0, SkinFile::kMaxPictures);
    for (int i = 1; i <= n && !in.failed(); ++i) {
        PictureRec p;
        p.backColor = in.int32(name("picture", i, "back colour"));
        p.left = in.int16(name("picture", i, "Left"));
        p.top = in.int16(name("picture", i, "Top"));
        s.pictures.push_back(p);
    }
}

void readSliders(ItemReader& in, std::vector<SliderRec>& out, const char* kind) {
    QString count = QStringLiteral("number of %1s").arg(QLatin1String(kind));
    int n = in.ranged(count, 0, SkinFile::kMaxSliders);
    for (int i = 1; i <= n && !in.failed(); ++i) {
        SliderRec r;
        r.left = in.int16(name(kind, i, "Left"));
        r.top = in.int16(name(kind, i, "Top"));
        r.height = in.int16(name(kind, i, "Height"));
        r.width = in.int16(name(kind, i, "Width"));
        r.cmd = in.text(name(kind, i, "command word"));
        out.push_back(r);
    }
}

void readCaptions(ItemReader& in, SkinFile& s) {
    int n = in.ranged(QStringLiteral("number of captions"), 0, SkinFile::kMaxCaptions);
    for (int i = 1; i <= n && !in.failed(); ++i) {
        CaptionRec c;
        c.caption = withoutCode18(in.text(name("caption", i, "text")));
        c.left = in.int16(name("caption", i, "Left"));
        c.top = in.int16(name("caption", i, "Top"));
        c.fontName = in.text(name("caption", i, "font name"));
        c.bold = in.flag(name("caption", i, "bold"));
        c.italic = in.flag(name("caption", i, "italic"));
        c.foreColor = in.int32(name("caption", i, "fore colour"));
        s.captions.push_back(c);
    }
}

void readTextFields(ItemReader& in, SkinFile& s) {
    int n = in.ranged(QStringLiteral("number of text fields"), 0, SkinFile::kMaxTextFields);
    for (int i = 1; i <= n && !in.failed(); ++i) {
        TextFieldRec t;
        t.text = in.text(name("text field", i, "text"));
        t.left = in.int16(name("text field", i, "Left"));
        t.top = in.int16(name("text field", i, "Top"));
        t.width = in.int16(name("text field", i, "Width"));
        t.height = in.int16(name("text field", i, "Height"));
        t.fontName = in.text(name("text field", i, "font name"));
        t.bold = in.flag(name("text field", i, "bold"));
        t.italic = in.flag(name("text field", i, "italic"));
        t.foreColor = in.int32(name("text field", i, "fore colour"));
        t.backColor = in.int32(name("text field", i, "back colour"));
        s.textFields.push_back(t);
    }
}

void readListStyle(ItemReader& in, ListStyle& l) {
    l.fontName = in.text(QStringLiteral("playlist font name"));
    l.bold = in.flag(QStringLiteral("playlist bold"));
    l.italic = in.flag(QStringLiteral("playlist italic"));
    l.foreColor = in.int32(QStringLiteral("playlist fore colour"));
    l.backColor = in.int32(QStringLiteral("playlist back colour"));
}

}  // namespace

std::optional<SkinFile> SkinFile::parse(const QByteArray& bytes, SkinFileError* error) {
    ItemReader in(bytes);
    SkinFile s;
    s.width = in.ranged(QStringLiteral("window width"), 0, kMaxWidth);
    s.height = in.ranged(QStringLiteral("window height"), 0, kMaxWidth);
    readButtons(in, s);
    readPictures(in, s);
    readSliders(in, s.hSliders, "horizontal slider");
    readSliders(in, s.vSliders, "vertical slider");
    readCaptions(in, s);
    readTextFields(in, s);
    readListStyle(in, s.list);
    s.splitX = in.int16(QStringLiteral("splitX"));
    s.splitY = in.int16(QStringLiteral("splitY"));
    if (in.failed()) {
        if (error) *error = in.error();
        return std::nullopt;
    }
    return s;
}

std::optional<SkinFile> SkinFile::read(const QString& path, SkinFileError* error) {
    QString why;
    auto bytes = record::readFile(path, &why);
    if (!bytes) {
        if (error) *error = SkinFileError{0, QString(), why};
        return std::nullopt;
    }
    return parse(*bytes, error);
}

record::Writer SkinFile::records() const {
    record::Writer w;
    auto flag = [&](bool b) { w.number(b ? 1 : 0); };
    w.number(width);
    w.number(height);
    w.number(static_cast<int64_t>(buttons.size()));
    for (const auto& b : buttons) {
        w.text(b.cmd);
        w.number(b.left);
        w.number(b.top);
    }
    w.number(static_cast<int64_t>(pictures.size()));
    for (const auto& p : pictures) {
        w.number(p.backColor);
        w.number(p.left);
        w.number(p.top);
    }
    for (const auto* sl : {&hSliders, &vSliders}) {
        w.number(static_cast<int64_t>(sl->size()));
        for (const auto& r : *sl) {
            w.number(r.left);
            w.number(r.top);
            w.number(r.height);
            w.number(r.width);
            w.text(r.cmd);
        }
    }
    w.number(static_cast<int64_t>(captions.size()));
    for (const auto& c : captions) {
        w.text(c.caption);
        w.number(c.left);
        w.number(c.top);
        w.text(c.fontName);
        flag(c.bold);
        flag(c.italic);
        w.number(c.foreColor);
    }
    w.number(static_cast<int64_t>(textFields.size()));
    for (const auto& t : textFields) {
        w.text(t.text);
        w.number(t.left);
        w.number(t.top);
        w.number(t.width);
        w.number(t.height);
        w.text(t.fontName);
        flag(t.bold);
        flag(t.italic);
        w.number(t.foreColor);
        w.number(t.backColor);
    }
    w.text(list.fontName);
    flag(list.bold);
    flag(list.italic);
    w.number(list.foreColor);
    w.number(list.backColor);
    w.number(splitX);
    w.number(splitY);
    return w;
}

}  // namespace skin
