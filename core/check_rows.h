// SPDX-License-Identifier: GPL-3.0-or-later
// A check result as rows of text in the shown language: what the checks window, the PDF report and kadrion-calc's plain
// output show, in one number format. Values carry their rule's decimals (never rounded across
// their limit: see ratedValueText), limits drop trailing zeros, distances to the points two
// decimals; a point the camera does not see is "вне кадра", one that does not exist "—". The
// front ends only lay these texts out (and colour the status).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "checks.h"
#include "text.h"

namespace kadrion {

// A point's value where the camera does not see the plate: a "CheckRows" source text, shown translated.
inline constexpr const char* checkOutOfFrame = KADRION_TR_NOOP("CheckRows", "вне кадра");
inline constexpr const char* checkNotApplicable = "—";

// One rule's line.
struct CheckRow {
    RuleId rule = RuleId::minCharPx;
    std::string label;      // "Высота символа, пикс"; a count without its unit
    // A rule of the whole readable stretch (the frames) has one value for all three points:
    // `zoneValue`, "42 (читаемый участок)", and empty `values`.
    bool zone = false;
    std::string zoneValue;
    std::array<std::string, checkPointCount> values;   // near, optimum, far: "10.2", "вне кадра", "—"
    std::array<bool, checkPointCount> outOfFrame{};     // the value is the out-of-frame text
    std::optional<CheckPointId> bold;   // the point where a rule that does not pass is worst
    std::string limit;      // "не менее 10 (лучше 12)", "не более 35"; the sharpness's says what the
                            // spot is held against: "не шире штриха", "не более кружка нерезкости 2"
    CheckStatus status = CheckStatus::pass;
    std::string statusWord; // "норма", "на пределе", "не выполнено"
    std::string worstPoint; // "дальняя" for a rule that does not pass; empty otherwise
    std::string hint;       // what to change, for a rule that does not pass and has a remedy; may be empty

    // "не выполнено (дальняя)", or the word alone.
    std::string statusText() const;
};

// The table's three point columns.
struct CheckPointColumn {
    std::string name;       // "Ближняя", "Оптимальная", "Дальняя"
    std::string distance;   // "12.42 м" from the pole along the ground; "—" without such a point
    bool inFrame = false;   // false also without such a point
};

struct CheckRows {
    std::array<CheckPointColumn, checkPointCount> points;
    std::vector<CheckRow> rows;     // in the result's order
};

CheckRows checkRows(const CheckResult& result);

// The checks' verdict in one sentence, for a summary above the details:
// "Проверка установки: не выполнено 2 правила из 7 (Ширина номера, Высота символа); на пределе 1
// (Смаз при движении)." or "Проверка установки: все правила в норме (7 из 7)."
std::string checksVerdictText(const CheckResult& result);

}  // namespace kadrion
