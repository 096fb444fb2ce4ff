#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <vector>

#include "skinfile/skinfile.h"

// The default skin's layout, in pixels of the window at its design size. The skin file holds
// positions in twips (15 to a pixel); s2p() converts.
//
// The frame pieces are drawn so that the window looks the same whatever order the pieces are
// stacked in and however far it is enlarged: pieces that can overlap show the same pixels
// where they do, the top strip, the column header and the panel are uniform along their
// length, and pieces that must cover a grown window are kLong wide or kTall high.
namespace skingen {

inline constexpr int kW = 860;         // window width
inline constexpr int kH = 540;         // window height
inline constexpr int kTop = 32;        // top strip (4.bmp, 5.bmp) and column header (9.bmp)
inline constexpr int kEdge = 6;        // left and right edges (2.bmp, 3.bmp)
inline constexpr int kPanel = 88;      // bottom strip (6.bmp), corner (7.bmp), panel (1.bmp)
inline constexpr int kCol = 260;       // playlist column: width of 5.bmp
inline constexpr int kDivider = 6;     // 8.bmp
inline constexpr int kColRight = 26;   // 10.bmp: right side of the column, under the scroll bar
inline constexpr int kCorner = 20;     // 7.bmp width: the resize corner
inline constexpr int kFoot = 8;        // 11.bmp, 12.bmp: bottom of the column
inline constexpr int kColCorner = 30;  // 12.bmp width
inline constexpr int kLong = 3840;     // pieces along a grown or full-screen width
inline constexpr int kTall = 2160;     // pieces down a grown or full-screen height
inline constexpr int kSplitX = 380;    // elements right of this follow the right edge
inline constexpr int kSplitY = 430;    // elements below this follow the bottom edge
inline constexpr int kRadius = 9;      // rounded window corners (rgn.dat)

inline constexpr int kPanelTop = kH - kPanel;
inline constexpr int kColLeft = kW - kCol;

namespace colors {
inline const QColor frame{0x1f, 0x22, 0x27};
inline const QColor titleTop{0x30, 0x34, 0x3c};
inline const QColor titleBottom{0x23, 0x26, 0x2c};
inline const QColor line{0x14, 0x16, 0x19};  // dark separators
inline const QColor header{0x27, 0x2b, 0x32};
inline const QColor headerText{0x8d, 0x96, 0xa3};
inline const QColor listBack{0x16, 0x18, 0x1c};
inline const QColor listText{0xc9, 0xd1, 0xd9};
inline const QColor caption{0xdc, 0xe1, 0xe7};
inline const QColor clock{0x9a, 0xa3, 0xad};
inline const QColor icon{0xb4, 0xbc, 0xc8};
inline const QColor iconHover{0xff, 0xff, 0xff};
inline const QColor hoverBack{0x32, 0x37, 0x40};
inline const QColor pressedBack{0x12, 0x14, 0x17};
inline const QColor accent{0x3d, 0x9b, 0xff};
inline const QColor accentLight{0x6c, 0xb5, 0xff};
inline const QColor accentDark{0x1f, 0x6f, 0xd0};
inline const QColor groove{0x38, 0x3d, 0x46};
inline const QColor thumb{0xe8, 0xec, 0xf1};
inline const QColor danger{0xe8, 0x4a, 0x4a};
}  // namespace colors

enum class Symbol {
    Play,
    Pause,
    Stop,
    Prev,
    Next,
    Open,
    AddFile,
    DelFile,
    Clear,
    LoadList,
    SaveList,
    LoadDir,
    Playlist,
    FullScreen,
    OnTop,
    Settings,
    Help,
    Minimize,
    Close,
    Speaker,
};

struct Button {
    QString word;  // command word
    Symbol symbol;
    int x, y, size;      // pixels; square
    bool round = false;  // drawn as a round button (the play button)
};

struct Slider {
    int x, y, w, h;  // track, pixels
    QString word;
    int thumbW, thumbH;
};

std::vector<Button> buttons();
std::vector<Slider> hSliders();
std::vector<Slider> vSliders();

// The whole skin file, positions in twips.
skin::SkinFile s2p();

// The window outline: a rounded rectangle of the design size, n vertices then the first
// vertex again (rgn.dat lists n + 1 points).
std::vector<QPoint> outline();

// 0x00BBGGRR of a colour.
int32_t bgr(const QColor& c);

}  // namespace skingen
