#include "swf/filters.h"
#include "tests/swf/effects_fixture.h"

using namespace effectstest;
using enginetest::near;
namespace filter = swftest::filter;

namespace {

const Rgba kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255}, kBlue{0, 0, 255, 255};

swftest::Place3 withFilters(std::vector<swftest::FilterBytes> f) {
    swftest::Place3 p;
    p.filters = std::move(f);
    return p;
}

// A red 20 px square blurred by boxes of 4 and 5 px, one and two passes: the row through
// its middle against the blurred coverage (rows there are whole after the vertical pass).
TEST(Filters, BlurIsABoxRepeatedPerPass) {
    for (double size : {4.0, 5.0, 2.5}) {
        for (int passes : {1, 2}) {
            QImage img = show(
                rectMovie(kRed, 40, 40, 20, 20, withFilters({filter::blur(size, size, passes)})));
            std::vector<double> want = blurred(span(100, 40, 60), size, passes);
            for (int x = 30; x < 70; ++x)
                EXPECT_PIXEL(img, x, 50, overWhite(Qt::red, want[size_t(x)]))
                    << "box " << size << " passes " << passes;
        }
    }
}

// A blue shadow 10 px to the right of a black square (no blur), and what knockout, hiding
// the object and the inner shadow make of it.
TEST(Filters, DropShadowVariants) {
    struct Case {
        bool inner, knockout, composite;
        QColor at25, at35, at45;  // pixels of the row y = 30: object only, both, shadow only
    };
    const QColor white = Qt::white, black = Qt::black, blue = Qt::blue;
    const Case cases[] = {
        {false, false, true, black, black, blue},  // shadow behind the object
        {false, true, true, white, white, blue},   // knockout: the object cut out
        {false, false, false, white, blue, blue},  // object hidden: the whole shadow
        {true, false, true, blue, black, white},   // inner: where the moved object is not
        {true, true, true, blue, white, white},    // inner knockout: the inner shadow alone
    };
    for (const Case& c : cases) {
        filter::Shadow s;
        s.color = kBlue;
        s.blurX = s.blurY = 1;
        s.distance = 10;
        s.inner = c.inner;
        s.knockout = c.knockout;
        s.compositeSource = c.composite;
        QImage img = show(rectMovie(kBlack, 20, 20, 20, 20, withFilters({filter::dropShadow(s)})));
        SCOPED_TRACE(testing::Message() << "inner " << c.inner << " knockout " << c.knockout
                                        << " composite " << c.composite);
        EXPECT_PIXEL(img, 25, 30, c.at25);
        EXPECT_PIXEL(img, 35, 30, c.at35);
        EXPECT_PIXEL(img, 45, 30, c.at45);
        EXPECT_PIXEL(img, 55, 30, white);
    }
}

// The shadow goes where its angle points, by its distance.
TEST(Filters, DropShadowAngleAndColourAlpha) {
    filter::Shadow s;
    s.color = {0, 0, 255, 128};
    s.blurX = s.blurY = 1;
    s.distance = 10;
    s.angle = M_PI / 2;  // straight down
    QImage img = show(rectMovie(kBlack, 20, 20, 20, 20, withFilters({filter::dropShadow(s)})));
    EXPECT_PIXEL(img, 30, 45, overWhite(Qt::blue, 128 / 255.0));
    EXPECT_PIXEL(img, 45, 30, Qt::white);
}

// A red glow of 4 px round a black square: beyond the square's edge the glow's alpha is the
// blurred coverage, times the strength up to full.
TEST(Filters, GlowFollowsTheBlurredCoverageAndStrength) {
    for (double strength : {1.0, 2.0}) {
        filter::Shadow s;
        s.color = kRed;
        s.strength = strength;
        QImage img = show(rectMovie(kBlack, 40, 40, 20, 20, withFilters({filter::glow(s)})));
        std::vector<double> want = blurred(span(100, 40, 60), 4);
        for (int x : {37, 38, 39, 60, 61, 62})
            EXPECT_PIXEL(img, x, 50, overWhite(Qt::red, std::min(1.0, want[size_t(x)] * strength)))
                << "strength " << strength;
        EXPECT_PIXEL(img, 50, 50, Qt::black);
    }
}

// Light from the top left (45 degrees): highlight along the top and left edges of the
// square, shadow along the bottom and right, inside for an inner bevel, outside for outer
// (the slopes round a raised square: the outer left slope faces the light too).
TEST(Filters, BevelLightsTheEdgesFacingAwayFromItsAngle) {
    filter::Shadow s;
    s.blurX = s.blurY = 1;
    s.distance = std::sqrt(2.0);  // one pixel on each axis
    s.angle = M_PI / 4;
    const Rgba shadow = kBlue, highlight{0, 255, 0, 255};
    s.inner = true;
    QImage inner =
        show(rectMovie(kBlack, 20, 20, 20, 20, withFilters({filter::bevel(shadow, highlight, s)})));
    EXPECT_PIXEL(inner, 20, 30, Qt::green);
    EXPECT_PIXEL(inner, 30, 20, Qt::green);
    EXPECT_PIXEL(inner, 39, 30, Qt::blue);
    EXPECT_PIXEL(inner, 30, 39, Qt::blue);
    EXPECT_PIXEL(inner, 30, 30, Qt::black);
    EXPECT_PIXEL(inner, 19, 30, Qt::white);
    s.inner = false;
    QImage outer =
        show(rectMovie(kBlack, 20, 20, 20, 20, withFilters({filter::bevel(shadow, highlight, s)})));
    EXPECT_PIXEL(outer, 19, 30, Qt::green);
    EXPECT_PIXEL(outer, 40, 30, Qt::blue);
    EXPECT_PIXEL(outer, 20, 30, Qt::black);
    s.knockout = true;
    QImage knocked =
        show(rectMovie(kBlack, 20, 20, 20, 20, withFilters({filter::bevel(shadow, highlight, s)})));
    EXPECT_PIXEL(knocked, 30, 30, Qt::white);
    EXPECT_PIXEL(knocked, 40, 30, Qt::blue);
}

// A gradient glow from transparent red (ratio 0) to opaque blue (255): the blurred coverage
// picks the colour.
TEST(Filters, GradientGlowMapsCoverageThroughItsGradient) {
    filter::Shadow s;
    s.knockout = true;
    QImage img =
        show(rectMovie(kBlack, 40, 40, 20, 20,
                       withFilters({filter::gradient(4, {{0, {255, 0, 0, 0}}, {255, kBlue}}, s)})));
    std::vector<double> cover = blurred(span(100, 40, 60), 4);
    for (int x : {38, 39, 60, 61}) {
        double k = std::lround(cover[size_t(x)] * 255) / 255.0;
        QColor straight(int(std::lround(255 * (1 - k))), 0, int(std::lround(255 * k)));
        EXPECT_PIXEL(img, x, 50, overWhite(straight, k)) << x;
    }
    EXPECT_PIXEL(img, 50, 50, Qt::white);  // knocked out
}

TEST(Filters, ColorMatrixAndConvolution) {
    std::array<float, 20> swap{};  // red and blue swapped, alpha halved
    swap[2] = swap[6] = swap[10] = 1;
    swap[18] = 0.5f;
    QImage m = show(rectMovie(kRed, 20, 20, 20, 20, withFilters({filter::colorMatrix(swap)})));
    EXPECT_PIXEL(m, 30, 30, overWhite(Qt::blue, 128 / 255.0));
    // out(x) = in(x + 1) / 2 on straight colour and alpha: one pixel to the left, at half.
    QImage c =
        show(rectMovie(kRed, 20, 20, 20, 20,
                       withFilters({filter::convolution(3, 3, 2, 0, {0, 0, 0, 0, 0, 1, 0, 0, 0},
                                                        {0, 0, 0, 0}, true, false)})));
    EXPECT_PIXEL(c, 19, 30, overWhite(QColor(128, 0, 0), 128 / 255.0));
    EXPECT_PIXEL(c, 39, 30, Qt::white);
}

// Filters act in list order: a glow then a colour swap gives a blue glow, the other way
// round a red one.
TEST(Filters, AppliedInListOrder) {
    std::array<float, 20> swap{};
    swap[2] = swap[6] = swap[10] = swap[18] = 1;
    filter::Shadow s;
    s.color = kRed;
    s.blurX = s.blurY = 8;
    QImage glowFirst = show(rectMovie(kBlack, 40, 40, 20, 20,
                                      withFilters({filter::glow(s), filter::colorMatrix(swap)})));
    QImage swapFirst = show(rectMovie(kBlack, 40, 40, 20, 20,
                                      withFilters({filter::colorMatrix(swap), filter::glow(s)})));
    QColor a = glowFirst.pixelColor(38, 50), b = swapFirst.pixelColor(38, 50);
    EXPECT_GT(a.blue(), 100) << a.name().toStdString();
    EXPECT_EQ(a.red(), a.green());
    EXPECT_GT(b.red(), 100) << b.name().toStdString();
    EXPECT_EQ(b.blue(), b.green());
}

// Filters take their cost from the frame's allowance; those it cannot pay for are left out,
// in list order, so a hostile list cannot make a frame take minutes.
TEST(Filters, BudgetLeavesOutWhatItCannotPayFor) {
    QImage dot(20, 20, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::transparent);
    dot.setPixel(10, 10, qRgba(255, 0, 0, 255));
    swf::Filter blur;
    blur.kind = swf::Filter::Kind::Blur;
    blur.blurX = blur.blurY = 3;
    swf::Filter swap;
    swap.kind = swf::Filter::Kind::ColorMatrix;
    swap.colorMatrix[2] = swap.colorMatrix[6] = swap.colorMatrix[10] = swap.colorMatrix[18] = 1;
    const swf::FilterList list{blur, swap};
    for (int64_t budget : {int64_t{0}, int64_t{20 * 20 * 2}, int64_t{20 * 20 * 3}}) {
        QImage img = dot;
        int64_t left = budget;
        swf::applyFilters(img, list, 1, 1, &left);
        const QColor c = QColor::fromRgba(qUnpremultiply(img.pixel(10, 10)));
        const bool blurred = c.alpha()<255, swapped = c.blue()> c.red();
        EXPECT_EQ(blurred, budget >= 20 * 20 * 2) << budget;
        EXPECT_EQ(swapped, budget >= 20 * 20 * 3) << budget;
        EXPECT_GE(left, 0);
    }
    // A whole list of the largest blurs: the object is still drawn, its filters left out.
    std::vector<swftest::FilterBytes> huge(16, filter::blur(255, 255, 15));
    QImage img = show(rectMovie(kRed, 40, 40, 20, 20, withFilters(huge)));
    EXPECT_PIXEL(img, 50, 50, Qt::red);
    EXPECT_PIXEL(img, 38, 50, Qt::white);
}

}  // namespace
