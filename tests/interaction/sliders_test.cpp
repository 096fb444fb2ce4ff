#include <gtest/gtest.h>

#include <vector>

#include "ia_fixture.h"

using iatest::Player;
using iatest::SkinSpec;

namespace {

const QString kVolume = QStringLiteral("Громкость");
const QString kSeek = QStringLiteral("Перемотка");
const QString kScroll = QStringLiteral("Прокрутка ПЛ");

// Horizontal: 1 volume (600, 3600, 1500 wide), 2 seek (600, 3900, 3000 wide), 3 scroll.
// Vertical: 1 scroll (5000, 600, 2400 high), 2 seek, 3 volume. Thumbs 120 twips wide
// (horizontal) and 90 high (vertical).
SkinSpec sliderSkin() {
    SkinSpec s{{QStringLiteral("Нет")}};
    s.hSliders = {{600, 3600, 150, 1500, kVolume},
                  {600, 3900, 150, 3000, kSeek},
                  {600, 4200, 150, 1500, kScroll}};
    s.vSliders = {{5000, 600, 2400, 150, kScroll},
                  {5300, 600, 2400, 150, kSeek},
                  {5600, 600, 2400, 150, kVolume}};
    return s;
}

struct SliderInput : ::testing::Test {
    std::vector<platform::AudioLevel> levels;  // outlives the player, which sets a level at exit
    Player p{sliderSkin()};
    FrmOBH& f = p.obh();

    void SetUp() override {
        p.audio.changed = [this](platform::AudioLevel l) { levels.push_back(l); };
        p.flash().totalFrames = 400;
        p.flash().percentLoaded = 100;
        p.flash().calls.clear();
        p.gl().monitor.timp = QStringLiteral("00:20");
        p.gl().monitor.timt = QStringLiteral("00:50");
    }
    QStringList gotos() {
        QStringList g;
        for (const QString& c : p.flash().calls)
            if (c.startsWith("GotoFrame") || c == "Play") g << c;
        return g;
    }
    void fill(int n) {
        QStringList paths;
        for (int i = 0; i < n; ++i) paths << QStringLiteral("/m/%1.swf").arg(i);
        p.addEntries(paths);
    }
};

}  // namespace

TEST_F(SliderInput, VolumeTrackPressSetsLevelMessageAndThumb) {
    struct Case {
        float x;
        double volume;
        uint16_t level;
        const char* message;
    };
    const Case cases[] = {{0, 0, 0, "0 %"},
                          {750, 0.5, 14588, "26 %"},
                          {1500, 1, 54900, "99 %"},
                          {375, 0.25, 3630, "7 %"},
                          {-30, -0.02, 0, "0 %"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        levels.clear();
        Player::press(f.GS(1), c.x, 75);
        Player::release(f.GS(1), c.x, 75);
        EXPECT_EQ(f.volume, Decimal::fromDouble(c.volume));
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0], (platform::AudioLevel{c.level, c.level}));
        EXPECT_EQ(f.Txt.Text(), QString::fromUtf8(c.message));
        // The thumb's centre is under the pointer.
        EXPECT_FLOAT_EQ(f.GSV(1).Left(), 600 + c.x - 60);
    }
}

TEST_F(SliderInput, VolumeOddThumbAtTheLeftEdgeGivesLevelZero) {
    SkinSpec s = sliderSkin();
    s.hThumbW = 7;  // 105 twips: the rounded half is half a twip short
    std::vector<platform::AudioLevel> got;
    Player q(s);
    q.audio.changed = [&](platform::AudioLevel l) { got.push_back(l); };
    Player::press(q.obh().GS(1), 0, 75);
    EXPECT_LT(q.obh().volume, Decimal());
    EXPECT_EQ(q.obh().volume, Decimal::fromDouble(-0.5 / 1500));
    EXPECT_EQ(got, (std::vector<platform::AudioLevel>{{0, 0}}));
    EXPECT_EQ(q.obh().Txt.Text(), QStringLiteral("0 %"));
}

TEST_F(SliderInput, VolRawLevelAndThumbPlacement) {
    f.vol(1);
    EXPECT_EQ(levels.back().left, 0xD674);
    EXPECT_EQ(uint32_t(levels.back().left) * 65537u, 0xD674D674u);
    f.vol(-0.02);
    EXPECT_EQ(f.volume, Decimal::fromRaw(-200));
    EXPECT_EQ(levels.back(), (platform::AudioLevel{0, 0}));
    EXPECT_FLOAT_EQ(f.GSV(1).Left() + 60, 600 - 30);
    // A raw level: the curve first (0 for 4 and more), then the raw level itself.
    levels.clear();
    f.vol(30000);
    EXPECT_EQ(levels, (std::vector<platform::AudioLevel>{{0, 0}, {30000, 30000}}));
    EXPECT_EQ(f.volume, Decimal::fromDouble(30000));
    EXPECT_EQ(f.Txt.Text(), QStringLiteral("0 %"));
    // Vertical volume thumbs are placed too, their centre at pv of the track.
    f.vol(0.25);
    EXPECT_FLOAT_EQ(f.VSV(3).Top(), 600 + 600 - 45);
    // Seek and scroll thumbs stay where they are.
    EXPECT_FLOAT_EQ(f.GSV(2).Left(), 600);
    EXPECT_FLOAT_EQ(f.GSV(3).Left(), 600);
}

TEST_F(SliderInput, VerticalVolumeTrackPressSetsTheVolume) {
    Player::press(f.VS(3), 75, 1200);
    EXPECT_FLOAT_EQ(f.VSV(3).Top(), 600 + 1200 - 45);
    EXPECT_EQ(f.volume, Decimal::fromDouble(0.5));
    EXPECT_EQ(levels.back(), (platform::AudioLevel{14588, 14588}));
    Player::release(f.VS(3), 75, 1200);
    EXPECT_FLOAT_EQ(f.VSV(3).Top(), 600 + 1200 - 45);
}

TEST_F(SliderInput, SeekTrackPressGoesToTheFrameAndReleaseShowsTheTime) {
    // Centre at a quarter of the 3000 twip track: frame 100 of 400.
    // Every seek slider seeks: the vertical one's thumb still sits at its track's top.
    Player::press(f.GS(2), 750, 75);
    EXPECT_EQ(gotos(), QStringList({"GotoFrame=100", "Play", "GotoFrame=8", "Play"}));
    EXPECT_TRUE(f.Txt.Text().isEmpty() || f.Txt.Text() != "00:20 - 00:50");
    Player::release(f.GS(2), 750, 75);
    EXPECT_EQ(f.Txt.Text(), QStringLiteral("00:20 - 00:50"));
    // Vertical: the message comes with the press. Half way down: frame 200.
    p.flash().calls.clear();
    f.Txt.setText(QString());
    Player::press(f.VS(2), 75, 1200);
    EXPECT_EQ(gotos(), QStringList({"GotoFrame=100", "Play", "GotoFrame=200", "Play"}));
    EXPECT_EQ(f.Txt.Text(), QStringLiteral("00:20 - 00:50"));
}

TEST_F(SliderInput, SeekEverySeekSliderInOrderAndNothingWithoutMovieData) {
    f.GSV(2).setLeft(600 + 1500 - 60);  // half: 200
    f.VSV(2).setTop(600 + 600 - 45);    // quarter: 100
    f.seek();
    EXPECT_EQ(gotos(), QStringList({"GotoFrame=200", "Play", "GotoFrame=100", "Play"}));
    EXPECT_EQ(p.flash().count("TotalFrames"), 2);
    // No data loaded: a drag moves the thumb and shows the time, but seeks nothing.
    p.flash().percentLoaded = 0;
    p.flash().calls.clear();
    f.Txt.setText(QString());
    Player::press(f.GSV(2), 60, 75);
    Player::move(f.GSV(2), 160, 75, tk::ButtonLeft);
    Player::move(f.GSV(2), 160, 75, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(f.GSV(2).Left(), 600 + 1500 - 60 + 200);
    EXPECT_TRUE(gotos().isEmpty());
    EXPECT_EQ(f.Txt.Text(), QStringLiteral("00:20 - 00:50"));
    // A failing control call is skipped.
    p.flash().percentLoaded = 100;
    p.flash().failing = {QStringLiteral("TotalFrames")};
    p.flash().calls.clear();
    f.seek();
    EXPECT_TRUE(gotos().isEmpty());
}

TEST_F(SliderInput, HorizontalDragFollowsThePointerAndStopsFiveTwipsInside) {
    tk::PictureBox& thumb = f.GSV(2);
    Player::press(thumb, 60, 75);
    EXPECT_TRUE(f.sliders.thumbDrag);
    // At load the thumb sits at the track's Left, which counts as the left end.
    Player::move(thumb, 160, 75, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Left(), 605);
    Player::move(thumb, 160, 75, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Left(), 705);
    // Inside the free range a move is not limited: the thumb passes the end (3480)...
    while (thumb.Left() < 3480) Player::move(thumb, 160, 75, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Left(), 3505);
    // ...and the next move puts it 5 twips inside; the drag goes on.
    Player::move(thumb, 160, 75, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Left(), 600 + 3000 - 120 - 5);
    EXPECT_TRUE(thumb.Enabled());
    EXPECT_EQ(tk::Toolkit::instance().capture(), &thumb);
    Player::move(thumb, -40, 75, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Left(), 3475 - 100);
    // Past the left end.
    while (thumb.Left() > 600) Player::move(thumb, -40, 75, tk::ButtonLeft);
    Player::move(thumb, -40, 75, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Left(), 605);
    // Each move seeks to where the thumb is: centre 665 of 3000 → frame 9 (8.67).
    // (the vertical seek slider seeks last, to frame 8 where its thumb sits).
    EXPECT_EQ(gotos().mid(gotos().size() - 4),
              QStringList({"GotoFrame=9", "Play", "GotoFrame=8", "Play"}));
    // The release re-centres the thumb on the release point, but within its track (past
    // the end it was left off the track, behind other elements).
    p.flash().calls.clear();
    Player::release(thumb, -500, 75);
    EXPECT_FALSE(f.sliders.thumbDrag);
    EXPECT_FLOAT_EQ(thumb.Left(), 600);
    EXPECT_EQ(gotos(), QStringList({"GotoFrame=8", "Play", "GotoFrame=8", "Play"}));
    // After the release moves over the thumb do nothing.
    Player::move(thumb, 300, 75);
    EXPECT_FLOAT_EQ(thumb.Left(), 600);
    // Released past the right end and inside the track.
    const struct {
        float from, x, left;
    } releases[] = {{3400, 5000, 3480}, {1000, 100, 1040}, {3480, 60, 3480}};
    for (const auto& r : releases) {
        thumb.setLeft(r.from);
        Player::press(thumb, 60, 75);
        Player::release(thumb, r.x, 75);
        EXPECT_FLOAT_EQ(thumb.Left(), r.left) << r.from << " " << r.x;
    }
}

TEST_F(SliderInput, HorizontalVolumeDragSetsTheVolume) {
    tk::PictureBox& thumb = f.GSV(1);
    f.vol(0.5);
    ASSERT_FLOAT_EQ(thumb.Left(), 600 + 750 - 60);
    Player::press(thumb, 60, 75);
    Player::move(thumb, 60 + 375, 75, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Left(), 600 + 750 + 375 - 60);
    EXPECT_EQ(f.volume, Decimal::fromDouble(0.75));
    EXPECT_EQ(levels.back(), (platform::AudioLevel{32068, 32068}));
    Player::release(thumb, 60, 75);
    EXPECT_EQ(f.volume, Decimal::fromDouble(0.75));
}

TEST_F(SliderInput, VerticalDragUsesTheFreeTravelAndOneTwipMargins) {
    fill(100);
    f.List(1).setFont([] {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(8);
        return font;
    }());
    f.List(1).setHeight(2160);  // ten rows of 216 twips
    tk::PictureBox& thumb = f.VSV(1);
    thumb.setTop(1000);
    Player::press(thumb, 75, 45);
    Player::move(thumb, 75, 45 + 200, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Top(), 1200);
    // The scroll follows the thumb along its travel, 601 to 2909: (1200 - 601) / 2308 =
    // 0.2595...; of 90 rows: 23.
    EXPECT_EQ(f.List(1).TopIndex(), 23);
    while (thumb.Top() < 2910) Player::move(thumb, 75, 45 + 200, tk::ButtonLeft);
    Player::move(thumb, 75, 45 + 200, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Top(), 600 + 2400 - 90 - 1);
    // The ends reach the last and the first rows (the drag fraction stopped at row 85, and
    // at the top it was below 0, which scrolled nothing).
    EXPECT_EQ(f.List(1).TopIndex(), 90);
    Player::move(thumb, 75, 45 - 100, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Top(), 2909 - 100);
    while (thumb.Top() > 600) Player::move(thumb, 75, 45 - 200, tk::ButtonLeft);
    Player::move(thumb, 75, 45 - 200, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Top(), 601);
    EXPECT_EQ(f.List(1).TopIndex(), 0);
    Player::release(thumb, 75, 45);
    EXPECT_FALSE(f.sliders.thumbDrag);
    EXPECT_FLOAT_EQ(thumb.Top(), 601);
}

TEST_F(SliderInput, VerticalVolumeDragKeepsTheThumbUnderThePointer) {
    tk::PictureBox& thumb = f.VSV(3);
    thumb.setTop(1000);
    Player::press(thumb, 75, 45);
    Player::move(thumb, 75, 45 + 200, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Top(), 1200);
    EXPECT_EQ(f.volume, Decimal::fromDouble((1200.0 + 45 - 600) / (2400 - 90) - 0.1));
    Player::move(thumb, 75, 45 + 100, tk::ButtonLeft);
    EXPECT_FLOAT_EQ(thumb.Top(), 1300);
}

TEST_F(SliderInput, ALostReleaseEndsTheDrag) {
    tk::PictureBox& thumb = f.GSV(2);
    thumb.setLeft(1000);
    Player::press(thumb, 60, 75);
    Player::move(thumb, 160, 75, tk::ButtonLeft);
    ASSERT_FLOAT_EQ(thumb.Left(), 1100);
    // The window system lost the release: the next move comes with no button held.
    Player::move(thumb, 260, 75, 0);
    EXPECT_FALSE(f.sliders.thumbDrag);
    EXPECT_FLOAT_EQ(thumb.Left(), 1100);
    // Releases on tracks and buttons end a drag as well.
    for (tk::Control* c :
         {static_cast<tk::Control*>(&f.GS(1)), static_cast<tk::Control*>(&f.BTN(1))}) {
        f.sliders.thumbDrag = true;
        Player::press(*c);
        Player::release(*c);
        EXPECT_FALSE(f.sliders.thumbDrag);
    }
}

TEST_F(SliderInput, SeekThumbAsWideAsItsTrackSeeksOnlyOnRelease) {
    SkinSpec s = sliderSkin();
    s.hSliders[1].width = 120;
    Player q(s);
    q.flash().totalFrames = 400;
    q.flash().calls.clear();
    tk::PictureBox& thumb = q.obh().GSV(2);
    Player::press(thumb, 60, 75);
    for (int i = 0; i < 3; ++i) Player::move(thumb, 100, 75, tk::ButtonLeft);
    EXPECT_EQ(q.flash().count("GotoFrame"), 0);
    // The release seeks, through each of the two seek sliders.
    Player::release(thumb, 60, 75);
    EXPECT_EQ(q.flash().count("GotoFrame"), 2);
}

// A seek while the user has paused goes to the frame and stays paused, as the pause button
// shows (it played on).
TEST_F(SliderInput, SeekKeepsAPausedMoviePaused) {
    f.Pause();
    p.flash().calls.clear();
    Player::press(f.GS(2), 750, 75);
    Player::release(f.GS(2), 750, 75);
    EXPECT_EQ(gotos(), QStringList({"GotoFrame=100", "GotoFrame=8"}));
    EXPECT_TRUE(f.playback.payzed);
}

TEST_F(SliderInput, ScrollSlidersAndSclpl) {
    fill(100);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    f.List(1).setFont(font);
    f.List(1).setHeight(2160);
    f.sclpl(0.5);
    EXPECT_EQ(f.List(1).TopIndex(), 45);
    f.sclpl(0);  // the first row (0 did nothing, so the top could not be reached)
    EXPECT_EQ(f.List(1).TopIndex(), 0);
    f.sclpl(0.5);
    // Horizontal scroll track: a fifth of the way, 18 of 90.
    Player::press(f.GS(3), 300, 75);
    Player::release(f.GS(3), 300, 75);
    EXPECT_EQ(f.List(1).TopIndex(), 18);
    // Vertical track press: the track fraction, three quarters.
    Player::press(f.VS(1), 75, 1800);
    Player::release(f.VS(1), 75, 1800);
    EXPECT_EQ(f.List(1).TopIndex(), 68);  // 67.5 to even
    // Entries that all fit: nothing changes.
    f.clear();
    fill(3);
    f.List(1).setTopIndex(0);
    f.sclpl(0.5);
    EXPECT_EQ(f.List(1).TopIndex(), 0);
}

TEST_F(SliderInput, ProgresPutsOnlyTheSeekThumbsAtThePlayedFraction) {
    const float others[] = {f.GSV(1).Left(), f.GSV(3).Left(), f.VSV(1).Top(), f.VSV(3).Top()};
    f.progres(0.4);
    EXPECT_FLOAT_EQ(f.GSV(2).Left(), 600 + 1200 - 60);
    EXPECT_FLOAT_EQ(f.VSV(2).Top(), 600 + 960 - 45);
    const float after[] = {f.GSV(1).Left(), f.GSV(3).Left(), f.VSV(1).Top(), f.VSV(3).Top()};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(after[i], others[i]) << i;
}

TEST_F(SliderInput, ReleasesGiveTheFocusBack) {
    tk::Control* targets[] = {&f.GS(1), &f.VS(1), &f.GSV(1), &f.VSV(1)};
    for (tk::Control* c : targets) {
        f.SetFocus();
        Player::press(*c);
        Player::release(*c);
        EXPECT_EQ(tk::Toolkit::instance().focus(), &p.gl()) << c->Name().toStdString();
    }
}

TEST(SlidersWithoutLength, LeaveTheVolumeAndThePlaylistAlone) {
    SkinSpec s{{QStringLiteral("Нет")}};
    s.hSliders = {{600, 3600, 150, 0, kVolume}, {600, 3900, 150, 0, kScroll}};
    s.vSliders = {{5000, 600, 90, 150, kScroll}};  // as tall as its 90-twip thumb
    Player p(s);
    p.obh().vol(0.5);
    QStringList paths;
    for (int i = 0; i < 100; ++i) paths << QStringLiteral("/m/%1.swf").arg(i);
    p.addEntries(paths);
    p.obh().List(1).setTopIndex(3);
    Player::press(p.obh().GS(1), 0, 75);
    Player::release(p.obh().GS(1), 0, 75);
    Player::press(p.obh().GS(2), 0, 75);
    Player::release(p.obh().GS(2), 0, 75);
    tk::PictureBox& thumb = p.obh().VSV(1);
    Player::press(thumb, 75, 45);
    Player::move(thumb, 75, 60, tk::ButtonLeft);
    Player::release(thumb, 75, 45);
    EXPECT_EQ(p.obh().volume, Decimal::fromDouble(0.5));
    EXPECT_EQ(p.obh().List(1).TopIndex(), 3);
}
