#include "design.h"

#include <QPoint>
#include <cmath>

namespace skingen {

namespace {

constexpr int kRow2 = kPanelTop + 56;  // centre line of the transport buttons
constexpr int kTwips = 15;

int16_t tw(int px) {
    return static_cast<int16_t>(px * kTwips);
}

}  // namespace

int32_t bgr(const QColor& c) {
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

std::vector<Button> buttons() {
    const int b = 36;             // transport buttons
    const int y = kRow2 - b / 2;  // their top
    const int f = 32;             // playlist buttons under the column
    const int fy = kPanelTop + (kPanel - f) / 2;
    const int fx = kColLeft + kDivider + 18;
    const int t = 24;  // title-strip buttons
    const int tx = kW - kEdge - 2 - 5 * (t + 4) + 4;
    return {
        {QStringLiteral("Предыдущий"), Symbol::Prev, 16, y, b},
        {QStringLiteral("Воспроизведение"), Symbol::Play, 58, kRow2 - 22, 44, true},
        {QStringLiteral("Пауза"), Symbol::Pause, 108, y, b},
        {QStringLiteral("Стоп"), Symbol::Stop, 148, y, b},
        {QStringLiteral("Следующий"), Symbol::Next, 188, y, b},
        {QStringLiteral("Открыть"), Symbol::Open, 236, y, b},
        {QStringLiteral("Плэйлист"), Symbol::Playlist, 508, y, b},
        {QStringLiteral("Полноэкранный_режим"), Symbol::FullScreen, 550, y, b},
        {QStringLiteral("Добавить_файл"), Symbol::AddFile, fx, fy, f},
        {QStringLiteral("Удалить_файл"), Symbol::DelFile, fx + 36, fy, f},
        {QStringLiteral("Очистить"), Symbol::Clear, fx + 72, fy, f},
        {QStringLiteral("Загрузить_директорию"), Symbol::LoadDir, fx + 108, fy, f},
        {QStringLiteral("Загрузить_ПЛ"), Symbol::LoadList, fx + 144, fy, f},
        {QStringLiteral("Сохранить_ПЛ"), Symbol::SaveList, fx + 180, fy, f},
        {QStringLiteral("Справка"), Symbol::Help, tx, 4, t},
        {QStringLiteral("Настройки"), Symbol::Settings, tx + 28, 4, t},
        {QStringLiteral("Всегда_поверх_окон"), Symbol::OnTop, tx + 56, 4, t},
        {QStringLiteral("Свернуть"), Symbol::Minimize, tx + 84, 4, t},
        {QStringLiteral("Закрыть"), Symbol::Close, tx + 112, 4, t},
    };
}

// The seek track starts left of splitX and ends right of it, so it stretches with the window;
// the volume track lies right of splitX and moves with the right edge.
std::vector<Slider> hSliders() {
    return {
        {16, kPanelTop + 10, 512, 16, QStringLiteral("Перемотка"), 14, 16},
        {412, kRow2 - 8, 86, 16, QStringLiteral("Громкость"), 12, 16},
    };
}

// The playlist-scroll track crosses splitY, so it grows with the window's height.
std::vector<Slider> vSliders() {
    const int x = kW - kEdge - kColRight + 11;
    return {{x, kTop * 2 + 14, 12, kSplitY + 4 - (kTop * 2 + 14), QStringLiteral("Прокрутка ПЛ"),
             12, 26}};
}

skin::SkinFile s2p() {
    skin::SkinFile s;
    s.width = kW;
    s.height = kH;
    for (const Button& b : buttons()) s.buttons.push_back({b.word, tw(b.x), tw(b.y)});
    s.pictures.push_back({bgr(colors::frame), tw(383), tw(kRow2 - 12)});  // the speaker
    auto slider = [](const Slider& sl) {
        return skin::SliderRec{tw(sl.x), tw(sl.y), tw(sl.h), tw(sl.w), sl.word};
    };
    for (const Slider& sl : hSliders()) s.hSliders.push_back(slider(sl));
    for (const Slider& sl : vSliders()) s.vSliders.push_back(slider(sl));
    s.captions.push_back({QStringLiteral("Kvadrik"), tw(32), tw(9), QStringLiteral("DejaVu Sans"),
                          true, false, bgr(colors::caption)});
    // 300 twips high: 10-point type; wide enough for the time of day (14:05:09).
    s.textFields.push_back({QStringLiteral("00:00"), tw(534), tw(kPanelTop + 8), tw(80), 300,
                            QStringLiteral("DejaVu Sans"), false, false, bgr(colors::clock),
                            bgr(colors::frame)});
    s.list = {QStringLiteral("DejaVu Sans"), false, false, bgr(colors::listText),
              bgr(colors::listBack)};
    s.splitX = tw(kSplitX);
    s.splitY = tw(kSplitY);
    return s;
}

std::vector<QPoint> outline() {
    std::vector<QPoint> pts;
    const int steps = 5;
    // Corner centres, clockwise from the top left, and the angle each arc starts at.
    const struct {
        double cx, cy, start;
    } corners[] = {{kRadius, kRadius, 180},
                   {kW - kRadius, kRadius, 270},
                   {kW - kRadius, kH - kRadius, 0},
                   {kRadius, kH - kRadius, 90}};
    for (const auto& c : corners) {
        for (int i = 0; i <= steps; ++i) {
            const double a = (c.start + 90.0 * i / steps) * M_PI / 180.0;
            pts.emplace_back(static_cast<int>(std::lround(c.cx + kRadius * std::cos(a))),
                             static_cast<int>(std::lround(c.cy + kRadius * std::sin(a))));
        }
    }
    pts.push_back(pts.front());
    return pts;
}

}  // namespace skingen
