#pragma once

#include <QString>

// The command words of a skin's sliders (and the full-screen button's), as skin files spell
// them.
namespace skin {

inline const QString kVolumeWord = QStringLiteral("Громкость");
inline const QString kSeekWord = QStringLiteral("Перемотка");
inline const QString kScrollWord = QStringLiteral("Прокрутка ПЛ");
inline const QString kFullScreenWord = QStringLiteral("Полноэкранный_режим");

// What a button's or slider's tip shows: its command word as a name ("Полноэкранный режим").
inline QString commandTip(const QString& word) {
    return QString(word).replace(QLatin1Char('_'), QLatin1Char(' '));
}

}  // namespace skin
