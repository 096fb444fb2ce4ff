#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace swf {

// Tag codes the engine acts on by name.
namespace tag {
enum : int {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    PlaceObject = 4,
    RemoveObject = 5,
    DefineBits = 6,
    JPEGTables = 8,
    SetBackgroundColor = 9,
    DefineFont = 10,
    DefineText = 11,
    DoAction = 12,
    DefineFontInfo = 13,
    DefineBitsLossless = 20,
    DefineBitsJPEG2 = 21,
    DefineShape2 = 22,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineText2 = 33,
    DefineBitsJPEG3 = 35,
    DefineBitsLossless2 = 36,
    DefineEditText = 37,
    DefineSprite = 39,
    FrameLabel = 43,
    DefineMorphShape = 46,
    DefineFont2 = 48,
    ExportAssets = 56,
    DoInitAction = 59,
    DefineFontInfo2 = 62,
    PlaceObject3 = 70,
    DefineFont3 = 75,
    DefineShape4 = 83,
    DefineMorphShape2 = 84,
    DefineBitsJPEG4 = 90,
};
}

// One tag in a byte stream: where its body lies.
struct TagHeader {
    int code = 0;
    size_t headerSize = 0;  // 2 (short form) or 6 (long form)
    uint64_t length = 0;    // body bytes as declared
};

enum class TagStatus { Ok, NeedMore };

// Reads the tag header at the start of `bytes`. NeedMore when the header or the declared
// body is not all there yet (a truncated stream stays NeedMore for ever: the caller decides).
TagStatus readTagHeader(std::span<const uint8_t> bytes, TagHeader& out);

// The tag's name ("PlaceObject2"), or "Tag<code>" for codes this table does not know.
std::string tagName(int code);
// Tags the engine acts on: the control tags, the character definitions it draws and the
// tags it uses to draw them. Everything else is read past.
bool isSupportedTag(int code);
// Tags that only describe the file (metadata, protection, debugger, scripting classes), and
// the sounds of buttons, which play as the pointer moves over and presses them: the player
// gives the movie no pointer input. They have no effect here, so they are neither supported
// nor missing.
bool isInertTag(int code);

}  // namespace swf
