#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "settings/record.h"
#include "skinfile/limits.h"

// The skin file (*.s2p) read whole into plain values, so that a skin that cannot be read is
// never half-applied to the window. Positions, sizes and split values are twips; the window
// size is pixels. Colours are 0x00BBGGRR.
namespace skin {

struct ButtonRec {
    QString cmd;  // command word exactly as read
    int16_t left = 0;
    int16_t top = 0;
};

struct PictureRec {
    int32_t backColor = 0;
    int16_t left = 0;
    int16_t top = 0;
};

// A horizontal or a vertical slider: the track's rectangle and its command word.
struct SliderRec {
    int16_t left = 0;
    int16_t top = 0;
    int16_t height = 0;
    int16_t width = 0;
    QString cmd;
};

struct CaptionRec {
    QString caption;  // characters of code 18 already removed
    int16_t left = 0;
    int16_t top = 0;
    QString fontName;
    bool bold = false;
    bool italic = false;
    int32_t foreColor = 0;
};

struct TextFieldRec {
    QString text;
    int16_t left = 0;
    int16_t top = 0;
    int16_t width = 0;
    int16_t height = 0;
    QString fontName;
    bool bold = false;
    bool italic = false;
    int32_t foreColor = 0;
    int32_t backColor = 0;
};

struct ListStyle {
    QString fontName;
    bool bold = false;
    bool italic = false;
    int32_t foreColor = 0;
    int32_t backColor = 0;
};

// Why a skin file could not be read: the 1-based line of the item and what the item was.
struct SkinFileError {
    int line = 0;
    QString item;    // e.g. "button 3 Left"
    QString reason;  // e.g. "\"abc\" is not a number"
    QString text() const;
};

class SkinFile {
  public:
    static constexpr int kMaxWidth = 2184;  // 2184 * 15 = 32760 twips, the largest 16-bit size
    static constexpr int kMaxButtons = skin::kMaxButtons;
    static constexpr int kMaxPictures = skin::kMaxPictures;
    static constexpr int kMaxSliders = skin::kMaxSliders;
    static constexpr int kMaxTextFields = skin::kMaxTextFields;
    static constexpr int kMaxCaptions = 32767;  // no limit of its own beyond the 16-bit count

    int16_t width = 0;   // pixels
    int16_t height = 0;  // pixels
    std::vector<ButtonRec> buttons;
    std::vector<PictureRec> pictures;
    std::vector<SliderRec> hSliders;
    std::vector<SliderRec> vSliders;
    std::vector<CaptionRec> captions;
    std::vector<TextFieldRec> textFields;
    ListStyle list;
    int16_t splitX = 0;
    int16_t splitY = 0;

    // Reads every item in file order; anything after the last item is ignored. On failure
    // returns nullopt and, when `error` is given, says which item went wrong.
    static std::optional<SkinFile> parse(const QByteArray& bytes, SkinFileError* error = nullptr);
    static std::optional<SkinFile> read(const QString& path, SkinFileError* error = nullptr);
    // The items in file order, as parse() reads them back (skin tools and test skins).
    record::Writer records() const;
};

}  // namespace skin
