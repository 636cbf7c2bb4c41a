// SPDX-License-Identifier: GPL-3.0-or-later
// What to change: plans the checks say are not read, each with the changes read off the
// calculator for them, and every change typed back (as its text, through the same parsers as the
// window's fields and the command line) must read with the images it promised.
#include "changes.h"

#include "default_inputs.h"
#include "text_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kadrion {
namespace {

RuleLimit lim(double limit)
{
    return RuleLimit{limit, std::nullopt};
}

RecognizerProfile profile(const char* id, std::vector<std::pair<RuleId, RuleLimit>> rules)
{
    RecognizerProfile p;
    p.id = id;
    for (const auto& [rule, limit] : rules)
        EXPECT_TRUE(p.setRule(rule, limit));
    return p;
}

// The shipped profiles' rules, written out rather than read from the data file.
RecognizerProfile basicProfile()
{
    return profile("basic", {{RuleId::minCharPx, lim(15)}, {RuleId::minStrokePx, lim(2)}, {RuleId::maxVerticalDeg, lim(30)},
                             {RuleId::maxHorizontalDeg, lim(30)}, {RuleId::maxBlurPx, lim(2)}, {RuleId::minFrames, lim(3)}});
}
RecognizerProfile strictProfile()
{
    return profile("strict", {{RuleId::minStrokePx, lim(2.7)}, {RuleId::minPlatePx, lim(170)}, {RuleId::maxVerticalDeg, lim(20)},
                              {RuleId::maxHorizontalDeg, lim(20)}, {RuleId::maxBlurPx, lim(2)}, {RuleId::minFrames, lim(5)}});
}

// An IP camera on a 1/3" sensor, everything else as on a first run.
RecalcInput ipPlan(const char* width, const char* height, const char* H, const char* L, const char* V)
{
    RecalcInput in;
    in.inputs = test::defaultInputs();
    in.inputs.cameraTypeIndex = 1;
    in.inputs.cameraWText = width;
    in.inputs.cameraHText = height;
    in.inputs.hStandText = H;
    in.inputs.lText = L;
    in.inputs.vText = V;
    return in;
}

struct Plan {
    const char* name;
    RecalcInput input;
    RecognizerProfile profile;
    const char* shutter = "";       // as typed into the field: empty is automatic
    const char* lens = "";
    std::optional<double> aperture = {};
};

CheckSettings settingsOf(const Plan& p)
{
    CheckSettings s;
    s.profile = p.profile;
    s.plate = PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
    s.shutterS = parseShutter(p.shutter);
    if (const std::optional<LensChoice> lens = parseLens(p.lens))
        s.lens = *lens;
    s.aperture = p.aperture;
    return s;
}

std::ostream& operator<<(std::ostream& os, const Plan& p)
{
    return os << p.name;
}

// The changes of one plan, with what was read off the calculator: the lever, the text typed, the
// images, and the words.
struct Expected {
    Lever lever;
    std::vector<std::string> typed;
    double frames;
    const char* text;
};

struct ChangeCase {
    Plan plan;
    const char* cause;              // the answer's cause before any change
    std::vector<Expected> changes;
};

std::ostream& operator<<(std::ostream& os, const ChangeCase& c)
{
    return os << c.plan.name;
}

class Changes : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(Changes, EachLeverGivesTheNearestValueThatReads)
{
    const ChangeCase& c = GetParam();
    const CheckSettings settings = settingsOf(c.plan);
    const std::optional<CheckAnswer> before = answerFor(c.plan.input, settings);
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->reads);
    EXPECT_STREQ(answerCauseKey(*before), c.cause);

    const std::vector<CheckChange> got = suggestChanges(c.plan.input, settings);
    ASSERT_EQ(got.size(), c.changes.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(got[i].text);
        EXPECT_EQ(got[i].lever, c.changes[i].lever);
        std::vector<std::string> typed;
        for (const ChangeStep& s : got[i].steps)
            typed.push_back(s.typed);
        EXPECT_EQ(typed, c.changes[i].typed);
        EXPECT_EQ(got[i].answer.frames, c.changes[i].frames);
        EXPECT_EQ(got[i].text, c.changes[i].text);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Plans, Changes,
    ::testing::Values(
        // The plan's own exposure smears the plate 4.3 px; the automatic 1/1115 s holds 2 px, and a
        // lower mount slows the plate in the frame enough on its own.
        ChangeCase{Plan{"blurred_by_the_plans_exposure", ipPlan("1920", "1080", "4", "20", "60"), basicProfile(), "1/265"},
                   "maxBlurPx",
                   {{Lever::shutter, {"auto"}, 15, "Выдержка авто (1/1115 с): 14.1–24.1 м, 15 кадров"},
                    {Lever::H, {"1.42"}, 3, "Высота камеры H = 1.42 м: 21.8–23.9 м, 3 кадра"},
                    {Lever::L, {"33.77"}, 3, "Расстояние L = 33.77 м: 38.3–40.3 м, 3 кадра"}}},
        // The 2.7-13.5 mm lens is set at the plan's focal length: the stretch holds 3 images of 5,
        // ended by the horizontal angle. Set shorter inside the same lens, the wider frame holds 5.
        ChangeCase{Plan{"varifocal_set_shorter", ipPlan("3840", "1080", "2", "8", "40"), strictProfile(), "", "2.7-13.5"},
                   "maxHorizontalDeg",
                   {{Lever::focal, {"4.2"}, 5, "Фокусное расстояние: выставить 4.2–13.5 мм (при 4.2 мм: 5.8–8.0 м, 5 кадров)"},
                    {Lever::L, {"9.31"}, 5, "Расстояние L = 9.31 м: 6.6–8.7 м, 5 кадров"}}},
        // At f/8 diffraction blurs every place; no pair reads, but the usual aperture at a lower
        // mount a little farther does.
        ChangeCase{Plan{"stopped_down_too_far", ipPlan("2560", "720", "8", "20", "90"), strictProfile(), "", "5-50", 8.0},
                   "depthOfField",
                   {{Lever::combination, {"1.6", "2.7", "22.1"}, 5,
                     "Диафрагма 1.6, высота камеры H = 2.7 м и расстояние L = 22.1 м: 15.8–20.8 м, 5 кадров"}}},
        // 200 km/h past a 480-row camera: one image where five are needed; nothing one or two
        // changes can do.
        ChangeCase{Plan{"another_camera", ipPlan("1280", "480", "2", "15", "200"), strictProfile()},
                   "minPlatePx",
                   {{Lever::camera, {}, 1,
                     "Ни одно изменение одного или двух параметров не даёт чтения: для этого места нужна другая камера."}}}));

// Typed back: each change's steps made through the fields' own parsers read, with the images the
// change promised.
TEST(ChangesTypedBack, EverySuggestionReadsWithItsImages)
{
    const std::vector<Plan> plans{
        {"blurred", ipPlan("1920", "1080", "4", "20", "60"), basicProfile(), "1/265"},
        {"long_lens_needed", ipPlan("1280", "1440", "8", "25", "90"), strictProfile(), "", "12"},
        {"steep", ipPlan("2560", "1440", "8", "15", "120"), strictProfile(), "1/265"},
        {"varifocal", ipPlan("2560", "1080", "8", "30", "90"), strictProfile(), "", "8-32"},
        {"fast_and_far", ipPlan("1280", "720", "2", "8", "150"), basicProfile(), "", "2.7-13.5"},
        {"stopped_down", ipPlan("2560", "720", "8", "20", "90"), strictProfile(), "", "5-50", 8.0},
    };
    for (const Plan& p : plans) {
        SCOPED_TRACE(p.name);
        const CheckSettings settings = settingsOf(p);
        const std::vector<CheckChange> changes = suggestChanges(p.input, settings);
        ASSERT_FALSE(changes.empty());
        for (const CheckChange& c : changes) {
            SCOPED_TRACE(c.text);
            if (c.lever == Lever::camera)
                continue;
            RecalcInput input = p.input;
            CheckSettings changed = settings;
            for (const ChangeStep& s : c.steps)
                ASSERT_TRUE(applyChangeStep(s, input, changed));
            const std::optional<CheckAnswer> a = answerFor(input, changed);
            ASSERT_TRUE(a);
            EXPECT_TRUE(a->reads);
            EXPECT_EQ(a->frames, c.answer.frames);
            // A range offered for the focal length reads at both its ends.
            for (const std::optional<double>& end : {c.from, c.to}) {
                if (!end)
                    continue;
                CheckSettings atEnd = changed;
                atEnd.lens = *parseLens(formatTrimmed(*end * 1000, 1));
                const std::optional<CheckAnswer> e = answerFor(input, atEnd);
                ASSERT_TRUE(e);
                EXPECT_TRUE(e->reads) << formatTrimmed(*end * 1000, 1) << " mm";
            }
        }
    }
}

// A camera whose shortest shutter is 1/1000 s cannot reach the 1/1115 s that keeps the blur within
// the limit over the whole zone: its automatic shutter is 1/1000, which smears the near end and
// shortens the stretch to 13 images, still enough; no change asks for a shorter one.
TEST(ChangesTypedBack, TheShutterNeverGoesBelowTheCamerasShortest)
{
    Plan p{"blurred", ipPlan("1920", "1080", "4", "20", "60"), basicProfile(), "1/265"};
    CheckSettings s = settingsOf(p);
    s.shortestShutterS = 1e-3;
    const std::vector<CheckChange> changes = suggestChanges(p.input, s);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0].text, "Выдержка авто (1/1000 с): 15.0–24.1 м, 13 кадров");
    for (const CheckChange& c : changes) {
        SCOPED_TRACE(c.text);
        for (const ChangeStep& step : c.steps)
            if (step.lever == Lever::shutter)
                EXPECT_GE(step.value, 1e-3);
    }
}

TEST(ChangesTypedBack, AReadingPlanOrAFailedPassHasNothingToChange)
{
    const CheckSettings basic = settingsOf(Plan{"", {}, basicProfile()});
    EXPECT_TRUE(suggestChanges(ipPlan("1920", "1080", "4", "20", "60"), basic).empty());
    EXPECT_TRUE(suggestChanges(ipPlan("1920", "1080", "x", "20", "60"), basic).empty());
}

TEST(ChangesTypedBack, AStepIsMadeAsItsFieldTakesIt)
{
    struct Row {
        ChangeStep step;
        bool ok;
    };
    const std::vector<Row> rows{
        {{Lever::shutter, 0, "auto"}, true},  {{Lever::shutter, 0, "1/1000"}, true}, {{Lever::shutter, 0, "fast"}, false},
        {{Lever::focal, 0, "12.5"}, true},    {{Lever::focal, 0, "2.8-12"}, false},  {{Lever::aperture, 0, "0"}, false},
        {{Lever::aperture, 0, "2.8"}, true},  {{Lever::focus, 0, ""}, true},         {{Lever::focus, 0, "-3"}, false},
        {{Lever::H, 0, "4.15"}, true},        {{Lever::pair, 0, "1"}, false},        {{Lever::camera, 0, ""}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(leverKey(r.step.lever)) + " " + r.step.typed);
        RecalcInput input;
        CheckSettings s;
        s.shutterS = 0.01;
        s.planShutter = true;
        s.focusM = 9.0;
        EXPECT_EQ(applyChangeStep(r.step, input, s), r.ok);
    }
    RecalcInput input;
    CheckSettings s;
    s.shutterS = 0.01;
    ASSERT_TRUE(applyChangeStep({Lever::shutter, 0, "auto"}, input, s));
    EXPECT_FALSE(s.shutterS);
    ASSERT_TRUE(applyChangeStep({Lever::focal, 0, "12.5"}, input, s));
    EXPECT_EQ(s.lens, LensChoice::fixed(0.0125));
    ASSERT_TRUE(applyChangeStep({Lever::L, 0, "22.1"}, input, s));
    EXPECT_EQ(input.inputs.lText, "22.1");
}

}  // namespace
}  // namespace kadrion
