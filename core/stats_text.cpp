#include "stats_text.h"

#include "text_rules.h"
#include "units.h"

namespace kadrion {

namespace {

std::string anglePair(double horizontalRad, double verticalRad)
{
    return formatFixed(horizontalRad * degreesPerRadian, 1, 3) + " (H) "
         + formatFixed(verticalRad * degreesPerRadian, 1, 3) + " (V)";
}
}  // namespace

std::array<StatsRow, statsRowCount> statsRows(const CalcRecord& r)
{
    // An exposure of exactly 0 has no reciprocal worth showing.
    const std::string exposure = r.exposure == 0.0 ? formatFixed(r.exposure, 4) + " сек"
                                                   : "1/" + formatFixed(1.0 / r.exposure, 0) + " сек";
    return {{
        {"Фокусное расстояние (F)", formatFixed(r.F * 1000.0, 1) + " мм", false},
        {"Частота оцифровки (f)", formatInt(r.digitRate), false},
        {"Экспозиция (dt)", exposure, false},
        {"Длина пути успешного распознавания (dL)", formatFixed(r.dL, 1) + " м", false},
        {"Углы камеры относительно дороги", anglePair(r.alpha, r.beta), true},
        {"Углы зрения камеры", anglePair(r.viewAngleH, r.viewAngleV), true},
        {"Оптимальное поле зрения (D)", formatFixed(r.fieldOpt, 2) + " м", false},
        {"Ширина номера", formatInt(truncToInt32(r.plateOptPx + 0.5)) + " пикс", false},
    }};
}

}  // namespace kadrion
