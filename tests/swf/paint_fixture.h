#pragma once

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "swf/character.h"
#include "swf/dictionary.h"
#include "swf/shapes.h"
#include "tests/swfwriter/swfwriter.h"

// Helpers for the pixel tests of the engine's characters: draw into a white image at one
// pixel per 20 twips (times `zoom`) and look at chosen pixels.
namespace painttest {

using swftest::Bytes;

inline QImage render(const swf::Character& c, int w, int h, const swf::ColorTransform& cx = {},
                     uint16_t ratio = 0, swf::DrawOptions opt = {}, double zoom = 1) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.scale(zoom / swf::kTwipsPerPixel, zoom / swf::kTwipsPerPixel);
    c.draw(p, cx, ratio, opt);
    p.end();
    return img;
}

inline QColor at(const QImage& img, int x, int y) {
    return img.pixelColor(x, y);
}

// True when each channel is within `tol` of the expected colour.
inline bool near(const QColor& got, const QColor& want, int tol = 12) {
    return std::abs(got.red() - want.red()) <= tol && std::abs(got.green() - want.green()) <= tol &&
           std::abs(got.blue() - want.blue()) <= tol && std::abs(got.alpha() - want.alpha()) <= tol;
}

inline std::string str(const QColor& c) {
    return c.name(QColor::HexArgb).toStdString();
}

#define EXPECT_COLOR(img, x, y, want)                                                            \
    EXPECT_TRUE(painttest::near(painttest::at(img, x, y), want))                                 \
        << "pixel (" << (x) << "," << (y) << ") is " << painttest::str(painttest::at(img, x, y)) \
        << ", want " << painttest::str(want)

// A DefineShape body of `version` (1-4); shape 4 carries `flags` after its edge bounds.
inline Bytes shapeBody(int version, uint16_t id, const swf::Rect& bounds,
                       const swftest::ShapeBuilder& s, uint8_t flags = 0) {
    swftest::BitWriter w;
    w.u16(id);
    w.rect(bounds);
    if (version >= 4) {
        w.rect(bounds);
        w.u8(flags);
    }
    w.bytes(s.shapeWithStyle(version));
    return w.take();
}

inline int shapeCode(int version) {
    static const int codes[] = {2, 22, 32, 83};
    return codes[version - 1];
}

inline std::shared_ptr<swf::Character> parseShape(int version, const Bytes& body,
                                                  const swf::ParseEnv& env = {}) {
    swf::ParseResult r = swf::parseShapeTag(shapeCode(version), body, env);
    EXPECT_TRUE(r.character) << r.error;
    EXPECT_EQ(r.error, "");
    return r.character;
}

inline const QColor kWhite{255, 255, 255};
inline const QColor kRed{255, 0, 0};
inline const QColor kGreen{0, 255, 0};
inline const QColor kBlue{0, 0, 255};
inline const QColor kBlack{0, 0, 0};

}  // namespace painttest
