// The command words of the skin's buttons: the one table, tested in its order.
#include <array>

#include "platform/services/controller.h"
#include "settings/frmabout.h"
#include "settings/frmopt.h"
#include "skin/frmobh.h"

namespace {

// Goes to frame 1 of the movie shown now, before a new one is played.
void rewind(FrmOBH& f) {
    if (f.ShockwaveFlash1) f.ShockwaveFlash1->GotoFrame(1);
}

void playPath(FrmOBH& f, const QString& path) {
    if (f.program.controller) f.program.controller->play_swf(path);
}

// The selected entry's full path; the empty text (which plays nothing) without one.
QString selectedPath(const FrmOBH& f) {
    if (!f.List.exists(0) || !f.List.exists(1)) return {};
    return f.List(0).List(f.List(1).ListIndex());
}

QString lastPath(const FrmOBH& f) {
    if (!f.List.exists(0) || !f.List.exists(1)) return {};
    return f.List(0).List(f.List(1).ListCount() - 1);
}

void add(FrmOBH& f) {
    if (f.program.controller) f.program.controller->add();
}

void toggleShown(tk::Form* form) {
    if (!form) return;
    if (form->Visible())
        form->Hide();
    else
        form->Show();
}

struct Row {
    const char16_t* word;
    void (*run)(FrmOBH&);
};

// Each row runs its action and then its picture follow-up. Words compare exactly.
const std::array<Row, 23> kTable{{
    {u"Стоп",
     [](FrmOBH& f) {
         f.Stopp();
         f.Btnup(QStringLiteral("Воспроизведение"));
     }},
    {u"Воспроизведение",
     [](FrmOBH& f) {
         rewind(f);
         playPath(f, selectedPath(f));
         f.Btnup(QStringLiteral("Стоп"));
         f.Btnup(QStringLiteral("Пауза"));
     }},
    {u"Пауза",
     [](FrmOBH& f) {
         f.Pause();
         f.Btnup(QStringLiteral("Воспроизведение"));
     }},
    {u"Открыть",
     [](FrmOBH& f) {
         add(f);
         rewind(f);
         playPath(f, lastPath(f));
         f.Btnup(QStringLiteral("Открыть"));
     }},
    {u"Предыдущий",
     [](FrmOBH& f) {
         f.prevv();
         f.Btnup(QStringLiteral("Предыдущий"));
     }},
    {u"Следующий",
     [](FrmOBH& f) {
         f.nextt();
         f.Btnup(QStringLiteral("Следующий"));
     }},
    {u"Настройки", [](FrmOBH& f) { toggleShown(f.program.opt); }},
    {u"Полноэкранный_режим", [](FrmOBH& f) { f.full(); }},
    {u"Плэйлист", [](FrmOBH& f) { f.Pl(); }},
    {u"Эквалайзер", [](FrmOBH&) {}},
    // Closing the controller window shuts the program down, the skin window included.
    {u"Закрыть",
     [](FrmOBH& f) {
         if (f.program.controller) f.program.controller->window().Unload(1);
     }},
    {u"Многооконный режим", [](FrmOBH&) {}},
    {u"Свернуть",
     [](FrmOBH& f) {
         if (f.program.controller)
             f.program.controller->window().setWindowState(tk::StateMinimized);
         f.Btnup(QStringLiteral("Свернуть"));
     }},
    {u"Всегда_поверх_окон", [](FrmOBH& f) { f.ontop(f); }},
    {u"Справка",
     [](FrmOBH& f) {
         if (f.program.about) f.program.about->toggle(&f);
     }},
    {u"Добавить_файл",
     [](FrmOBH& f) {
         add(f);
         f.Btnup(QStringLiteral("Добавить_файл"));
     }},
    {u"Удалить_файл",
     [](FrmOBH& f) {
         f.delfile();
         f.Btnup(QStringLiteral("Удалить_файл"));
     }},
    {u"Загрузить_ПЛ",
     [](FrmOBH& f) {
         f.lodpl();
         f.Btnup(QStringLiteral("Загрузить_ПЛ"));
     }},
    {u"Сохранить_ПЛ",
     [](FrmOBH& f) {
         f.savpl();
         f.Btnup(QStringLiteral("Сохранить_ПЛ"));
     }},
    {u"Загрузить_директорию",
     [](FrmOBH& f) {
         f.loaddir();
         f.Btnup(QStringLiteral("Загрузить_директорию"));
     }},
    {u"Очистить",
     [](FrmOBH& f) {
         f.clear();
         f.Btnup(QStringLiteral("Очистить"));
     }},
    {u"", [](FrmOBH&) {}},
    {u"Нет", [](FrmOBH&) {}},
}};

}  // namespace

void FrmOBH::dispatch(const QString& word) {
    for (const Row& row : kTable) {
        if (word == QStringView(row.word)) {
            row.run(*this);
            return;
        }
    }
}
