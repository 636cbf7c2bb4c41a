// SPDX-License-Identifier: GPL-3.0-or-later
#include "stats_text.h"

#include "text.h"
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
    // A value with its unit: the pattern is a "Stats" source text.
    const auto with = [](const char* pattern, const std::string& value) {
        return text::arg(text::translate("Stats", pattern), {value});
    };
    // An exposure of exactly 0 has no reciprocal worth showing.
    const char* const seconds = KADRION_TR_NOOP("Stats", "%1 сек");
    const std::string exposure = r.exposure == 0.0 ? with(seconds, formatFixed(r.exposure, 4))
                                                   : with(seconds, "1/" + formatFixed(1.0 / r.exposure, 0));
    const char* const millimetres = KADRION_TR_NOOP("Stats", "%1 мм");
    const char* const metres = KADRION_TR_NOOP("Stats", "%1 м");
    const char* const pixels = KADRION_TR_NOOP("Stats", "%1 пикс");
    return {{
        {text::translate("Stats", "Фокусное расстояние (F)"), with(millimetres, formatFixed(r.F * 1000.0, 1)), false},
        {text::translate("Stats", "Частота оцифровки (f)"), formatInt(r.digitRate), false},
        {text::translate("Stats", "Экспозиция (dt)"), exposure, false},
        {text::translate("Stats", "Длина пути успешного распознавания (dL)"), with(metres, formatFixed(r.dL, 1)), false},
        {text::translate("Stats", "Углы камеры относительно дороги"), anglePair(r.alpha, r.beta), true},
        {text::translate("Stats", "Углы зрения камеры"), anglePair(r.viewAngleH, r.viewAngleV), true},
        {text::translate("Stats", "Оптимальное поле зрения (D)"), with(metres, formatFixed(r.fieldOpt, 2)), false},
        {text::translate("Stats", "Ширина номера"), with(pixels, formatInt(truncToInt32(r.plateOptPx + 0.5))), false},
    }};
}

}  // namespace kadrion
