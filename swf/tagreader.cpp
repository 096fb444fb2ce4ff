#include "swf/tagreader.h"

#include <unordered_map>

#include "swf/bitreader.h"

namespace swf {

TagStatus readTagHeader(std::span<const uint8_t> bytes, TagHeader& out) {
    BitReader r(bytes);
    uint16_t codeAndLength = r.u16();
    if (!r.ok()) return TagStatus::NeedMore;
    out.code = codeAndLength >> 6;
    out.length = codeAndLength & 0x3f;
    out.headerSize = 2;
    if (out.length == 0x3f) {
        out.length = r.u32();
        if (!r.ok()) return TagStatus::NeedMore;
        out.headerSize = 6;
    }
    if (out.length > bytes.size() - out.headerSize) return TagStatus::NeedMore;
    return TagStatus::Ok;
}

static const std::unordered_map<int, const char*>& names() {
    static const std::unordered_map<int, const char*> table = {
        {0, "End"},
        {1, "ShowFrame"},
        {2, "DefineShape"},
        {4, "PlaceObject"},
        {5, "RemoveObject"},
        {6, "DefineBits"},
        {7, "DefineButton"},
        {8, "JPEGTables"},
        {9, "SetBackgroundColor"},
        {10, "DefineFont"},
        {11, "DefineText"},
        {12, "DoAction"},
        {13, "DefineFontInfo"},
        {14, "DefineSound"},
        {15, "StartSound"},
        {17, "DefineButtonSound"},
        {18, "SoundStreamHead"},
        {19, "SoundStreamBlock"},
        {20, "DefineBitsLossless"},
        {21, "DefineBitsJPEG2"},
        {22, "DefineShape2"},
        {23, "DefineButtonCxform"},
        {24, "Protect"},
        {26, "PlaceObject2"},
        {28, "RemoveObject2"},
        {32, "DefineShape3"},
        {33, "DefineText2"},
        {34, "DefineButton2"},
        {35, "DefineBitsJPEG3"},
        {36, "DefineBitsLossless2"},
        {37, "DefineEditText"},
        {39, "DefineSprite"},
        {41, "ProductInfo"},
        {43, "FrameLabel"},
        {45, "SoundStreamHead2"},
        {46, "DefineMorphShape"},
        {48, "DefineFont2"},
        {56, "ExportAssets"},
        {57, "ImportAssets"},
        {58, "EnableDebugger"},
        {59, "DoInitAction"},
        {60, "DefineVideoStream"},
        {61, "VideoFrame"},
        {62, "DefineFontInfo2"},
        {63, "DebugID"},
        {64, "EnableDebugger2"},
        {65, "ScriptLimits"},
        {66, "SetTabIndex"},
        {69, "FileAttributes"},
        {70, "PlaceObject3"},
        {71, "ImportAssets2"},
        {72, "DoABC"},
        {73, "DefineFontAlignZones"},
        {74, "CSMTextSettings"},
        {75, "DefineFont3"},
        {76, "SymbolClass"},
        {77, "Metadata"},
        {78, "DefineScalingGrid"},
        {82, "DoABC"},
        {83, "DefineShape4"},
        {84, "DefineMorphShape2"},
        {86, "DefineSceneAndFrameLabelData"},
        {87, "DefineBinaryData"},
        {88, "DefineFontName"},
        {89, "StartSound2"},
        {90, "DefineBitsJPEG4"},
        {91, "DefineFont4"},
        {93, "EnableTelemetry"},
    };
    return table;
}

std::string tagName(int code) {
    auto it = names().find(code);
    return it != names().end() ? it->second : "Tag" + std::to_string(code);
}

bool isSupportedTag(int code) {
    switch (code) {
        case 0:
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:  // sounds
        case 15:
        case 18:
        case 19:
        case 45:
        case 89:
        case 60:  // video
        case 61:
        case 20:
        case 21:
        case 22:
        case 23:
        case 26:
        case 28:
        case 32:
        case 33:
        case 34:
        case 35:
        case 36:
        case 37:
        case 39:
        case 43:
        case 46:
        case 48:
        case 56:
        case 59:
        case 62:
        case 70:
        case 75:
        case 78:
        case 83:
        case 84:
        case 90:
        case 91:
            return true;
        default:
            return false;
    }
}

bool isInertTag(int code) {
    switch (code) {
        case 17:  // DefineButtonSound: its sounds follow pointer input, which never comes
        case 24:  // Protect
        case 41:  // ProductInfo
        case 58:
        case 63:
        case 64:  // debugger
        case 65:  // ScriptLimits
        case 66:  // SetTabIndex
        case 69:  // FileAttributes
        case 73:
        case 74:
        case 88:  // font hinting data
        case 76:  // SymbolClass
        case 77:  // Metadata
        case 86:  // scene and frame label data
        case 93:  // telemetry
        case 255:
            return true;
        default:
            return false;
    }
}

}  // namespace swf
