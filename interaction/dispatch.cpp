// The command words of the skin's buttons: the one table, tested in its order.
#include <array>

#include "interaction/commandwords.h"
#include "platform/services/controller.h"
#include "platform/services/program.h"
#include "playlist/folderbrowser.h"
#include "settings/frmabout.h"
#include "settings/frmopt.h"

namespace {

struct Row {
    const char16_t* word;
    void (*run)(CommandWords&);
};

// Each row runs its action and then its picture follow-up. Words compare exactly.
const std::array<Row, 23> kTable{{
    {u"Стоп",
     [](CommandWords& c) {
         c.window.Stopp();
         c.window.Btnup(QStringLiteral("Воспроизведение"));
     }},
    {u"Воспроизведение",
     [](CommandWords& c) {
         c.rewind();
         c.playPath(c.selectedPath());
         c.window.Btnup(QStringLiteral("Стоп"));
         c.window.Btnup(QStringLiteral("Пауза"));
     }},
    {u"Пауза",
     [](CommandWords& c) {
         c.window.Pause();
         c.window.Btnup(QStringLiteral("Воспроизведение"));
     }},
    {u"Открыть",
     [](CommandWords& c) {
         c.add();
         c.rewind();
         c.playPath(c.lastPath());
         c.window.Btnup(QStringLiteral("Открыть"));
     }},
    {u"Предыдущий",
     [](CommandWords& c) {
         c.window.prevv();
         c.window.Btnup(QStringLiteral("Предыдущий"));
     }},
    {u"Следующий",
     [](CommandWords& c) {
         c.window.nextt();
         c.window.Btnup(QStringLiteral("Следующий"));
     }},
    {u"Настройки", [](CommandWords& c) { c.toggleOptions(); }},
    {u"Полноэкранный_режим", [](CommandWords& c) { c.window.full(); }},
    {u"Плэйлист", [](CommandWords& c) { c.window.Pl(); }},
    {u"Эквалайзер", [](CommandWords&) {}},
    {u"Закрыть", [](CommandWords& c) { c.closePlayer(); }},
    {u"Многооконный режим", [](CommandWords&) {}},
    {u"Свернуть",
     [](CommandWords& c) {
         c.minimise();
         c.window.Btnup(QStringLiteral("Свернуть"));
     }},
    {u"Всегда_поверх_окон", [](CommandWords& c) { c.window.ontop(); }},
    {u"Справка", [](CommandWords& c) { c.toggleAbout(); }},
    {u"Добавить_файл",
     [](CommandWords& c) {
         c.add();
         c.window.Btnup(QStringLiteral("Добавить_файл"));
     }},
    {u"Удалить_файл",
     [](CommandWords& c) {
         c.window.delfile();
         c.window.Btnup(QStringLiteral("Удалить_файл"));
     }},
    {u"Загрузить_ПЛ",
     [](CommandWords& c) {
         c.window.lodpl();
         c.window.Btnup(QStringLiteral("Загрузить_ПЛ"));
     }},
    {u"Сохранить_ПЛ",
     [](CommandWords& c) {
         c.window.savpl();
         c.window.Btnup(QStringLiteral("Сохранить_ПЛ"));
     }},
    {u"Загрузить_директорию",
     [](CommandWords& c) {
         c.loaddir();
         c.window.Btnup(QStringLiteral("Загрузить_директорию"));
     }},
    {u"Очистить",
     [](CommandWords& c) {
         c.window.clear();
         c.window.Btnup(QStringLiteral("Очистить"));
     }},
    {u"", [](CommandWords&) {}},
    {u"Нет", [](CommandWords&) {}},
}};

}  // namespace

void CommandWords::dispatch(const QString& word) {
    for (const Row& row : kTable) {
        if (word == QStringView(row.word)) {
            row.run(*this);
            return;
        }
    }
}

CommandWords::CommandWords(tk::Form& form, std::unique_ptr<platform::FlashControl>& flash,
                           tk::ControlArray<tk::ListBox>& list, Program& program, Window& w)
    : window(w), form_(form), flash_(flash), List(list), program_(program) {}

void CommandWords::rewind() {
    if (flash_) flash_->GotoFrame(1);
}

void CommandWords::playPath(const QString& path) {
    if (program_.controller) program_.controller->play_swf(path);
}

QString CommandWords::selectedPath() const {
    if (!List.exists(0) || !List.exists(1)) return {};
    return List(0).List(List(1).ListIndex());
}

QString CommandWords::lastPath() const {
    if (!List.exists(0) || !List.exists(1)) return {};
    return List(0).List(List(1).ListCount() - 1);
}

void CommandWords::add() {
    if (program_.controller) program_.controller->add();
}

void CommandWords::loaddir() {
    if (program_.browser) program_.browser->openFolderAdd();
}

void CommandWords::toggleOptions() {
    tk::Form* opt = program_.opt;
    if (!opt) return;
    if (opt->Visible())
        opt->Hide();
    else
        opt->Show();
}

void CommandWords::toggleAbout() {
    if (program_.about) program_.about->toggle(&form_);
}

// Closing the controller window shuts the program down, the skin window included.
void CommandWords::closePlayer() {
    if (program_.controller) program_.controller->window().Unload(1);
}

void CommandWords::minimise() {
    if (program_.controller) program_.controller->window().setWindowState(tk::StateMinimized);
}
