// SPDX-License-Identifier: GPL-3.0-or-later
// The three diagrams in English: a few exact texts of each at the first run, and in the crowded
// cases every text whole inside its view and apart from the others, as the Russian texts are
// (English words are longer or shorter than the Russian ones they replace).
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <vector>

#include "canvas.h"
#include "compute.h"
#include "language.h"
#include "pass_hand_over.h"
#include "recalc.h"
#include "validation.h"
#include "view_front.h"
#include "view_stats.h"
#include "view_test_support.h"
#include "view_top.h"

namespace kadrion {
namespace {

// The window's sizes of the camera image, the table and the scheme at the first run.
constexpr QSize cameraSize{324, 234};
constexpr QSize tableSize{351, 257};
constexpr QSize schemeSize{621, 368};

class EnglishDiagrams : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(i18n::setLanguage(i18n::Language::english), QString()); }
    void TearDown() override { i18n::setLanguage(i18n::Language::russian); }

    // One pass over the first run's inputs as changed by `change`, handed to the three views.
    void pass(const std::function<void(DialogInputs&)>& change, QSize scheme = schemeSize)
    {
        RecalcInput input;
        input.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
        if (change)
            change(input.inputs);
        input.scheme.width = scheme.width();
        input.scheme.height = scheme.height();
        input.scheme.cameraLeftFromCar = input.inputs.cameraLeftCheck;
        const RecalcResult result = recalculate(input);
        ASSERT_TRUE(result.ok);
        const DialogInputs& in = input.inputs;
        showPassResult({top, front, stats}, result,
                       SchemeDisplay{in.showCarCheck != 0, in.showPathCheck != 0, in.showInfoCheck != 0,
                                     in.cameraLeftCheck});
        schemeDrawn = scheme;
    }

    // The texts a view draws at its size, with their cells.
    static std::vector<TextBox> boxes(CViewBase& view, QSize size)
    {
        std::vector<TextBox> out;
        QImage image(size, QImage::Format_RGB32);
        QPainter painter(&image);
        Canvas canvas(painter);
        canvas.setTextBoxLog(&out);
        view.drawPicture(canvas, size.width(), size.height());
        return out;
    }

    static std::vector<QString> texts(const std::vector<TextBox>& drawn)
    {
        std::vector<QString> out;
        for (const TextBox& b : drawn)
            out.push_back(b.text);
        return out;
    }

    CViewTop top;
    CViewFront front;
    CViewStats stats;
    QSize schemeDrawn = schemeSize;
};

bool has(const std::vector<QString>& texts, const QString& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(EnglishDiagrams, FirstRunTextsAreEnglishWithTheirUnits)
{
    pass({});
    const std::vector<QString> camera = texts(boxes(front, cameraSize));
    for (const char* text : {"PLATE", "Recognition zone", "Dmax = 2.97 m", "Dopt = 2.48 m", "Dmin = 1.78 m",
                             "(134 px) 5.7", "(161 px) 4.8", "4.60 m", "1.70 m"})
        EXPECT_TRUE(has(camera, QString::fromUtf8(text))) << text;
    const std::vector<QString> scheme = texts(boxes(top, schemeSize));
    for (const char* text : {"h = 2.0 m", "L = 15.0 m", "dL = 7.4 m", "H = 2.0 m", "F = 29.3 mm"})
        EXPECT_TRUE(has(scheme, QString::fromUtf8(text))) << text;
    const std::vector<QString> table = texts(boxes(stats, tableSize));
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front(), QStringLiteral("Calculated values:"));
    // No Cyrillic letter is left in any of the three pictures.
    for (const std::vector<QString>* view : {&camera, &scheme, &table})
        for (const QString& text : *view)
            EXPECT_FALSE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.script() == QChar::Script_Cyrillic; }))
                << text.toStdString();
}

TEST_F(EnglishDiagrams, TheCameraImagesNoticeIsEnglish)
{
    pass({});
    front.setInvalidParams(true);
    EXPECT_TRUE(has(texts(boxes(front, cameraSize)), QStringLiteral("Invalid parameters")));
}

TEST_F(EnglishDiagrams, TheWarningsPanelHasAnEnglishHeading)
{
    // A camera 8 m off the plate's path gives warnings.
    pass([](DialogInputs& in) { in.hText = "8"; in.lText = "10"; in.hStandText = "9"; });
    const std::vector<QString> scheme = texts(boxes(top, schemeSize));
    EXPECT_TRUE(has(scheme, QStringLiteral("Warnings and advice:")));
    EXPECT_FALSE(has(scheme, QStringLiteral("Предупреждения и рекомендации:")));
}

// The crowded cases of the Russian text boxes, in English.
struct CrowdCase {
    const char* name;
    std::function<void(DialogInputs&)> change;
    QSize scheme = schemeSize;
};

void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }

class EnglishCrowdedTexts : public EnglishDiagrams, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(EnglishCrowdedTexts, EveryTextLiesWholeInsideItsViewAndApartFromTheOthers)
{
    pass(GetParam().change, GetParam().scheme);
    struct View {
        const char* name;
        CViewBase& view;
        QSize size;
    };
    for (const View& v : {View{"camera", front, cameraSize}, View{"table", stats, tableSize},
                          View{"scheme", top, schemeDrawn}}) {
        SCOPED_TRACE(v.name);
        const std::vector<TextBox> drawn = boxes(v.view, v.size);
        ASSERT_FALSE(drawn.empty());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            const TextBox& a = drawn[i];
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= v.size.width() && a.bottom <= v.size.height())
                << a.text.toStdString() << " (" << a.left << ", " << a.top << ", " << a.right << ", " << a.bottom << ")";
            for (std::size_t j = i + 1; j < drawn.size(); ++j) {
                const TextBox& b = drawn[j];
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << a.text.toStdString() << " and " << b.text.toStdString();
            }
        }
    }
}

const CrowdCase crowdCases[] = {
    {"first_run", {}},
    {"camera_1920x1080",
     [](DialogInputs& in) { in.cameraTypeIndex = 1; in.cameraWText = "1920"; in.cameraHText = "1080"; }},
    {"camera_wide_plate", [](DialogInputs& in) { in.hStandText = "12"; in.lText = "14"; }},
    {"scheme_large_offset", [](DialogInputs& in) { in.hText = "8"; in.lText = "15"; }},
    {"scheme_large_offset_left", [](DialogInputs& in) { in.hText = "8"; in.lText = "15"; in.cameraLeftCheck = 1; }},
    {"scheme_maximised", {}, QSize(1500, 800)},
    {"scheme_long_60", [](DialogInputs& in) { in.lText = "60"; }},
    {"scheme_long_100", [](DialogInputs& in) { in.lText = "100"; }},
    {"scheme_long_no_offset", [](DialogInputs& in) { in.lText = "60"; in.hText = "0"; }},
    {"scheme_no_offset", [](DialogInputs& in) { in.hText = "0"; }},
    {"table_wide_angles",
     [](DialogInputs& in) { in.cameraWText = "8000"; in.cameraHText = "6000"; in.matrixIndex = 5; in.lText = "10"; }},
};

INSTANTIATE_TEST_SUITE_P(Views, EnglishCrowdedTexts, ::testing::ValuesIn(crowdCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadrion
