#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "ia_fixture.h"
#include "playlist/folderbrowser.h"
#include "playlist/frmdir.h"
#include "settings/frmabout.h"
#include "settings/frmopt.h"

using iatest::Player;
using iatest::SkinSpec;

namespace {

// A player whose one button carries `word`, with three entries, the second selected.
struct Case {
    const char* word;
    std::function<void(Player&)> setUp;  // may be empty
    std::function<void(Player&)> check;  // what the click did
    const char* picture;                 // the button's picture after one click
};

void prepare(Player& p) {
    p.addEntries({"/m/a.swf", "/m/b.swf", "/m/c.swf"});
    p.obh().List(1).setListIndex(1);
    p.flash().calls.clear();
}

}  // namespace

TEST(Dispatch, EveryWordOfTheTable) {
    const Case cases[] = {
        {"Стоп",
         {},
         [](Player& p) {
             EXPECT_EQ(p.flash().calls,
                       QStringList({"GotoFrame=-1", "Stop", "BackgroundColor=0", "Movie= "}));
         },
         "3"},
        {"Воспроизведение",
         {},
         [](Player& p) {
             EXPECT_EQ(p.flash().calls,
                       QStringList({"GotoFrame=1", "BGColor=-1", "Movie=/m/b.swf", "Play"}));
         },
         "3"},
        {"Пауза",
         {},
         [](Player& p) {
             EXPECT_TRUE(p.obh().playback.payzed);
             EXPECT_EQ(p.flash().calls, QStringList({"Stop"}));
         },
         "3"},
        {"Открыть", [](Player& p) { p.dialogs.files.push_back("/n/new.swf"); },
         [](Player& p) {
             EXPECT_EQ(p.obh().List(0).rows().last(), "/n/new.swf");
             EXPECT_EQ(p.obh().List(1).rows().last(), "4. new.swf");
             EXPECT_EQ(p.flash().calls,
                       QStringList({"GotoFrame=1", "BGColor=-1", "Movie=/n/new.swf", "Play"}));
         },
         "1"},
        {"Предыдущий",
         {},
         [](Player& p) {
             EXPECT_EQ(p.obh().List(1).ListIndex(), 0);
             EXPECT_EQ(p.flash().movie, "/m/a.swf");
         },
         "1"},
        {"Следующий",
         {},
         [](Player& p) {
             EXPECT_EQ(p.obh().List(1).ListIndex(), 2);
             EXPECT_EQ(p.flash().movie, "/m/c.swf");
         },
         "1"},
        {"Настройки", {}, [](Player& p) { EXPECT_TRUE(p.app->program().opt->Visible()); }, "3"},
        {"Полноэкранный_режим",
         {},
         [](Player& p) { EXPECT_EQ(p.obh().WindowState(), tk::StateMaximized); },
         "1"},
        {"Плэйлист", {}, [](Player& p) { EXPECT_TRUE(p.obh().plhide); }, "1"},
        {"Закрыть", {}, [](Player& p) { EXPECT_TRUE(p.app->finished()); }, nullptr},
        {"Свернуть",
         {},
         [](Player& p) {
             EXPECT_EQ(p.gl().WindowState(), tk::StateMinimized);
             EXPECT_FALSE(p.obh().Visible());
         },
         "1"},
        {"Всегда_поверх_окон",
         {},
         [](Player& p) {
             EXPECT_TRUE(p.obh().panel.topmost);
             EXPECT_TRUE(p.obh().tk::Form::topmost());
         },
         "3"},
        {"Справка", {}, [](Player& p) { EXPECT_TRUE(p.app->program().about->Visible()); }, "3"},
        {"Добавить_файл", [](Player& p) { p.dialogs.files.push_back("/n/new.swf"); },
         [](Player& p) {
             EXPECT_EQ(p.obh().List(1).rows().last(), "4. new.swf");
             EXPECT_EQ(p.obh().List(1).ListIndex(), 1);
             EXPECT_TRUE(p.flash().calls.isEmpty());
         },
         "1"},
        {"Удалить_файл",
         {},
         [](Player& p) {
             EXPECT_EQ(p.obh().List(0).rows(), QStringList({"/m/a.swf", "/m/c.swf"}));
             EXPECT_EQ(p.obh().List(1).ListIndex(), 1);
         },
         "1"},
        {"Загрузить_ПЛ",
         {},
         [](Player& p) {
             EXPECT_EQ(p.dialogs.calls, QStringList({"open|*.pln|*.pln"}));
             EXPECT_EQ(p.obh().List(0).ListCount(), 3);
         },
         "1"},
        {"Сохранить_ПЛ",
         {},
         [](Player& p) { EXPECT_EQ(p.dialogs.calls, QStringList({"save|*.pln|*.pln"})); },
         "1"},
        {"Очистить",
         {},
         [](Player& p) {
             EXPECT_EQ(p.obh().List(0).ListCount(), 0);
             EXPECT_EQ(p.obh().List(1).ListCount(), 0);
             EXPECT_TRUE(p.flash().calls.isEmpty());
         },
         "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        Player p(SkinSpec{{QString::fromUtf8(c.word)}});
        prepare(p);
        if (c.setUp) c.setUp(p);
        p.clickButton(1);
        c.check(p);
        if (c.picture) {
            EXPECT_EQ(p.pictures(), c.picture);
        }
    }
}

// Words that run nothing: the release still toggles the picture, and a second click toggles
// it back.
TEST(Dispatch, WordsThatDoNothing) {
    const char* words[] = {"Эквалайзер",         "Многооконный режим", "",     "Нет",   "Громкость",
                           "Перемотка",          "Прокрутка ПЛ",       "стоп", "Стоп ", " Стоп",
                           "Многооконный_режим", "Следующий\t"};
    for (const char* w : words) {
        SCOPED_TRACE(w);
        Player p(SkinSpec{{QString::fromUtf8(w)}});
        prepare(p);
        p.clickButton(1);
        EXPECT_EQ(p.pictures(), "3");
        EXPECT_TRUE(p.flash().calls.isEmpty());
        EXPECT_EQ(p.obh().List(1).ListIndex(), 1);
        EXPECT_EQ(p.obh().List(0).ListCount(), 3);
        EXPECT_FALSE(p.obh().playback.payzed);
        EXPECT_TRUE(p.dialogs.calls.isEmpty());
        p.clickButton(1);
        EXPECT_EQ(p.pictures(), "1");
    }
}

TEST(Dispatch, ToggledWindowsAndFullScreenButton) {
    Player p(SkinSpec{{QStringLiteral("Настройки"), QStringLiteral("Справка"),
                       QStringLiteral("Полноэкранный_режим")}});
    for (int round = 0; round < 2; ++round) {
        p.clickButton(1);
        p.clickButton(2);
    }
    EXPECT_FALSE(p.app->program().opt->Visible());
    EXPECT_FALSE(p.app->program().about->Visible());
    EXPECT_EQ(p.pictures().substr(0, 2), "11");
    // Entering full screen returns the button to normal, and so does leaving (it stayed
    // pressed in the window).
    p.clickButton(3);
    EXPECT_EQ(p.picture(3), 1);
    p.clickButton(3);
    EXPECT_EQ(p.obh().WindowState(), tk::StateNormal);
    EXPECT_EQ(p.picture(3), 1);
}

TEST(Dispatch, PlayWithoutSelectionAndOpenCancelled) {
    Player p(SkinSpec{{QStringLiteral("Воспроизведение"), QStringLiteral("Открыть")}});
    prepare(p);
    p.obh().List(1).setListIndex(-1);
    p.clickButton(1);
    EXPECT_EQ(p.flash().calls, QStringList({"GotoFrame=1"}));
    // A cancelled open dialog still rewinds and plays the last entry.
    p.flash().calls.clear();
    p.clickButton(2);
    EXPECT_EQ(p.obh().List(0).ListCount(), 3);
    EXPECT_EQ(p.flash().calls,
              QStringList({"GotoFrame=1", "BGColor=-1", "Movie=/m/c.swf", "Play"}));
    // An empty playlist plays nothing.
    p.obh().clear();
    p.flash().calls.clear();
    p.clickButton(2);
    EXPECT_EQ(p.flash().calls, QStringList({"GotoFrame=1"}));
}

TEST(Dispatch, LoadFolderOpensTheFolderBrowserToAddItsMovies) {
    Player p(SkinSpec{{QStringLiteral("Загрузить_директорию")}});
    const QString dir = p.folder.path() + QStringLiteral("/films");
    QDir().mkpath(dir + QStringLiteral("/sub.swf"));
    for (const char* name : {"b.SWF", "a.swf", "notes.txt", ".hidden.swf", "c.mp3"}) {
        QFile f(dir + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    p.addEntries({"/m/x.swf"});
    p.clickButton(1);
    FrmDIR* d = p.app->program().browser->dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Visible());
    EXPECT_TRUE(d->inFolderAddMode());
    EXPECT_EQ(p.obh().List(0).ListCount(), 1);  // nothing until OK
    d->Patch.setText(dir);
    d->Command4.Click();
    EXPECT_EQ(p.obh().List(0).rows(),
              QStringList({"/m/x.swf", dir + "/a.swf", dir + "/b.SWF", dir + "/c.mp3"}));
    EXPECT_EQ(p.obh().List(1).rows(),
              QStringList({"1. x.swf", "2. a.swf", "3. b.SWF", "4. c.mp3"}));
    EXPECT_EQ(p.obh().List(1).ListIndex(), -1);
    EXPECT_EQ(p.pictures(), "1");
    EXPECT_EQ(p.app->program().browser->dialog(), nullptr);  // OK closed it
}
