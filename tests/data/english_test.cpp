// SPDX-License-Identifier: GPL-3.0-or-later
// The core's and the data layer's texts in English: a table of literal outputs, each from the
// function that makes it, with the program's own translation loaded.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "assessment.h"
#include "check_data.h"
#include "check_rows.h"
#include "checks.h"
#include "language.h"
#include "lanes.h"
#include "plate_pose.h"
#include "safe_write.h"
#include "stats_text.h"
#include "units.h"
#include "validation.h"
#include "vehicle_data.h"

namespace kadrion {
namespace {

class EnglishCore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(i18n::setLanguage(i18n::Language::english), QString()); }
    void TearDown() override { i18n::setLanguage(i18n::Language::russian); }
};

struct Shown {
    const char* what;
    std::string actual;
    std::string expected;
};

void expectAll(const std::vector<Shown>& table)
{
    for (const Shown& row : table)
        EXPECT_EQ(row.actual, row.expected) << row.what;
}

RuleResult rule(RuleId id, CheckStatus status, double value = 0, double limit = 0)
{
    RuleResult r;
    r.id = id;
    r.status = status;
    r.value = value;
    r.limit = limit;
    return r;
}

TEST_F(EnglishCore, CoreMessagesAndTables)
{
    // Nothing typed: the first check of the inputs.
    DialogInputs empty;
    CalcRecord record;
    ViewFlags flags;
    bool wantScale = false;
    WarningList invalid;
    ASSERT_FALSE(validateInputs(empty, record, flags, wantScale, invalid));

    // A 30° horizontal angle with no scene to lay out.
    CalcRecord steep = defaultRecord();
    steep.roadWidth = 0;
    steep.dL = 5;
    steep.alpha = 30.0 / degreesPerRadian;
    steep.beta = 0;
    WarningList angle;
    assessRecord(steep, SchemeGeometry{}, false, angle);
    ASSERT_FALSE(angle.entries().empty());

    CheckResult checks;
    checks.rules = {rule(RuleId::minCharPx, CheckStatus::fail, 10, 15), rule(RuleId::minPlatePx, CheckStatus::fail),
                    rule(RuleId::maxBlurPx, CheckStatus::marginal), rule(RuleId::minFrames, CheckStatus::pass)};
    checks.rules[0].worst = CheckPointId::far;
    const CheckRows rows = checkRows(checks);

    FollowingGap gap;
    gap.inFlow[0] = true;

    const std::array<StatsRow, statsRowCount> stats = statsRows(defaultRecord());

    expectAll({
        {"validation", invalid.entries()[0].texts[0], "Please enter all the parameters."},
        {"assessment", angle.entries()[0].texts[0], "Horizontal angle too large (30.0)."},
        {"assessment limit", angle.entries()[0].texts[1], "The largest allowed angle is 25 degrees."},
        {"verdict", checksVerdictText(checks),
         "Installation check: 2 rules of 4 not met (Character height, Plate width); 1 marginal (Motion blur)."},
        {"row label", rows.rows[0].label, "Character height, px"},
        {"row limit", rows.rows[0].limit, "at least 15"},
        {"row status", rows.rows[0].statusText(), "fail (far)"},
        {"point column", rows.points[1].name, "Optimum"},
        {"one frame", framesText(1), "1 frame"},
        {"three frames", framesText(3), "3 frames"},
        {"unreadable", readableText(ReadableStretch{}), "No readable stretch: no such point on the track"},
        {"lane in flow", flowVerdict(gap, CheckPointId::near), "seen in moving traffic"},
        {"lane in queue", queueVerdict(gap, CheckPointId::near), "hidden in a queue"},
        {"pose", parseCorners("1,2;3,4").error,
         "needs four corners \"x,y\" separated by \";\" (top left, top right, bottom right, bottom left), 2 given"},
        {"corner", plateCornerText(PlateCorner::bottomRight), "bottom right"},
        {"stats label", stats[0].label, "Focal length (F)"},
        {"status", shownCheckText(statusText(CheckStatus::marginal)), "marginal"},
        {"lens", formatLens(LensChoice::varifocal(0.0028, 0.012)), "2.8–12 mm"},
        {"plan lens", formatLens(LensChoice{}), "as calculated"},
    });
    // The shown word for the pass's own lens reads back as that lens.
    EXPECT_EQ(parseLens(formatLens(LensChoice{})), LensChoice{});
}

TEST_F(EnglishCore, DataProblemsAndNames)
{
    std::vector<RecognizerProfile> profiles;
    std::vector<data::DataProblem> problems;
    data::readProfiles(R"({"format": "kadrion-profiles", "version": 1, "profiles": [
                             {"id": "x", "rules": {}},
                             {"id": "mine", "name": "Мой", "rules": {"minCharPx": 12}}]})",
                       QStringLiteral("my.json"), profiles, problems);
    ASSERT_EQ(problems.size(), 1u);
    ASSERT_EQ(profiles.size(), 1u);

    const data::CheckData built = data::loadCheckData(QString());
    ASSERT_FALSE(built.profiles.empty());
    ASSERT_FALSE(built.plates.empty());
    const data::VehicleData vehicles = data::loadVehicleData(QString());
    ASSERT_FALSE(vehicles.classes.empty());

    expectAll({
        {"problem", problems[0].text().toStdString(), "File \"my.json\": profile 1: no name (\"name\"); skipped"},
        {"write", data::osErrorReason(ENOSPC).toStdString(), "No space left on the disk"},
        {"profile", data::shownName(built.profiles[0]).toStdString(),
         "Typical: characters from 15 px, angles up to 30°"},
        {"plate", data::shownName(built.plates[0]).toStdString(), "Russian (520 × 112 mm)"},
        {"vehicle", data::shownName(vehicles.classes[0]).toStdString(), "car"},
        // A user's profile without an English name shows its own.
        {"user profile", data::shownName(profiles[0]).toStdString(), "Мой"},
    });
}

}  // namespace
}  // namespace kadrion
