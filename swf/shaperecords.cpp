#include "swf/shaperecords.h"

#include "swf/bitreader.h"

#include <algorithm>

namespace swf {
namespace {

ShapeRecord readEdge(BitReader& r) {
    ShapeRecord rec;
    bool straight = r.flag();
    unsigned bits = r.ub(4) + 2;
    if (straight) {
        rec.kind = ShapeRecord::Kind::Straight;
        if (r.flag()) {  // general line
            rec.dx = r.sb(bits);
            rec.dy = r.sb(bits);
        } else if (r.flag()) {  // vertical
            rec.dy = r.sb(bits);
        } else {
            rec.dx = r.sb(bits);
        }
    } else {
        rec.kind = ShapeRecord::Kind::Curve;
        rec.cdx = r.sb(bits);
        rec.cdy = r.sb(bits);
        rec.dx = r.sb(bits);
        rec.dy = r.sb(bits);
    }
    return rec;
}

}  // namespace

bool readShapeRecords(BitReader& r, unsigned fillBits, unsigned lineBits,
                      const NewStylesReader& newStyles, std::vector<ShapeRecord>& out,
                      std::string* error, EdgeBudget* budget) {
    auto fail = [&](const char* what) {
        if (error) *error = what;
        return false;
    };
    EdgeBudget own;
    EdgeBudget& b = budget ? *budget : own;
    const size_t allowed = std::min(b.perShape, b.left);
    size_t edges = 0;
    while (true) {
        if (r.flag()) {
            if (edges == allowed) {
                b.spent = true;
                return fail(allowed == b.perShape ? "more edges than a shape may hold; the rest "
                                                    "is not drawn"
                                                  : "more edges than a movie's shapes may hold "
                                                    "in all; the rest is not drawn");
            }
            out.push_back(readEdge(r));
            ++edges;
            --b.left;
        } else {
            unsigned flags = r.ub(5);
            if (!r.ok()) return fail("shape records cut short");
            if (flags == 0) return true;  // end of shape
            ShapeRecord rec;
            rec.newStyles = flags & 0x10;
            rec.hasLine = flags & 0x08;
            rec.hasFill1 = flags & 0x04;
            rec.hasFill0 = flags & 0x02;
            rec.hasMove = flags & 0x01;
            if (rec.hasMove) {
                unsigned bits = r.ub(5);
                rec.moveX = r.sb(bits);
                rec.moveY = r.sb(bits);
            }
            if (rec.hasFill0) rec.fill0 = r.ub(fillBits);
            if (rec.hasFill1) rec.fill1 = r.ub(fillBits);
            if (rec.hasLine) rec.line = r.ub(lineBits);
            if (rec.newStyles) {
                if (!newStyles) return fail("new styles where none are allowed");
                r.align();
                if (!newStyles(r)) return fail("bad style arrays in shape");
                unsigned bits = r.u8();
                fillBits = bits >> 4;
                lineBits = bits & 0x0f;
            }
            out.push_back(rec);
        }
        if (!r.ok()) {
            if (out.back().kind != ShapeRecord::Kind::StyleChange) ++b.left;
            out.pop_back();
            return fail("shape records cut short");
        }
    }
}

}  // namespace swf
