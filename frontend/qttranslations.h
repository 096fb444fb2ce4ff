#pragma once

#include <QLocale>

class QTranslator;

namespace frontend {

// Qt's own texts (file dialogs, standard buttons, context menus) in the language of `locale`,
// from Qt's installed translations; the program's own texts stay as they are. Installed on
// the application; the translator returned lives as long as it (null when Qt has no
// translation for the locale).
QTranslator* loadQtTranslations(const QLocale& locale = QLocale());

}  // namespace frontend
