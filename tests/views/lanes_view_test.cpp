// SPDX-License-Identifier: GPL-3.0-or-later
// The lanes picture: pixels where the geometry puts the road, the bands, the shadow and the
// frame's footprint; every label whole inside the picture and apart from the others.
#include <QImage>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "language.h"
#include "lanes_view.h"

namespace kadrion {
namespace {

const VehicleClass truck{"truck", "грузовик/автобус", 3.5, 2.5, 12};
const VehicleClass car{"car", "легковой", 1.5, 1.8, 4.5};

// H 6 m, L 20 m, 60 km/h, IP 1920 x 1080 on 1/2.7" with a 16 mm lens, lanes of 3.5 m; the plate
// in lane `plateLane` of `count` with the road's edge 0.5 m from the pole.
LanesPicture picture(int count, int plateLane, bool withShadow)
{
    CalcRecord r = defaultRecord();
    r.HStand = 6;
    r.h = 0.5 + (plateLane - 0.5) * 3.5;
    r.L = std::hypot(20.0, r.h);
    r.V = 60;
    r.roadWidth = 3.5;
    r.F = 0.016;
    r.exposure = 0.001;
    r.zoneNear = r.L - 5;
    r.zoneFar = r.L + 5;
    r.frameNear = r.L - 6;
    r.frameFar = r.L + 12;
    CalcRecord typed = defaultRecord();
    typed.cameraW = r.cameraW = 1920;
    typed.cameraH = r.cameraH = 1080;
    typed.matrixType = 3;
    CheckSettings s;
    s.profile.setRule(RuleId::minCharPx, RuleLimit{10, {}});
    s.plate = PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
    s.shutterS = 0.001;
    const CheckResult checks = runInstallerChecks(r, typed, s);
    const std::vector<VehicleClass> classes{car, truck};
    LanesPicture p;
    p.lanes = analyseLanes(r, typed, s, checks, LaneSettings{count, 0.5, {}}, classes);
    p.plateY = r.h;
    if (withShadow) {
        for (std::size_t i = 0; i < p.lanes.blocking.size(); ++i)
            if (p.lanes.blocking[i].classId == "truck" && p.lanes.blocking[i].from)
                p.shadow = i;
        p.shadowName = QStringLiteral("грузовик/автобус");
    }
    return p;
}

TEST(LanesView, PixelsWhereTheGeometrySaysThem)
{
    const LanesPicture p = picture(2, 2, true);
    ASSERT_TRUE(p.shadow);
    const QSize size(640, 220);
    const QImage image = renderLanes(p, size);
    const LanesLayout L = lanesLayout(p, size);
    const QColor road(225, 225, 225), band(160, 215, 160), bandHatch(30, 100, 30), shadow(235, 150, 140),
        shadowHatch(120, 20, 20), frame(220, 90, 25);
    const auto count = [&](const QColor& c, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += image.pixelColor(x, y) == c ? 1 : 0;
        return n;
    };
    // Behind the pole, lane 2's middle is bare road.
    EXPECT_EQ(image.pixelColor(L.px(-2), L.py(p.lanes.lanes[1].offset)), road);
    // Lane 2's band: fill and hatch lines, no road showing.
    const LaneReading& lane2 = p.lanes.lanes[1];
    ASSERT_TRUE(lane2.readable.fromAlong);
    const int bx0 = L.px(*lane2.readable.fromAlong) + 2, bx1 = L.px(*lane2.readable.toAlong) - 2;
    const int by0 = L.py(lane2.offset - 0.8), by1 = L.py(lane2.offset + 0.8);
    EXPECT_GT(count(band, bx0, by0, bx1, by1), 0);
    EXPECT_GT(count(bandHatch, bx0, by0, bx1, by1), 0);
    EXPECT_EQ(count(road, bx0, by0, bx1, by1), 0);
    // The truck's shadow in lane 1 (-2.1 to 12.8 m): crossed hatching; none of it in lane 2.
    const Blocking& b = p.lanes.blocking[*p.shadow];
    EXPECT_EQ(b.lane, 1);
    const int sx0 = L.px(*b.from) + 2, sx1 = L.px(*b.to) - 2;
    const int sy = L.py(p.lanes.lanes[0].offset);
    EXPECT_GT(count(shadow, sx0, sy - 3, sx1, sy + 3), 0);
    EXPECT_GT(count(shadowHatch, sx0, sy - 3, sx1, sy + 3), 0);
    EXPECT_EQ(count(shadowHatch, sx0, by0, sx1, by1), 0);
    // The footprint's dashed edge shows.
    EXPECT_GT(count(frame, L.plot.left(), L.plot.top(), L.plot.right(), L.plot.bottom()), 20);
}

TEST(LanesView, NoShadowChosenNoneDrawn)
{
    const QImage image = renderLanes(picture(2, 2, false), QSize(640, 220));
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == QColor(120, 20, 20) ? 1 : 0;
    EXPECT_EQ(n, 0);
}

struct SizeCase {
    const char* name;
    int count, plateLane;
    QSize size;
};
void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class LanesViewTexts : public testing::TestWithParam<SizeCase> {};

TEST_P(LanesViewTexts, EveryLabelWholeAndApart)
{
    const SizeCase& c = GetParam();
    const LanesPicture p = picture(c.count, c.plateLane, true);
    std::vector<TextBox> texts;
    renderLanes(p, c.size, &texts);
    // The lane names are never left out.
    for (int i = 1; i <= c.count; ++i) {
        bool found = false;
        for (const TextBox& t : texts)
            found = found || t.text == QStringLiteral("полоса %1").arg(i);
        EXPECT_TRUE(found) << i;
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TextBox& a = texts[i];
        EXPECT_GE(a.left, 0) << a.text.toStdString();
        EXPECT_GE(a.top, 0) << a.text.toStdString();
        EXPECT_LE(a.right, c.size.width()) << a.text.toStdString();
        EXPECT_LE(a.bottom, c.size.height()) << a.text.toStdString();
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const TextBox& b = texts[j];
            const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << a.text.toStdString() << " / " << b.text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, LanesViewTexts,
    testing::Values(SizeCase{"two_lanes_window", 2, 2, QSize(560, 200)},
                    SizeCase{"three_lanes_small", 3, 1, QSize(360, 160)},
                    SizeCase{"six_lanes_wide", 6, 3, QSize(900, 300)},
                    SizeCase{"six_lanes_cramped", 6, 2, QSize(320, 150)}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// Every text inside the picture and none over another.
void expectWholeAndApart(const std::vector<TextBox>& texts, QSize size)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const TextBox& a = texts[i];
        EXPECT_GE(a.left, 0) << a.text.toStdString();
        EXPECT_GE(a.top, 0) << a.text.toStdString();
        EXPECT_LE(a.right, size.width()) << a.text.toStdString();
        EXPECT_LE(a.bottom, size.height()) << a.text.toStdString();
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const TextBox& b = texts[j];
            const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << a.text.toStdString() << " / " << b.text.toStdString();
        }
    }
}

// The picture in English: the class's English name comes from the panel, the rest is drawn so.
class LanesViewEnglish : public testing::TestWithParam<SizeCase> {
protected:
    void SetUp() override { ASSERT_EQ(i18n::setLanguage(i18n::Language::english), QString()); }
    void TearDown() override { i18n::setLanguage(i18n::Language::russian); }
    static LanesPicture englishPicture(int count, int plateLane)
    {
        LanesPicture p = picture(count, plateLane, true);
        p.shadowName = QStringLiteral("truck/bus");
        return p;
    }
};

TEST_P(LanesViewEnglish, EveryLabelWholeAndApart)
{
    const SizeCase& c = GetParam();
    std::vector<TextBox> texts;
    renderLanes(englishPicture(c.count, c.plateLane), c.size, &texts);
    for (int i = 1; i <= c.count; ++i) {
        bool found = false;
        for (const TextBox& t : texts)
            found = found || t.text == QStringLiteral("lane %1").arg(i);
        EXPECT_TRUE(found) << i;
    }
    expectWholeAndApart(texts, c.size);
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, LanesViewEnglish,
    testing::Values(SizeCase{"two_lanes_window", 2, 2, QSize(560, 200)},
                    SizeCase{"three_lanes_small", 3, 1, QSize(360, 160)},
                    SizeCase{"six_lanes_wide", 6, 3, QSize(900, 300)},
                    SizeCase{"six_lanes_cramped", 6, 2, QSize(320, 150)}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST_F(LanesViewEnglish, TheLabelsReadInEnglish)
{
    std::vector<TextBox> texts;
    renderLanes(englishPicture(2, 2), QSize(640, 220), &texts);
    QStringList shown;
    for (const TextBox& t : texts)
        shown << t.text;
    // The truck in lane 1 hides the plate from -2.1 to 12.8 m (as the Russian picture says).
    for (const char* text : {"lane 1", "lane 2", "camera", "frame", "hidden by: truck/bus in lane 1, -2.1–12.8 m"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.join(" | ").toStdString();
    // Lane 2's readable stretch ends in metres, not in "м".
    bool stretch = false;
    for (const QString& t : shown)
        stretch = stretch || (t.contains(QChar(0x2013)) && t.endsWith(QStringLiteral(" m")) && !t.startsWith("hidden"));
    EXPECT_TRUE(stretch) << shown.join(" | ").toStdString();
    for (const QString& t : shown)
        EXPECT_FALSE(t.contains(QStringLiteral("полос")) || t.contains(QStringLiteral(" м"))) << t.toStdString();
}

}  // namespace
}  // namespace kadrion
