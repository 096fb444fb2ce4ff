#include "skinfile/skinfile.h"

#include "settings/datafile.h"
#include "settings/record.h"

namespace skin {

QString SkinFileError::text() const {
    if (line <= 0) return reason;
    return QStringLiteral("line %1 (%2): %3").arg(line).arg(item, reason);
}

namespace {

// An item's name in a report ("caption 7 Left"). A skin holds tens of thousands of items and
// at most one report, so the name is put together only when there is a report to give.
struct ItemName {
    ItemName(const char* whole) : kind(whole) {}
    ItemName(const char* kind, int index, const char* item)
        : kind(kind), index(index), item(item) {}
    QString text() const {
        if (!item) return QLatin1String(kind);
        return QStringLiteral("%1 %2 %3")
            .arg(QLatin1String(kind))
            .arg(index)
            .arg(QLatin1String(item));
    }

    const char* kind;
    int index = 0;
    const char* item = nullptr;
};

// Reads the items of a skin file one by one, naming each so that a failure can say which
// item it was. The first failure sticks: every later read fails too.
class ItemReader {
  public:
    explicit ItemReader(const QByteArray& bytes) : r_(bytes) {}

    bool failed() const { return failed_; }
    const SkinFileError& error() const { return error_; }

    int16_t int16(const ItemName& what) {
        if (failed_) return 0;
        auto v = r_.int16();
        if (!v) return fail(what, r_.error()), 0;
        return *v;
    }
    int32_t int32(const ItemName& what) {
        if (failed_) return 0;
        auto v = r_.int32();
        if (!v) return fail(what, r_.error()), 0;
        return *v;
    }
    bool flag(const ItemName& what) { return int16(what) != 0; }
    QString text(const ItemName& what) {
        if (failed_) return {};
        auto v = r_.text();
        if (!v) return fail(what, r_.error()), QString();
        return *v;
    }
    // A 16-bit value that must lie within lo..hi.
    int16_t ranged(const ItemName& what, int lo, int hi) {
        int16_t v = int16(what);
        if (!failed_ && (v < lo || v > hi))
            fail(what, QStringLiteral("%1 is outside %2..%3").arg(v).arg(lo).arg(hi));
        return v;
    }

  private:
    void fail(const ItemName& what, const QString& why) {
        failed_ = true;
        error_ = SkinFileError{r_.line(), what.text(), why};
    }

    record::Reader r_;
    bool failed_ = false;
    SkinFileError error_;
};

QString withoutCode18(QString s) {
    s.remove(QChar(18));
    return s;
}

void readButtons(ItemReader& in, SkinFile& s) {
    int n = in.ranged("number of buttons", 0, SkinFile::kMaxButtons);
    for (int i = 1; i <= n && !in.failed(); ++i) {
        ButtonRec b;
        b.cmd = in.text(ItemName("button", i, "command word"));
        b.left = in.int16(ItemName("button", i, "Left"));
        b.top = in.int16(ItemName("button", i, "Top"));
        s.buttons.push_back(b);
    }
}

void readPictures(ItemReader& in, SkinFile& s) {
    int n = in.ranged("number of pictures", 0, SkinFile::kMaxPictures);
    for (int i = 1; i <= n && !in.failed(); ++i) {
        PictureRec p;
        p.backColor = in.int32(ItemName("picture", i, "back colour"));
        p.left = in.int16(ItemName("picture", i, "Left"));
        p.top = in.int16(ItemName("picture", i, "Top"));
        s.pictures.push_back(p);
    }
}

void readSliders(ItemReader& in, std::vector<SliderRec>& out, const char* kind, const char* count) {
    int n = in.ranged(count, 0, SkinFile::kMaxSliders);
    for (int i = 1; i <= n && !in.failed(); ++i) {
        SliderRec r;
        r.left = in.int16(ItemName(kind, i, "Left"));
        r.top = in.int16(ItemName(kind, i, "Top"));
        r.height = in.int16(ItemName(kind, i, "Height"));
        r.width = in.int16(ItemName(kind, i, "Width"));
        r.cmd = in.text(ItemName(kind, i, "command word"));
        out.push_back(r);
    }
}

void readCaptions(ItemReader& in, SkinFile& s) {
    int n = in.ranged("number of captions", 0, SkinFile::kMaxCaptions);
    for (int i = 1; i <= n && !in.failed(); ++i) {
        CaptionRec c;
        c.caption = withoutCode18(in.text(ItemName("caption", i, "text")));
        c.left = in.int16(ItemName("caption", i, "Left"));
        c.top = in.int16(ItemName("caption", i, "Top"));
        c.fontName = in.text(ItemName("caption", i, "font name"));
        c.bold = in.flag(ItemName("caption", i, "bold"));
        c.italic = in.flag(ItemName("caption", i, "italic"));
        c.foreColor = in.int32(ItemName("caption", i, "fore colour"));
        s.captions.push_back(c);
    }
}

void readTextFields(ItemReader& in, SkinFile& s) {
    int n = in.ranged("number of text fields", 0, SkinFile::kMaxTextFields);
    for (int i = 1; i <= n && !in.failed(); ++i) {
        TextFieldRec t;
        t.text = in.text(ItemName("text field", i, "text"));
        t.left = in.int16(ItemName("text field", i, "Left"));
        t.top = in.int16(ItemName("text field", i, "Top"));
        t.width = in.int16(ItemName("text field", i, "Width"));
        t.height = in.int16(ItemName("text field", i, "Height"));
        t.fontName = in.text(ItemName("text field", i, "font name"));
        t.bold = in.flag(ItemName("text field", i, "bold"));
        t.italic = in.flag(ItemName("text field", i, "italic"));
        t.foreColor = in.int32(ItemName("text field", i, "fore colour"));
        t.backColor = in.int32(ItemName("text field", i, "back colour"));
        s.textFields.push_back(t);
    }
}

void readListStyle(ItemReader& in, ListStyle& l) {
    l.fontName = in.text("playlist font name");
    l.bold = in.flag("playlist bold");
    l.italic = in.flag("playlist italic");
    l.foreColor = in.int32("playlist fore colour");
    l.backColor = in.int32("playlist back colour");
}

}  // namespace

std::optional<SkinFile> SkinFile::parse(const QByteArray& bytes, SkinFileError* error) {
    ItemReader in(bytes);
    SkinFile s;
    s.width = in.ranged("window width", 0, kMaxWidth);
    s.height = in.ranged("window height", 0, kMaxWidth);
    readButtons(in, s);
    readPictures(in, s);
    readSliders(in, s.hSliders, "horizontal slider", "number of horizontal sliders");
    readSliders(in, s.vSliders, "vertical slider", "number of vertical sliders");
    readCaptions(in, s);
    readTextFields(in, s);
    readListStyle(in, s.list);
    s.splitX = in.int16("splitX");
    s.splitY = in.int16("splitY");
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
