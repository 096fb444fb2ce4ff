// The shipped default skin (skins/default.s2p and skins/default/): the first thing every user
// sees, so it must load whole, carry every command, and cover any window size up to 3840 x 2160
// pixels without showing the frame pieces' fill colour.
#include <gtest/gtest.h>
#include <QImage>
#include <QRegion>
#include <QSet>

#include "platform/toolkit/toolkit.h"
#include "skinfile/rgnfile.h"
#include "skinfile/skinfile.h"
#include "skinfile/skinfolder.h"
#include "tests/support/skin_fixture.h"

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

const QString kSkin = QStringLiteral(KVADRIK_SOURCE_DIR "/skins/default.s2p");

const char* const kWords[] = {"Воспроизведение",
                              "Пауза",
                              "Стоп",
                              "Предыдущий",
                              "Следующий",
                              "Открыть",
                              "Добавить_файл",
                              "Удалить_файл",
                              "Очистить",
                              "Загрузить_ПЛ",
                              "Сохранить_ПЛ",
                              "Загрузить_директорию",
                              "Плэйлист",
                              "Полноэкранный_режим",
                              "Всегда_поверх_окон",
                              "Настройки",
                              "Справка",
                              "Свернуть",
                              "Закрыть"};

}  // namespace

TEST(DefaultSkin, HasAButtonForEveryCommandAndTheSliders) {
    skin::SkinFileError why;
    auto s = skin::SkinFile::read(kSkin, &why);
    ASSERT_TRUE(s) << why.text().toStdString();
    QStringList words;
    for (const auto& b : s->buttons) words << b.cmd;
    for (const char* w : kWords) EXPECT_EQ(words.count(u(w)), 1) << w;
    EXPECT_EQ(words.size(), int(std::size(kWords)));

    auto slider = [](const std::vector<skin::SliderRec>& v, const char* word) {
        for (const auto& r : v)
            if (r.cmd == QString::fromUtf8(word)) return &r;
        return static_cast<const skin::SliderRec*>(nullptr);
    };
    const auto* seek = slider(s->hSliders, "Перемотка");
    const auto* volume = slider(s->hSliders, "Громкость");
    const auto* scroll = slider(s->vSliders, "Прокрутка ПЛ");
    ASSERT_TRUE(seek && volume && scroll);
    // The seek bar and the playlist scroll bar stretch with the window; the volume moves.
    EXPECT_TRUE(seek->left <= s->splitX && seek->left + seek->width > s->splitX);
    EXPECT_GT(volume->left, s->splitX);
    EXPECT_TRUE(scroll->top <= s->splitY && scroll->top + scroll->height > s->splitY);
    ASSERT_EQ(s->textFields.size(), 1u);
    EXPECT_EQ(s->textFields[0].text, u("00:00"));
}

TEST(DefaultSkin, EveryPictureExistsAndButtonStatesDiffer) {
    auto s = skin::SkinFile::read(kSkin);
    ASSERT_TRUE(s);
    SkinFolder folder(kSkin);
    for (size_t i = 1; i <= s->buttons.size(); ++i) {
        tk::BoxPicture st[3];
        for (int k = 0; k < 3; ++k) {
            st[k] = folder.picture(QStringLiteral("BTN/%1BTN%2.bmp").arg(i).arg(k + 1));
            ASSERT_FALSE(st[k].isNull()) << "button " << i << " state " << k + 1;
        }
        EXPECT_EQ(st[0].size(), st[1].size());
        EXPECT_EQ(st[0].size(), st[2].size());
        EXPECT_NE(st[0], st[1]) << "button " << i;
        EXPECT_NE(st[0], st[2]) << "button " << i;
        EXPECT_NE(st[1], st[2]) << "button " << i;
    }
    for (size_t i = 1; i <= s->pictures.size(); ++i)
        EXPECT_FALSE(folder.picture(QStringLiteral("PIC/%1Pic.bmp").arg(i)).isNull());
    for (size_t i = 1; i <= s->hSliders.size(); ++i)
        for (const char* f : {"SCRG/%1G.bmp", "SCRG/%1GV.bmp"})
            EXPECT_FALSE(folder.picture(QString::fromLatin1(f).arg(i)).isNull()) << f;
    for (size_t i = 1; i <= s->vSliders.size(); ++i)
        for (const char* f : {"SCRV/%1V.bmp", "SCRV/%1VV.bmp"})
            EXPECT_FALSE(folder.picture(QString::fromLatin1(f).arg(i)).isNull()) << f;
    for (int n = 1; n <= 12; ++n)
        EXPECT_FALSE(folder.picture(QStringLiteral("%1.bmp").arg(n)).isNull()) << n;
}

TEST(DefaultSkin, OutlineHasRoundedCornersThatFollowTheEdges) {
    auto s = skin::SkinFile::read(kSkin);
    ASSERT_TRUE(s);
    const QString path = RgnFile::locate(SkinFolder::folderOf(kSkin));
    ASSERT_FALSE(path.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto rgn = RgnFile::parse(f.readAll());
    ASSERT_TRUE(rgn);
    QPolygon poly;
    for (int k = 0; k < rgn->n; ++k) poly << rgn->points[size_t(k)];
    const QRegion inside(poly, Qt::OddEvenFill);
    const int w = s->width, h = s->height;
    for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        EXPECT_FALSE(inside.contains(corner)) << corner.x() << "," << corner.y();
    for (QPoint edge :
         {QPoint(w / 2, 0), QPoint(0, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, h - 1)})
        EXPECT_TRUE(inside.contains(edge)) << edge.x() << "," << edge.y();
    // Points of the right and bottom corners lie beyond the split lines, so they follow.
    for (const QPoint& p : rgn->points) {
        if (p.x() > w / 2) {
            EXPECT_GE(p.x() * 15, s->splitX);
        }
        if (p.y() > h / 2) {
            EXPECT_GE(p.y() * 15, s->splitY);
        }
    }
}

// Loaded into the skin window and enlarged to the largest screen, no piece leaves a gap: the
// docked and stretched pieces' pictures reach as far as their pieces do.
TEST(DefaultSkin, LoadsWholeAndCoversAGrownWindow) {
    skintest::Harness h;
    FrmOBH& w = *h.obh;
    w.sLoad(kSkin);
    ASSERT_EQ(w.nBtn, int(std::size(kWords)));
    for (int i = 1; i <= w.nBtn; ++i) EXPECT_FALSE(w.BTN(i).Picture().isNull()) << i;
    const int maxW = 3840, maxH = 2160;
    auto px = [](float twips) { return int(twips / 15); };
    const int colW = px(w.Pict(6).Width());
    EXPECT_GE(w.Pict(2).Picture().width(), maxW);         // bottom strip
    EXPECT_GE(w.Pict(7).Picture().width(), maxW - colW);  // top strip
    EXPECT_GE(w.Pict(4).Picture().height(), maxH);        // left edge
    EXPECT_GE(w.Pict(5).Picture().height(), maxH);        // right edge
    EXPECT_GE(w.Pict(8).Picture().height(), maxH);        // divider
    EXPECT_GE(w.Pict(9).Picture().height(), maxH);        // column's right side
    for (int i = 1; i <= w.nGS; ++i)
        if (w.sliders.gsCmd[size_t(i)] == u("Перемотка")) {
            EXPECT_GE(w.GS(i).Picture().width(), maxW);
        }
    for (int i = 1; i <= w.nVS; ++i) EXPECT_GE(w.VS(i).Picture().height(), maxH);
    // The playlist box and the pane fill the room between the pieces at the design size.
    EXPECT_EQ(w.VEKR.Left() + w.VEKR.Width(), w.Pict(8).Left());
    EXPECT_GT(w.List(1).Width(), 0);
    EXPECT_GT(w.List(1).Height(), 0);
}

// Each button and slider names its command in a tip; the playlist's one scroll bar is the
// skin's slider (the list box showed its own beside it).
TEST(DefaultSkin, ButtonsAndSlidersShowTheirCommandsAndThePlaylistHasOneScrollBar) {
    skintest::Harness h;
    FrmOBH& w = *h.obh;
    w.sLoad(kSkin);
    QStringList tips;
    for (int i = 1; i <= w.nBtn; ++i) tips << w.BTN(i).ToolTipText();
    for (const char* word : kWords)
        EXPECT_EQ(tips.count(u(word).replace(QLatin1Char('_'), QLatin1Char(' '))), 1) << word;
    EXPECT_TRUE(tips.contains(u("Полноэкранный режим")));
    for (int i = 1; i <= w.nGS; ++i) {
        EXPECT_EQ(w.GS(i).ToolTipText(), w.sliders.gsCmd[size_t(i)]);
        EXPECT_EQ(w.GSV(i).ToolTipText(), w.sliders.gsCmd[size_t(i)]);
    }
    ASSERT_EQ(w.nVS, 1);
    EXPECT_EQ(w.VSV(1).ToolTipText(), u("Прокрутка ПЛ"));
    EXPECT_FALSE(w.List(1).OwnScrollBar());
}
