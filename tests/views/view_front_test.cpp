// SPDX-License-Identifier: GPL-3.0-or-later
// The camera image: zone band, plate, labels, height scale, frame bars and the failure notice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene_layout.h"
#include "view_front.h"
#include "view_test_support.h"

namespace kadrion {
namespace {

using test::Drawn;
using test::drawView;

using namespace test::colours;
constexpr QColor zoneFill{230, 250, 220};
constexpr QColor plateEdge{40, 40, 40};
constexpr QColor plateFill{245, 245, 245};
constexpr QColor frameBar = frameEdge;
constexpr QColor errorRed{255, 60, 60};

constexpr int W = 324;
constexpr int H = 234;

// A zone wholly inside the frame: frame 5..30 m, zone 7..20 m, camera 2 m up.
CalcRecord zoneInsideFrame()
{
    CalcRecord r{};
    r.L = 15;
    r.HStand = 2;
    r.frameNear = 5;
    r.frameFar = 30;
    r.zoneNear = 7;
    r.zoneFar = 20;
    r.viewAngleV = std::atan(30.0 / 2) - std::atan(5.0 / 2);
    r.frameNearWidth = 1.0;
    r.frameFarWidth = 6.0;
    r.fieldMin = 1.8;
    r.fieldMax = 3.0;
    r.fieldOpt = 2.5;
    r.plateOptPx = 159.5;
    r.platePxMin = 133;
    r.platePxMax = 220;
    return r;
}

// Ground distance whose row is y.
double distanceAtRow(const CalcRecord& r, double y, int h)
{
    const double kV = h / r.viewAngleV;
    return r.HStand * std::tan(std::atan(r.frameNear / r.HStand) + (h - y) / kV);
}

class CameraView : public ::testing::Test {
protected:
    Drawn draw(const CalcRecord& r, int w = W, int h = H)
    {
        view.setRecord(r);
        return drawView(view, w, h);
    }
    CViewFront view;
};

TEST_F(CameraView, ZoneBandSpansTheRowsOfItsDistances)
{
    const CalcRecord r = zoneInsideFrame();
    const Drawn d = draw(r);
    // The zone's far end (20 m) at row 24.67, its near end (7 m) at row 157.82.
    const int top = 24;
    const int bottom = 157;
    // Column 2 lies left of every label.
    EXPECT_EQ(d.at(2, top - 1), background);
    EXPECT_EQ(d.at(2, top), zoneEdge);
    for (int y = top + 1; y < bottom - 1; ++y) {
        if (y != H / 2) {   // the dashed middle line
            EXPECT_EQ(d.at(2, y), zoneFill) << y;
        }
    }
    EXPECT_EQ(d.at(2, bottom - 1), zoneEdge);
    EXPECT_EQ(d.at(2, bottom), background);
    // The band runs across the whole width.
    EXPECT_EQ(d.at(W - 2, top), zoneEdge);
}

TEST_F(CameraView, PlateHasItsTrueWidthInTheCentre)
{
    const CalcRecord r = zoneInsideFrame();
    const Drawn d = draw(r);
    const double pw = W / r.fieldOpt * 0.52;
    const double ph = pw / 5.0;
    const int left = truncToInt(W / 2 - pw * 0.5);
    const int right = truncToInt(W / 2 + pw * 0.5);
    const int top = truncToInt(H / 2 - ph * 0.5);
    EXPECT_EQ(d.at(left, H / 2), plateEdge);
    EXPECT_EQ(d.at(right - 1, H / 2), plateEdge);
    EXPECT_EQ(d.at(left + 3, top), plateEdge);
    EXPECT_EQ(d.at(left + 2, top + 2), plateFill);
    EXPECT_NE(d.at(right, H / 2), plateEdge);
    const auto plate = d.find(QStringLiteral("HOMEP"));
    ASSERT_TRUE(plate);
    EXPECT_EQ(plate->hAlign, TextHAlign::Center);
    EXPECT_EQ(plate->x, W / 2);
    EXPECT_EQ(plate->y, H / 2 - 14 / 2 - 1);   // label font: cell height 14
}

TEST_F(CameraView, MiddleAndCaptionTextsStandAtTheirAnchors)
{
    const Drawn d = draw(zoneInsideFrame());
    struct Expect {
        QString text;
        int x, y;
        TextHAlign h;
        TextVAlign v;
    };
    for (const Expect& e : {
             Expect{QStringLiteral("(160 пикс) 4.8"), W - 30, H / 2, TextHAlign::Right, TextVAlign::Top},
             Expect{QStringLiteral("Dopt = 2.50 м"), 5, H / 2, TextHAlign::Left, TextVAlign::Top},
             Expect{QStringLiteral("Зона распознавания"), W / 2, (3 * H) / 4, TextHAlign::Center, TextVAlign::Bottom},
             Expect{QStringLiteral("6.00 м"), W / 2, 1, TextHAlign::Center, TextVAlign::Top},
             Expect{QStringLiteral("1.00 м"), W / 2, H - 1, TextHAlign::Center, TextVAlign::Bottom},
         }) {
        const auto t = d.find(e.text);
        ASSERT_TRUE(t) << e.text.toStdString();
        EXPECT_EQ(t->x, e.x) << e.text.toStdString();
        EXPECT_EQ(t->y, e.y) << e.text.toStdString();
        EXPECT_EQ(t->hAlign, e.h) << e.text.toStdString();
        EXPECT_EQ(t->vAlign, e.v) << e.text.toStdString();
        EXPECT_EQ(t->colour, textBlue);
    }
}

// Where the zone meets the frame's edges, the labels show the frame's widths instead.
struct ZoneCase {
    std::string name;
    double zoneNear, zoneFar;
    QString upperPx, upperWidth, lowerPx, lowerWidth;
};

void PrintTo(const ZoneCase& c, std::ostream* os)
{
    *os << c.name;
}

class CameraZoneLabels : public CameraView, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(CameraZoneLabels, EdgeLabelsFollowWhereTheZoneEnds)
{
    const ZoneCase& c = GetParam();
    CalcRecord r = zoneInsideFrame();
    r.zoneNear = c.zoneNear;
    r.zoneFar = c.zoneFar;
    const Drawn d = draw(r);
    const auto upperPx = d.find(c.upperPx);
    const auto upperWidth = d.find(c.upperWidth);
    const auto lowerPx = d.find(c.lowerPx);
    const auto lowerWidth = d.find(c.lowerWidth);
    ASSERT_TRUE(upperPx && upperWidth && lowerPx && lowerWidth);
    EXPECT_EQ(upperPx->y, upperWidth->y);
    EXPECT_EQ(lowerPx->y, lowerWidth->y);
    EXPECT_EQ(lowerPx->vAlign, TextVAlign::Bottom);
    EXPECT_EQ(upperPx->vAlign, TextVAlign::Top);
}

INSTANTIATE_TEST_SUITE_P(
    CameraView, CameraZoneLabels,
    ::testing::Values(
        ZoneCase{"inside", 7, 20, QStringLiteral("(133 пикс) 5.8"), QStringLiteral("Dmax = 3.00 м"),
                 QStringLiteral("(220 пикс) 3.5"), QStringLiteral("Dmin = 1.80 м")},
        // Beyond the upper edge: frameFarWidth 6 m, plate 159.5 * 2.5 / 6 = 66.46 -> 66 px.
        ZoneCase{"beyond the top", 7, 40, QStringLiteral("(66 пикс) 11.5"), QStringLiteral("Dmax = 6.00 м"),
                 QStringLiteral("(220 пикс) 3.5"), QStringLiteral("Dmin = 1.80 м")},
        // Before the lower edge: frameNearWidth 1 m, plate 159.5 * 2.5 = 398.75 -> 399 px.
        ZoneCase{"below the bottom", 3, 20, QStringLiteral("(133 пикс) 5.8"), QStringLiteral("Dmax = 3.00 м"),
                 QStringLiteral("(399 пикс) 1.9"), QStringLiteral("Dmin = 1.00 м")}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// The band's edges: the zone's rows, or the frame's outer rows where the zone runs past them.
TEST(CameraImageLayout, BandEdgesStopAtTheFrame)
{
    CalcRecord r = zoneInsideFrame();
    CameraImageLayout inside = layoutCameraImage(r, H, 14);
    EXPECT_NEAR(inside.top, 24.6721, 1e-4);
    EXPECT_NEAR(inside.bottom, 157.8182, 1e-4);
    EXPECT_EQ(inside.upperWidth, r.fieldMax);
    EXPECT_EQ(inside.lowerPlatePx, r.platePxMax);

    r.zoneFar = 40;
    r.zoneNear = 3;
    const CameraImageLayout past = layoutCameraImage(r, H, 14);
    EXPECT_EQ(past.top, 1);
    EXPECT_EQ(past.bottom, H - 1);
    EXPECT_EQ(past.upperWidth, r.frameFarWidth);
    EXPECT_EQ(past.lowerWidth, r.frameNearWidth);
    EXPECT_DOUBLE_EQ(past.upperPlatePx, r.plateOptPx * r.fieldOpt / r.frameFarWidth);
    EXPECT_DOUBLE_EQ(past.lowerPlatePx, r.plateOptPx * r.fieldOpt / r.frameNearWidth);
    // A zoneFar of 0 puts the upper edge below the view: drawn as computed, clipped.
    r.zoneFar = 0;
    EXPECT_GT(layoutCameraImage(r, H, 14).top, H);
}

// The clash of an edge label with the middle row is judged on the edge's distance from the middle
// truncated to whole pixels, and the moved label stands at the integer half of the height minus
// 1.2 text heights.
struct ClashCase {
    std::string name;
    int h;
    int t;               // label text height
    double farFromMid;   // upper band edge minus 0.5 * h, px
    int upperLabelY;
};

void PrintTo(const ClashCase& c, std::ostream* os)
{
    *os << c.name;
}

class CameraClash : public ::testing::TestWithParam<ClashCase> {};

TEST_P(CameraClash, UpperLabelRow)
{
    const ClashCase& c = GetParam();
    CalcRecord r = zoneInsideFrame();
    r.zoneFar = distanceAtRow(r, 0.5 * c.h + c.farFromMid, c.h);
    const CameraImageLayout layout = layoutCameraImage(r, c.h, c.t);
    ASSERT_NEAR(layout.top, 0.5 * c.h + c.farFromMid, 1e-6);
    EXPECT_EQ(layout.upperLabelY, c.upperLabelY);
}

INSTANTIATE_TEST_SUITE_P(
    CameraView, CameraClash,
    ::testing::Values(
        // 16.9 px below the middle truncates to 16 < 1.2 * 14: moved to truncToInt(117 - 16.8).
        ClashCase{"truncated_distance_clashes", 234, 14, 16.9, 100},
        // 17.2 px truncates to 17: stays 2 px inside the band.
        ClashCase{"seventeen_px_apart_stays", 234, 14, 17.2, 136},
        // An odd height halves to 100, not 100.5: truncToInt(100 - 19.2).
        ClashCase{"odd_height_integer_half", 201, 16, -3.4, 80}),
    [](const auto& info) { return info.param.name; });

TEST_F(CameraView, EdgeLabelsCloseToTheMiddleRowMoveAwayFromIt)
{
    const int t = 14;   // label font cell height
    CalcRecord r = zoneInsideFrame();
    // Far edge 5 px above the middle row, near edge 20 px below it: both within the clash bands.
    r.zoneFar = distanceAtRow(r, H / 2 - 5 + 0.3, H);
    r.zoneNear = distanceAtRow(r, H / 2 + 20 + 0.3, H);
    const Drawn d = draw(r);
    const auto upper = d.find(QStringLiteral("Dmax = 3.00 м"));
    const auto lower = d.find(QStringLiteral("Dmin = 1.80 м"));
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->y, truncToInt(H / 2 - 1.2 * t));
    EXPECT_EQ(lower->y, H / 2 + 2 * t);

    // Far from the middle they stand 2 px inside the band.
    const CalcRecord apart = zoneInsideFrame();
    const Drawn e = draw(apart);
    EXPECT_EQ(e.find(QStringLiteral("Dmax = 3.00 м"))->y, 26);    // row 24.67 + 2
    EXPECT_EQ(e.find(QStringLiteral("Dmin = 1.80 м"))->y, 155);   // row 157.82 - 2
}

TEST_F(CameraView, HeightScaleOfA200PxViewHasElevenTicks)
{
    const int h = 200;
    const Drawn d = draw(zoneInsideFrame(), W, h);
    std::vector<int> tickRows;
    for (const test::LineDraw& l : d.lines)
        if (l.pen.width == 2 && l.pen.colour == plateEdge && l.from.x() == W && l.to.x() == W - 5)
            tickRows.push_back(l.from.y());
    EXPECT_EQ(tickRows, (std::vector<int>{199, 179, 159, 139, 119, 99, 79, 59, 39, 19, 1}));
    // The ticks between the frame bars show: two rows, the tick's and the one above.
    for (int y = 179; y >= 19; y -= 20) {
        EXPECT_EQ(d.at(W - 3, y), plateEdge) << y;
        EXPECT_EQ(d.at(W - 3, y - 1), plateEdge) << y;
    }
    const int s = 12;   // small font cell height
    auto label = [&](const char* text) { return d.find(QString::fromLatin1(text)); };
    ASSERT_TRUE(label("0.0") && label("0.1") && label("0.9") && label("1.0"));
    EXPECT_EQ(label("0.0")->y, h - s);
    EXPECT_EQ(label("0.1")->y, 179 - s / 2);
    EXPECT_EQ(label("0.9")->y, 19 - s / 2);
    EXPECT_EQ(label("1.0")->y, 0);
    EXPECT_EQ(label("0.5")->x, W - 7);
    EXPECT_EQ(label("0.5")->hAlign, TextHAlign::Right);
}

TEST_F(CameraView, FrameEdgeBarsCoverTheTwoOuterRows)
{
    const Drawn d = draw(zoneInsideFrame());
    for (int y : {0, 1, H - 2, H - 1})
        EXPECT_EQ(d.at(10, y), frameBar) << y;
    EXPECT_NE(d.at(10, 2), frameBar);
    EXPECT_NE(d.at(10, H - 3), frameBar);
}

TEST_F(CameraView, FailedPassWritesTheRedNoticeOverTheLastPicture)
{
    const QString notice = QStringLiteral("Неверно заданы параметры");
    const Drawn good = draw(zoneInsideFrame());
    EXPECT_FALSE(good.find(notice));
    EXPECT_EQ(good.count(errorRed, 0, 16, W, 36), 0);

    view.setInvalidParams(true);
    const Drawn bad = drawView(view, W, H);
    const auto t = bad.find(notice);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->x, W / 2);
    EXPECT_EQ(t->y, 16);
    EXPECT_EQ(t->hAlign, TextHAlign::Center);
    EXPECT_EQ(t->colour, errorRed);
    EXPECT_EQ(QFontMetrics(t->font).height(), 20);
    EXPECT_GT(bad.count(errorRed, 0, 16, W, 36), 50);
    // The picture under it is the same record's.
    EXPECT_TRUE(bad.find(QStringLiteral("Dopt = 2.50 м")));
}

struct EmptyCase {
    std::string name;
    bool hasRecord;
    double L, HStand, viewAngleV;
};

void PrintTo(const EmptyCase& c, std::ostream* os)
{
    *os << c.name;
}

class CameraEmptyPicture : public ::testing::TestWithParam<EmptyCase> {};

// Nothing to scale by: background and view frame only, even with the failure flag set.
TEST_P(CameraEmptyPicture, ShowsOnlyBackgroundAndFrame)
{
    const EmptyCase& c = GetParam();
    CViewFront view;
    CalcRecord r = zoneInsideFrame();
    r.L = c.L;
    r.HStand = c.HStand;
    r.viewAngleV = c.viewAngleV;
    if (c.hasRecord)
        view.setRecord(r);
    view.setInvalidParams(true);
    const QImage image = renderView(view, QSize(W, H));
    EXPECT_TRUE(test::interiorIs(image, background));
    EXPECT_EQ(image.pixelColor(0, 0), frameGrey);
    EXPECT_EQ(image.pixelColor(W - 1, H - 1), frameGrey);
    EXPECT_EQ(image.pixelColor(W / 2, 0), frameGrey);
}

INSTANTIATE_TEST_SUITE_P(CameraView, CameraEmptyPicture,
                         ::testing::Values(EmptyCase{"no_record", false, 15, 2, 0.5},
                                           EmptyCase{"L_zero", true, 0, 2, 0.5},
                                           EmptyCase{"H_zero", true, 15, 0, 0.5},
                                           EmptyCase{"no_view_angle", true, 15, 2, 0},
                                           EmptyCase{"negative_view_angle", true, 15, 2, -0.1}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kadrion
