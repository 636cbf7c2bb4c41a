// SPDX-License-Identifier: GPL-3.0-or-later
// Passes to render the camera's view for: typed inputs, the pass, the check settings and the
// checks' result together. Header-only and Qt-free: core and views tests share it.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "checks.h"
#include "default_inputs.h"
#include "plate_view.h"
#include "recalc.h"

namespace kadrion::test {

struct ViewPlan {
    CalcRecord computed;
    CalcRecord typed;
    CheckSettings settings;
    CheckResult checks;
    bool ok = false;
};

inline PlateStandard ruPlate()
{
    return PlateStandard{"ru", "Российский", 0.52, 0.112, 0.058, 0.009, 30.0};
}

// A table row: the inputs (the main window's texts) and the check settings that differ from
// the first run's, and where on the track the plate is.
struct ViewCase {
    const char* label;
    const char* cameraW;
    const char* cameraH;
    int cameraType;                 // 0 analog, 1 IP
    const char* hStand;
    const char* l;
    const char* h;
    const char* v;
    LensChoice lens;
    std::optional<double> shutterS;
    std::optional<double> readoutS;
    int point;                      // 0 near, 1 optimum, 2 far; -1: `along`
    double along = 0;
};

inline void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.label; }

inline ViewPlan viewPlan(const ViewCase& c)
{
    RecalcInput input;
    input.inputs = defaultInputs();
    input.inputs.cameraWText = c.cameraW;
    input.inputs.cameraHText = c.cameraH;
    input.inputs.cameraTypeIndex = c.cameraType;
    input.inputs.hStandText = c.hStand;
    input.inputs.lText = c.l;
    input.inputs.hText = c.h;
    input.inputs.vText = c.v;
    const RecalcResult result = recalculate(input);
    ViewPlan plan;
    if (!result.ok)
        return plan;
    plan.computed = result.record;
    plan.typed = result.dialogRecord;
    plan.settings.plate = ruPlate();
    plan.settings.profile.setRule(RuleId::maxBlurPx, RuleLimit{2, std::nullopt});
    plan.settings.lens = c.lens;
    plan.settings.shutterS = c.shutterS;
    plan.settings.readoutS = c.readoutS;
    plan.checks = runInstallerChecks(plan.computed, plan.typed, plan.settings);
    plan.ok = true;
    return plan;
}

inline ViewScene viewScene(const ViewPlan& plan, const ViewCase& c)
{
    ViewScene scene;
    if (c.point >= 0) {
        if (const auto& p = plan.checks.points[std::size_t(c.point)])
            scene.along = p->along;
    } else {
        scene.along = c.along;
    }
    return scene;
}

}  // namespace kadrion::test
