// SPDX-License-Identifier: GPL-3.0-or-later
// The road scheme: scene items at the layout's places, overlays, rulers, warnings panel, and
// every view's survival of absurd records.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "assessment.h"
#include "compute.h"
#include "scene_layout.h"
#include "view_front.h"
#include "view_stats.h"
#include "view_test_support.h"
#include "view_top.h"

namespace kadrion {
namespace {

using test::Drawn;
using test::drawView;

using namespace test::colours;
constexpr QColor road{230, 230, 230};
constexpr QColor fieldFill{154, 250, 100};
constexpr QColor pathBand{240, 255, 225};
constexpr QColor pathBoundary{200, 190, 115};
constexpr QColor carBody{20, 170, 250};
constexpr QColor carCabin{130, 200, 200};
constexpr QColor plateRim{50, 50, 50};
constexpr QColor plateFace{240, 240, 240};
constexpr QColor rulerGrey{50, 50, 50};

constexpr int W = 621;
constexpr int H = 368;

CalcRecord computed(double L = 15, double h = 2)
{
    CalcRecord r = defaultRecord();
    r.L = L;
    r.h = h;
    EXPECT_TRUE(computeRecord(r));
    return r;
}

class SchemeView : public ::testing::Test {
protected:
    Drawn draw(const CalcRecord& r, int mirrored = 0)
    {
        view.setCameraLeftFromCar(mirrored);
        view.setRecord(r);
        layout = layoutScene(r, true, W, H, mirrored);
        return drawView(view, W, H);
    }
    bool near(const Drawn& d, QPoint p, const QColor& colour, int radius = 1) const
    {
        return d.count(colour, p.x() - radius, p.y() - radius, p.x() + radius + 1, p.y() + radius + 1) > 0;
    }
    CViewTop view;
    SceneLayout layout;
};

TEST_F(SchemeView, StartsWithTheDefaultRecordFlagsAndNoScene)
{
    EXPECT_FALSE(view.hasRecord());
    EXPECT_EQ(view.record().L, defaultRecord().L);
    EXPECT_TRUE(view.showCar());
    EXPECT_TRUE(view.showPath());
    EXPECT_FALSE(view.showInfo());
    EXPECT_EQ(view.cameraLeftFromCar(), 0);
    const QImage image = renderView(view, QSize(W, H));
    EXPECT_TRUE(test::interiorIs(image, background));
    EXPECT_EQ(image.pixelColor(0, 0), frameGrey);
    EXPECT_EQ(image.pixelColor(W - 1, H - 1), frameGrey);
}

TEST_F(SchemeView, PaintLeavesTheRecordAsHandedOver)
{
    CalcRecord r = computed();
    r.dL = 0.5;
    view.setRecord(r);
    renderView(view, QSize(W, H));
    EXPECT_EQ(view.record().dL, 0.5);
    // The assessment measures dL on the layout the paint draws at the same size.
    const SceneLayout expected = layoutScene(r, true, W, H, 0);
    ASSERT_TRUE(expected.hasScene);
    EXPECT_GT(expected.dL, 1.0);
    CalcRecord assessed = r;
    WarningList list;
    assessRecord(assessed, SchemeGeometry{W, H, 0}, false, list);
    EXPECT_DOUBLE_EQ(assessed.dL, expected.dL);
}

TEST_F(SchemeView, WithoutSceneDrawsOnlyFrameAndKeepsIncomingDL)
{
    CalcRecord r = computed();
    r.zoneFar = 0;   // no recognition zone: the reach's radicand is negative
    r.dL = 3.25;
    const Drawn d = draw(r);
    ASSERT_FALSE(layout.hasScene);
    EXPECT_TRUE(test::interiorIs(d.image, background));
    EXPECT_EQ(view.record().dL, 3.25);
}

TEST_F(SchemeView, LaneBandSpansTheLaneWidthAcrossTheView)
{
    const CalcRecord r = computed();
    const Drawn d = draw(r);
    const double s = layout.scale;
    const double yc = layout.roadCentreY;
    EXPECT_EQ(layout.roadCentreY, rnd(H * 7 / 20.0));
    const int top = rnd(yc - r.roadWidth * s / 2);
    const int bottom = rnd(yc + r.roadWidth * s / 2);
    const int laneLineUpper = truncToInt(yc - (r.roadWidth / 2 - 0.6) * s);
    const int laneLineLower = truncToInt(yc + (r.roadWidth / 2 - 0.6) * s);
    // Right of the camera nothing but the band and its lines stands on the road.
    const int x = rnd(layout.cameraX) + 15;
    EXPECT_EQ(d.at(x, top - 2), background);
    EXPECT_EQ(d.at(x, bottom + 2), background);
    for (int y = top + 1; y < bottom - 1; ++y) {
        if (y != laneLineUpper && y != laneLineLower && y != truncToInt(yc + r.roadWidth * s / 2)) {
            EXPECT_EQ(d.at(x, y), road) << y;
        }
    }
    // Dashed lane lines: grey dashes somewhere along each.
    EXPECT_GT(d.count(QColor(180, 180, 180), 0, laneLineUpper, W, laneLineUpper + 1), 50);
    EXPECT_GT(d.count(QColor(180, 180, 180), 0, laneLineLower, W, laneLineLower + 1), 50);
    // Road edges, solid grey.
    EXPECT_EQ(d.at(x, truncToInt(yc - r.roadWidth * s / 2)), QColor(100, 100, 100));
    EXPECT_EQ(d.at(x, truncToInt(yc + r.roadWidth * s / 2)), QColor(100, 100, 100));
}

// Rows across the lane, as each item makes them integer: the band's edges and the path's
// boundary ends with rnd, the road edges and lane lines with truncToInt. Lane widths are picked so
// that rnd and truncToInt part ways for every item in some row.
TEST_F(SchemeView, RowsAcrossTheLaneAreRoundedOrTruncatedPerItem)
{
    const CanvasPen roadEdgePen{PenStyle::Solid, 1, QColor(100, 100, 100)};
    const CanvasPen lanePen{PenStyle::Dash, 1, QColor(180, 180, 180)};
    const CanvasPen boundaryPen{PenStyle::Solid, 2, pathBoundary};
    int partings = 0;
    for (double B : {2.0, 2.2, 2.4, 2.5, 2.7, 3.0, 3.3, 3.6}) {
        CalcRecord r = computed();
        r.roadWidth = B;
        view.setShowCar(false);
        const Drawn d = draw(r);
        ASSERT_TRUE(layout.hasPath) << B;
        const double s = layout.scale;
        const double yc = layout.roadCentreY;
        const double top = yc - B * s / 2;
        const double bottom = yc + B * s / 2;
        const double laneTop = yc - (B / 2 - 0.6) * s;
        const double laneBottom = yc + (B / 2 - 0.6) * s;
        partings += (rnd(top) != truncToInt(top)) + (rnd(laneTop) != truncToInt(laneTop))
                  + (rnd(bottom + 40) != truncToInt(bottom + 40));

        std::set<int> roadEdgeRows, laneRows;
        std::set<std::pair<int, int>> boundaryEnds;
        for (const test::LineDraw& l : d.lines) {
            if (l.pen == roadEdgePen)
                roadEdgeRows.insert(l.from.y());
            if (l.pen == lanePen && l.from.y() == l.to.y())
                laneRows.insert(l.from.y());
            if (l.pen == boundaryPen)
                boundaryEnds.insert({l.from.y(), l.to.y()});
        }
        EXPECT_EQ(roadEdgeRows, (std::set<int>{truncToInt(top), truncToInt(bottom)})) << B;
        EXPECT_EQ(laneRows, (std::set<int>{truncToInt(laneTop), truncToInt(laneBottom)})) << B;
        EXPECT_EQ(boundaryEnds, (std::set<std::pair<int, int>>{{rnd(bottom + 40), rnd(top - 40)}})) << B;
        // The band's fill, right of the camera where nothing else stands on the road.
        const int x = rnd(layout.cameraX) + 15;
        for (int y : {rnd(top), rnd(bottom) - 1})
            if (y != truncToInt(top) && y != truncToInt(bottom) && y != truncToInt(laneTop)
                && y != truncToInt(laneBottom)) {
                EXPECT_EQ(d.at(x, y), road) << B << " row " << y;
            }
        EXPECT_NE(d.at(x, rnd(top) - 1), road) << B;
        EXPECT_NE(d.at(x, rnd(bottom)), road) << B;
        // The path bands: 40 rows from rnd(top - 40) and from rnd(bottom), seen in some column
        // of the path that the recognition field leaves free. The upper band's first row shows
        // only where the distance ruler, on row truncToInt(top - 40), leaves it.
        const bool upperFree = rnd(top - 40) != truncToInt(top - 40);
        bool upperSeen = false, lowerSeen = false;
        for (int px = rnd(layout.pathFarX) + 2; px < rnd(layout.pathNearX) - 2; ++px) {
            if (upperFree && d.at(px, rnd(top - 40)) == pathBand) {
                upperSeen = true;
                EXPECT_NE(d.at(px, rnd(top - 40) - 1), pathBand) << B << " column " << px;
            }
            if (d.at(px, rnd(bottom) + 39) == pathBand) {
                lowerSeen = true;
                EXPECT_NE(d.at(px, rnd(bottom) + 40), pathBand) << B << " column " << px;
            }
        }
        EXPECT_EQ(upperSeen, upperFree) << B;
        EXPECT_TRUE(lowerSeen) << B;
        partings += (rnd(bottom) != truncToInt(bottom)) + upperFree;
    }
    EXPECT_GE(partings, 10);
}

TEST_F(SchemeView, RecognitionQuadrilateralIsFilledBetweenItsVertices)
{
    view.setShowCar(false);
    const Drawn d = draw(computed());
    double cx = 0, cy = 0;
    for (const PointD& p : layout.quad) {
        cx += p.x / 4;
        cy += p.y / 4;
    }
    EXPECT_GE(d.count(fieldFill, rnd(cx) - 2, rnd(cy) - 2, rnd(cx) + 3, rnd(cy) + 3), 18);
    // The vertices themselves carry the outline.
    for (const PointD& p : layout.quad) {
        if (p.x > 2 && p.x < W - 2 && p.y > 2 && p.y < H - 2) {
            EXPECT_FALSE(near(d, QPoint(rnd(p.x), rnd(p.y)), background, 0));
        }
    }
}

TEST_F(SchemeView, FrameAndZoneEdgesLieAtTheLayoutsEnds)
{
    const Drawn d = draw(computed());
    auto third = [](const SceneEdge& e) {
        return QPoint(rnd(e.first.x + (e.second.x - e.first.x) / 3), rnd(e.first.y + (e.second.y - e.first.y) / 3));
    };
    EXPECT_TRUE(near(d, third(layout.frameNearEdge), frameEdge));
    EXPECT_TRUE(near(d, third(layout.zoneNearEdge), zoneEdge));
    EXPECT_TRUE(near(d, third(layout.zoneFarEdge), zoneEdge));
    // The near frame edge is a 2 px line across the whole field.
    const int frameX = rnd((layout.frameNearEdge.first.x + layout.frameNearEdge.second.x) / 2);
    EXPECT_GT(d.count(frameEdge, frameX - 30, 0, frameX + 30, H), 20);
}

TEST_F(SchemeView, PathBandsAndBoundariesMarkTheRecognitionStretch)
{
    const CalcRecord r = computed();
    view.setShowPath(false);
    const Drawn without = draw(r);
    view.setShowPath(true);
    const Drawn with = draw(r);
    ASSERT_TRUE(layout.hasPath);
    const double s = layout.scale;
    const double yc = layout.roadCentreY;
    const int xNear = rnd(layout.pathNearX);
    const int xFar = rnd(layout.pathFarX);
    const int upperTop = rnd(yc - r.roadWidth * s / 2 - 40);
    const int lowerTop = rnd(yc + r.roadWidth * s / 2);
    // Everything the path adds lies within its bands and boundary lines.
    QRect changed;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (with.at(x, y) != without.at(x, y))
                changed |= QRect(x, y, 1, 1);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_GE(changed.left(), xFar - 2);
    EXPECT_LE(changed.right(), xNear + 1);
    EXPECT_GE(changed.top(), upperTop - 2);
    EXPECT_LE(changed.bottom(), lowerTop + 40 + 1);
    // Both bands show, and both boundaries.
    EXPECT_GT(with.count(pathBand, xFar, upperTop, xNear, upperTop + 40), 100);
    EXPECT_GT(with.count(pathBand, xFar, lowerTop, xNear, lowerTop + 40), 100);
    EXPECT_GT(with.count(pathBoundary, xNear - 1, upperTop, xNear + 1, lowerTop + 40), 20);
    EXPECT_GT(with.count(pathBoundary, xFar - 1, upperTop, xFar + 1, lowerTop + 40), 20);
}

TEST_F(SchemeView, CarStandsOnTheTrackWithItsPlateAtThePlatePoint)
{
    const Drawn d = draw(computed());
    const double s = layout.scale;
    const int X = rnd(layout.plateX);
    const int Y = layout.roadCentreY;
    EXPECT_EQ(d.at(X, Y), plateRim);
    EXPECT_EQ(d.at(X - 1, Y), plateFace);
    EXPECT_EQ(d.at(X - 2, Y), plateRim);
    EXPECT_EQ(d.at(truncToInt(X - 0.5 * s), Y), carBody);     // bonnet
    EXPECT_EQ(d.at(truncToInt(X - 2.0 * s), Y), carBody);     // roof
    EXPECT_EQ(d.at(truncToInt(X - 2.9 * s), Y), carCabin);    // rear window
    EXPECT_EQ(d.at(truncToInt(X - 3.2 * s), Y), Qt::black);   // body outline
    EXPECT_NE(d.at(truncToInt(X - 3.2 * s) - 2, Y), carBody);

    view.setShowCar(false);
    const Drawn noCar = drawView(view, W, H);
    EXPECT_EQ(noCar.count(carBody, 0, 0, W, H), 0);
    EXPECT_EQ(noCar.count(carCabin, 0, 0, W, H), 0);
}

TEST_F(SchemeView, MirroredSceneMovesTrackAndRulersAndKeepsDL)
{
    const CalcRecord r = computed();
    draw(r, 0);
    const SceneLayout plain = layout;
    const Drawn d = draw(r, 1);
    EXPECT_EQ(layout.roadCentreY, rnd(H * 13 / 20.0));
    EXPECT_LT(layout.cameraY, layout.roadCentreY);
    EXPECT_NEAR(layout.dL, plain.dL, 1e-9);

    const double s = layout.scale;
    const double yc = layout.roadCentreY;
    const int top = rnd(yc - r.roadWidth * s / 2);
    const int x = rnd(layout.cameraX) + 15;
    EXPECT_EQ(d.at(x, top + 2), road);
    EXPECT_EQ(d.at(x, top - 2), background);

    // The distance ruler stands below the lane band; its tick 0 is the camera's column.
    const int rulerY = truncToInt(yc + r.roadWidth * s / 2 + 40);
    bool sawZero = false;
    for (const test::TextDraw& t : d.texts)
        if (t.text == QStringLiteral("0") && t.hAlign == TextHAlign::Center) {
            sawZero = true;
            EXPECT_EQ(t.x, truncToInt(layout.cameraX));
            EXPECT_TRUE(t.y == rulerY + 5 || t.y == rulerY + 7) << t.y;
        }
    EXPECT_TRUE(sawZero);
    // The offset ruler starts at the track.
    bool sawOffsetZero = false;
    for (const test::TextDraw& t : d.texts)
        if (t.text == QStringLiteral("0") && t.hAlign == TextHAlign::Right) {
            sawOffsetZero = true;
            EXPECT_EQ(t.x, W - 15);
            EXPECT_EQ(t.y, truncToInt(yc - 7));
        }
    EXPECT_TRUE(sawOffsetZero);
}

TEST_F(SchemeView, InformationBlockLabelsTheTriangleAndThePath)
{
    view.setShowInfo(true);
    const CalcRecord r = computed();
    const Drawn d = draw(r);
    const double s = layout.scale;
    const int yc = layout.roadCentreY;
    const int ym = truncToInt((yc + layout.cameraY) / 2);
    const auto h = d.find(QStringLiteral("h = 2.0 м"));
    const auto L = d.find(QStringLiteral("L = 15.0 м"));
    const auto dL = d.find(QString::fromStdString("dL = " + std::string(QByteArray::number(layout.dL, 'f', 1)) + " м"));
    const auto H_ = d.find(QStringLiteral("H = 2.0 м"));
    ASSERT_TRUE(h && L && dL && H_);
    EXPECT_EQ(h->x, truncToInt(layout.cameraX));
    EXPECT_EQ(h->y, ym);
    EXPECT_EQ(h->hAlign, TextHAlign::Right);
    EXPECT_EQ(L->x, truncToInt((layout.cameraX + layout.plateX) / 2));
    EXPECT_EQ(dL->x, truncToInt((layout.pathFarX + layout.pathNearX) / 2));
    EXPECT_EQ(dL->y, truncToInt(yc + r.roadWidth * s / 2 + 35));
    EXPECT_EQ(dL->vAlign, TextVAlign::Bottom);
    EXPECT_EQ(H_->y, truncToInt(layout.cameraY + 10));
    EXPECT_EQ(H_->x, truncToInt(layout.cameraX - QFontMetrics(view.normalFont()).horizontalAdvance(H_->text)));
    // F in millimetres with one decimal: 0.02934 m.
    const auto F = d.find(QStringLiteral("F = 29.3 мм"));
    ASSERT_TRUE(F);
    EXPECT_EQ(F->x, H_->x);
    EXPECT_EQ(F->y, truncToInt(15 + layout.cameraY + 10));
}

// The scheme's layers, bottom up, as the log of one drawing shows them: each item draws over
// the ones before it (the information labels under the rulers, the panel over everything).
TEST_F(SchemeView, LayersAreDrawnInTheirOrder)
{
    view.setShowInfo(true);
    WarningList list;
    list.addWarning("Первая строка", "вторая", "третья");
    view.setWarnings(list);
    const Drawn d = draw(computed());

    // The recognition field and the frame sides share a pen, and so do the car and the camera
    // body (the outlines of polygons are logged too): the layer reached tells them apart.
    enum Layer { Lanes, Field, PathBoundaries, FrameEdges, ZoneEdges, FrameSides, Car, RoadEdges, InfoLines,
                 InfoTexts, Camera, Rulers, ViewFrame, Panel, LayerCount };
    int last = Lanes;
    auto lineLayer = [&](const test::LineDraw& l) -> int {
        const QColor c = l.pen.colour;
        if (c == QColor(180, 180, 180)) return Lanes;
        if (c == QColor(70, 110, 65)) return last < PathBoundaries ? Field : FrameSides;
        if (c == pathBoundary) return PathBoundaries;
        if (c == frameEdge) return FrameEdges;
        if (c == zoneEdge) return ZoneEdges;
        if (c == QColor(Qt::black)) return last < InfoTexts ? Car : Camera;
        if (c == QColor(100, 100, 100)) return RoadEdges;
        if (c == QColor(120, 160, 125)) return InfoLines;
        if (c == rulerGrey) return Rulers;
        if (c == frameGrey) return ViewFrame;
        return -1;
    };
    auto textLayer = [](const test::TextDraw& t) -> int {
        for (const char* prefix : {"h = ", "L = ", "dL = ", "H = ", "F = "})
            if (t.text.startsWith(QString::fromUtf8(prefix)))
                return InfoTexts;
        bool number = false;
        t.text.toInt(&number);
        return number ? Rulers : Panel;
    };
    std::map<int, const test::LineDraw*> lineAt;
    std::map<int, const test::TextDraw*> textAt;
    for (const test::LineDraw& l : d.lines)
        lineAt[l.order] = &l;
    for (const test::TextDraw& t : d.texts)
        textAt[t.order] = &t;
    std::set<int> seen;
    for (int order = 0; order < int(d.lines.size() + d.texts.size()); ++order) {
        const int layer = lineAt.count(order) ? lineLayer(*lineAt[order]) : textLayer(*textAt.at(order));
        ASSERT_GE(layer, 0) << "unknown item at " << order;
        EXPECT_GE(layer, last) << "layer " << layer << " drawn after layer " << last << " at " << order;
        last = std::max(last, layer);
        seen.insert(layer);
    }
    EXPECT_EQ(int(seen.size()), int(LayerCount));
}

// --- rulers ------------------------------------------------------------------------------------

struct RulerCase {
    std::string name;
    double L, h;
    int distanceStep;   // label every n-th tick of the distance ruler
    int offsetStep;     // label every n-th tick of the offset ruler
};

void PrintTo(const RulerCase& c, std::ostream* os)
{
    *os << c.name;
}

class SchemeRulers : public SchemeView, public ::testing::WithParamInterface<RulerCase> {};

TEST_P(SchemeRulers, LabelsAreThinnedByTheirDensity)
{
    const RulerCase& c = GetParam();
    const CalcRecord r = computed(c.L, c.h);
    const Drawn d = draw(r);
    ASSERT_TRUE(layout.hasScene);
    const double q = (layout.cameraX - layout.scale) / layout.scale;
    const int expectedStep = q > 50 ? 10 : q > 20 ? 2 : 1;
    ASSERT_EQ(expectedStep, c.distanceStep) << "q = " << q;

    int rulerY = truncToInt(layout.roadCentreY - r.roadWidth * layout.scale / 2 - 40);
    rulerY = std::min(std::max(rulerY, 1), H - 20);
    std::set<int> distanceLabels, offsetLabels;
    for (const test::TextDraw& t : d.texts) {
        if (t.hAlign == TextHAlign::Center && t.y == rulerY + (c.distanceStep == 1 ? 5 : 7))
            distanceLabels.insert(t.text.toInt());
        if (t.hAlign == TextHAlign::Right && t.x == W - 15)
            offsetLabels.insert(t.text.toInt());
    }
    ASSERT_GE(distanceLabels.size(), 3u);
    for (int i : distanceLabels)
        EXPECT_EQ(i % c.distanceStep, 0) << i;
    EXPECT_TRUE(distanceLabels.count(0) && distanceLabels.count(c.distanceStep));
    ASSERT_GE(offsetLabels.size(), 2u);
    for (int i : offsetLabels)
        EXPECT_EQ(i % c.offsetStep, 0) << i;
    EXPECT_TRUE(offsetLabels.count(0) && offsetLabels.count(c.offsetStep));

    // Labelled ticks of a thinned ruler are 5 px long, the others 3 px.
    for (const test::LineDraw& l : d.lines) {
        if (l.pen.colour != rulerGrey || l.from.y() != rulerY || l.from.x() != l.to.x())
            continue;
        const int i = int(std::lround((layout.cameraX - l.from.x()) / layout.scale));
        const bool labelled = c.distanceStep == 1 || i % c.distanceStep == 0;
        EXPECT_EQ(l.to.y() - l.from.y(), labelled && c.distanceStep > 1 ? 5 : 3) << "tick " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(SchemeView, SchemeRulers,
                         ::testing::Values(RulerCase{"short_every_tick", 6, 2, 1, 2},
                                           RulerCase{"default_every_second", 15, 2, 2, 2},
                                           RulerCase{"long_every_tenth", 80, 12, 10, 5}),
                         [](const auto& info) { return info.param.name; });

// --- items drawn under a condition ------------------------------------------------------------

enum class Wedge { AsComputed, AtLimit, OverLimit };

struct ConditionCase {
    std::string name;
    double L;
    double roadWidth;
    Wedge wedge;          // the outer wedge angle against the limit of the recognition field
    bool farSides;        // sight lines from the camera to the far frame edge
    bool laneLines;
    bool quadrilateral;
};

void PrintTo(const ConditionCase& c, std::ostream* os)
{
    *os << c.name;
}

class SchemeConditions : public SchemeView, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(SchemeConditions, ItemsAppearOnlyUnderTheirConditions)
{
    const ConditionCase& c = GetParam();
    CalcRecord r = computed(c.L, 2);
    r.roadWidth = c.roadWidth;
    const double limit = std::atan(r.fieldOpt / 2 / r.L);
    if (c.wedge == Wedge::AtLimit)
        r.wedgeAngleOuter = limit;
    else if (c.wedge == Wedge::OverLimit)
        r.wedgeAngleOuter = std::nextafter(limit, 1.0);
    view.setShowCar(false);
    view.setShowPath(false);
    const Drawn d = draw(r);
    ASSERT_TRUE(layout.hasScene);

    const QPoint camera(rnd(layout.cameraX), rnd(layout.cameraY));
    const QPoint farEnds[2] = {QPoint(rnd(layout.frameFarEdge.first.x), rnd(layout.frameFarEdge.first.y)),
                               QPoint(rnd(layout.frameFarEdge.second.x), rnd(layout.frameFarEdge.second.y))};
    const CanvasPen sidePen{PenStyle::Solid, 1, QColor(70, 110, 65)};
    const CanvasPen lanePen{PenStyle::Dash, 1, QColor(180, 180, 180)};
    const CanvasPen frameEdgePen{PenStyle::Solid, 2, frameEdge};
    int farSides = 0, laneLines = 0, frameEdges = 0;
    for (const test::LineDraw& l : d.lines) {
        if (l.pen == sidePen && l.from == camera && (l.to == farEnds[0] || l.to == farEnds[1]))
            ++farSides;
        laneLines += l.pen == lanePen;
        frameEdges += l.pen == frameEdgePen;
    }
    EXPECT_EQ(farSides, c.farSides ? 2 : 0);
    EXPECT_EQ(laneLines, c.laneLines ? 2 : 0);
    EXPECT_EQ(d.count(fieldFill, 0, 0, W, H) > 0, c.quadrilateral);
    // The frame's edges are drawn whatever the field.
    EXPECT_EQ(frameEdges, 2);
}

INSTANTIATE_TEST_SUITE_P(
    SchemeView, SchemeConditions,
    ::testing::Values(
        ConditionCase{"L_5_sights_to_far_edge", 5, 2.5, Wedge::AsComputed, true, true, true},
        ConditionCase{"L_over_5_no_far_sights", 5.01, 2.5, Wedge::AsComputed, false, true, true},
        ConditionCase{"lane_1_2_no_lane_lines", 15, 1.2, Wedge::AsComputed, false, false, true},
        ConditionCase{"lane_1_21_lane_lines", 15, 1.21, Wedge::AsComputed, false, true, true},
        ConditionCase{"L_50_no_lane_lines", 50, 2.5, Wedge::AsComputed, false, false, true},
        ConditionCase{"L_49_9_lane_lines", 49.9, 2.5, Wedge::AsComputed, false, true, true},
        ConditionCase{"wedge_at_limit_drawn", 15, 2.5, Wedge::AtLimit, false, true, true},
        ConditionCase{"wedge_over_limit_not_drawn", 15, 2.5, Wedge::OverLimit, false, true, false}),
    [](const auto& info) { return info.param.name; });

// The camera body is a 0.7 x 0.26 m box centred on the camera with its long side along the axis.
TEST_F(SchemeView, CameraBodyIsTheBoxTurnedAlongTheAxis)
{
    view.setShowCar(false);
    for (int mirrored : {0, 1}) {
        const Drawn d = draw(computed(15, 4), mirrored);
        const double a = layout.axisAngle;
        const double s = layout.scale;
        const PointD along{0.35 * s * std::cos(a), 0.35 * s * std::sin(a)};
        const PointD across{-0.13 * s * std::sin(a), 0.13 * s * std::cos(a)};
        const int signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
        std::vector<QPoint> corners;
        for (const test::LineDraw& l : d.lines)
            if (l.pen == CanvasPen{PenStyle::Solid, 1, Qt::black})
                corners.push_back(l.from);
        ASSERT_EQ(corners.size(), 4u) << "mirrored " << mirrored;
        for (int k = 0; k < 4; ++k) {
            const double x = layout.cameraX + signs[k][0] * along.x + signs[k][1] * across.x;
            const double y = layout.cameraY + signs[k][0] * along.y + signs[k][1] * across.y;
            EXPECT_NEAR(corners[k].x(), x, 1.0) << "corner " << k << " mirrored " << mirrored;
            EXPECT_NEAR(corners[k].y(), y, 1.0) << "corner " << k << " mirrored " << mirrored;
        }
    }
}

// The distance ruler's row is clamped below 1 first, then above Hh - 20.
struct RulerRowCase {
    std::string name;
    int height;
    int mirrored;
    int row;
};

void PrintTo(const RulerRowCase& c, std::ostream* os)
{
    *os << c.name;
}

class SchemeRulerRow : public SchemeView, public ::testing::WithParamInterface<RulerRowCase> {};

TEST_P(SchemeRulerRow, StaysInsideTheViewInTheClampingOrder)
{
    const RulerRowCase& c = GetParam();
    const CalcRecord r = computed();
    view.setCameraLeftFromCar(c.mirrored);
    view.setRecord(r);
    const Drawn d = drawView(view, W, c.height);
    const SceneLayout l = layoutScene(r, true, W, c.height, c.mirrored);
    ASSERT_TRUE(l.hasScene);
    int baseLines = 0;
    for (const test::LineDraw& line : d.lines)
        if (line.pen.colour == rulerGrey && line.from == QPoint(rnd(l.cameraX), line.from.y())
            && line.to == QPoint(rnd(l.scale), line.from.y())) {
            ++baseLines;
            EXPECT_EQ(line.from.y(), c.row);
        }
    EXPECT_EQ(baseLines, 1);
}

INSTANTIATE_TEST_SUITE_P(
    SchemeView, SchemeRulerRow,
    // Lane band half-width B·s/2 is 32.x px here; the track runs at row 129 (plain) or 239.
    ::testing::Values(RulerRowCase{"above_the_band", 368, 0, 56},
                      RulerRowCase{"below_the_band", 368, 1, 311},
                      RulerRowCase{"low_view_top_row_1", 60, 0, 1},
                      RulerRowCase{"low_view_mirrored_row_40", 60, 1, 40},
                      // Row 1, then clamped to 15 - 20: the second clamp wins.
                      RulerRowCase{"tiny_view_both_clamps", 15, 0, -5}),
    [](const auto& info) { return info.param.name; });

// At a whole 20 px per metre over whole metres every tick lies on an exact pixel, so each ruler
// shows where its end rule stops it: the distance ruler at the tick one metre short of 2·s from
// the left edge, the offset ruler at the plate's track.
struct RulerEndCase {
    std::string name;
    double L, h;
    int mirrored;
    int distanceLast;   // last tick of the distance ruler (metres from the pole)
    int offsetLast;     // last tick of the offset ruler; -1: its ticks lie below the view
    int labelStep;      // distance labels on every n-th tick: q = A + M - 1 up to 20, 50, beyond
    int offsetStep;     // offset labels on every n-th tick: 2, or 5 when A > 60
};

void PrintTo(const RulerEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class SchemeRulerEnds : public SchemeView, public ::testing::WithParamInterface<RulerEndCase> {};

TEST_P(SchemeRulerEnds, EachRulerStopsAtItsLastWholeTick)
{
    const RulerEndCase& c = GetParam();
    const CalcRecord r = computed(c.L, c.h);
    const SceneLayout atW = layoutScene(r, true, W, H, c.mirrored);
    ASSERT_TRUE(atW.hasScene);
    const int width = 20 * (atW.leftMarginM + int(r.alongRoad) + atW.rightMarginM);
    view.setCameraLeftFromCar(c.mirrored);
    view.setRecord(r);
    const Drawn d = drawView(view, width, H);
    const SceneLayout l = layoutScene(r, true, width, H, c.mirrored);
    ASSERT_EQ(l.scale, 20.0);
    EXPECT_EQ(c.distanceLast, int(r.alongRoad) + l.leftMarginM - 2);
    const double yStart = c.mirrored ? l.roadCentreY : l.cameraY;

    std::set<int> distanceTicks, offsetTicks, offsetLabels;
    int rulerRow = 0;
    for (const test::LineDraw& line : d.lines) {
        if (line.pen.colour != rulerGrey)
            continue;
        if (line.from.x() == line.to.x() && line.to.y() - line.from.y() >= 3) {
            distanceTicks.insert(int(std::lround((l.cameraX - line.from.x()) / l.scale)));
            rulerRow = line.from.y();
        }
        if (line.from.y() == line.to.y() && line.from.x() - line.to.x() == 3)
            offsetTicks.insert(int(std::lround((yStart - line.from.y()) / l.scale)));
    }
    ASSERT_FALSE(distanceTicks.empty());
    EXPECT_EQ(*distanceTicks.begin(), 0);
    EXPECT_EQ(*distanceTicks.rbegin(), c.distanceLast);
    EXPECT_EQ(int(distanceTicks.size()), c.distanceLast + 1);
    std::set<int> labels, expectedLabels;
    const int labelRow = rulerRow + (c.labelStep == 1 ? 5 : 7);
    for (const test::TextDraw& t : d.texts) {
        if (t.hAlign == TextHAlign::Center && t.y == labelRow)
            labels.insert(t.text.toInt());
        if (t.hAlign == TextHAlign::Right && t.x == width - 15) {
            offsetLabels.insert(t.text.toInt());
            // A label the view's lower edge would cut (15 px cells) stands on the frame instead;
            // one wholly below the view is left where it is, unseen.
            const int formula = truncToInt(yStart - t.text.toInt() * l.scale - 7);
            EXPECT_EQ(t.y, formula < H && formula + 15 > H - 1 ? H - 1 - 15 : formula) << t.text.toStdString();
        }
    }
    for (int i = 0; i <= c.distanceLast; i += c.labelStep)
        expectedLabels.insert(i);
    EXPECT_EQ(labels, expectedLabels);
    if (c.offsetLast < 0)
        return;
    ASSERT_FALSE(offsetTicks.empty());
    EXPECT_EQ(*offsetTicks.begin(), 0);
    EXPECT_EQ(*offsetTicks.rbegin(), c.offsetLast);
    EXPECT_EQ(int(offsetTicks.size()), c.offsetLast + 1);
    std::set<int> expectedOffsetLabels;
    for (int i = 0; i <= c.offsetLast; i += c.offsetStep)
        expectedOffsetLabels.insert(i);
    EXPECT_EQ(offsetLabels, expectedOffsetLabels);
}

INSTANTIATE_TEST_SUITE_P(
    SchemeView, SchemeRulerEnds,
    // The distance ruler's last tick is A + M - 2 metres, with left margins M of 6, 5 and 4 m.
    ::testing::Values(RulerEndCase{"A_12_h_5", 13, 5, 0, 16, 5, 1, 2},
                      RulerEndCase{"A_12_h_5_mirrored", 13, 5, 1, 16, 5, 1, 2},
                      RulerEndCase{"A_8_h_6", 10, 6, 0, 11, 6, 1, 2},
                      RulerEndCase{"A_4_h_3", 5, 3, 0, 6, 3, 1, 2},
                      // The thinning's limits: q = 20 and 50 keep the finer step.
                      RulerEndCase{"q_20_every_tick", 50, 48, 0, 19, -1, 1, 2},
                      RulerEndCase{"q_21_every_second", 17, 8, 0, 20, 8, 2, 2},
                      RulerEndCase{"q_50_every_second", 65, 52, 0, 49, -1, 2, 2},
                      RulerEndCase{"q_51_every_tenth", 41, 9, 0, 50, 9, 10, 2},
                      // The offset ruler's labels: every second up to A = 60 m, every fifth beyond.
                      RulerEndCase{"A_60_offset_every_second", 61, 11, 0, 74, 11, 10, 2},
                      RulerEndCase{"A_63_offset_every_fifth", 65, 16, 0, 78, 16, 10, 5}),
    [](const auto& info) { return info.param.name; });

// Mirrored, the labels of H and F stand 40 px above the camera and the label of dL above the band.
TEST_F(SchemeView, MirroredInformationLabelsStandAboveTheCamera)
{
    view.setShowInfo(true);
    const CalcRecord r = computed();
    const Drawn d = draw(r, 1);
    const auto H_ = d.find(QStringLiteral("H = 2.0 м"));
    const auto dL = d.find(QString::fromStdString("dL = " + std::string(QByteArray::number(layout.dL, 'f', 1)) + " м"));
    ASSERT_TRUE(H_ && dL);
    EXPECT_EQ(H_->y, truncToInt(layout.cameraY - 40));
    EXPECT_EQ(dL->y, truncToInt(layout.roadCentreY - r.roadWidth * layout.scale / 2 - 40));
    const auto F = d.find(QStringLiteral("F = 29.3 мм"));
    ASSERT_TRUE(F);
    EXPECT_EQ(F->x, H_->x);
    EXPECT_EQ(F->y, truncToInt(15 + layout.cameraY - 40));
}

// Without a path (an axis along the road and no wedge never meet the track) the label of dL
// shows 0.0 at x = 40, and no path is marked.
TEST_F(SchemeView, WithoutPathTheDLLabelStandsAtX40)
{
    view.setShowInfo(true);
    CalcRecord r = computed();
    r.alpha = 0;
    r.wedgeAngleRoad = 0;
    r.wedgeAngleOuter = 0;
    const Drawn d = draw(r);
    ASSERT_TRUE(layout.hasScene);
    ASSERT_FALSE(layout.hasPath);
    const auto dL = d.find(QStringLiteral("dL = 0.0 м"));
    ASSERT_TRUE(dL);
    EXPECT_EQ(dL->x, 40);
    EXPECT_EQ(dL->y, truncToInt(layout.roadCentreY + r.roadWidth * layout.scale / 2 + 35));
    EXPECT_EQ(d.count(pathBand, 0, 0, W, H), 0);
    EXPECT_EQ(d.count(pathBoundary, 0, 0, W, H), 0);
}

// The car's black lines: pillars from the cabin's corners to the roof's, then the wheels, front
// before rear, above the body before below it; the plate's light face between two dark columns.
TEST_F(SchemeView, CarLinesAndPlateFollowTheCarsMeasures)
{
    const Drawn d = draw(computed());
    const double s = layout.scale;
    const int X = rnd(layout.plateX);
    const int Y = layout.roadCentreY;
    auto x = [&](double m) { return truncToInt(X + m * s); };
    auto y = [&](double m) { return truncToInt(Y + m * s); };
    const int yT = truncToInt(Y - 0.75 * s - 1);
    const int yB = truncToInt(Y + 0.75 * s);
    const std::vector<std::pair<QPoint, QPoint>> expected{
        {{x(-3.0), y(-0.7)}, {x(-2.8), y(-0.6)}}, {{x(-3.0), y(0.7)}, {x(-2.8), y(0.6)}},
        {{x(-0.9), y(0.7)}, {x(-1.2), y(0.6)}},   {{x(-0.9), y(-0.7)}, {x(-1.2), y(-0.6)}},
        {{x(-0.4), yT}, {x(-0.9), yT}},           {{x(-2.6), yT}, {x(-3.1), yT}},
        {{x(-0.4), yB}, {x(-0.9), yB}},           {{x(-2.6), yB}, {x(-3.1), yB}},
    };
    std::vector<std::pair<QPoint, QPoint>> black;
    for (const test::LineDraw& l : d.lines)
        if (l.pen == CanvasPen{PenStyle::Solid, 1, Qt::black})
            black.emplace_back(l.from, l.to);
    ASSERT_GE(black.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(black[i].first, expected[i].first) << "line " << i;
        EXPECT_EQ(black[i].second, expected[i].second) << "line " << i;
    }
    const int plateTop = truncToInt(Y - 0.3 * s);
    const int plateBottom = truncToInt(Y + 0.3 * s);
    EXPECT_EQ(d.at(X - 1, plateTop), plateFace);
    EXPECT_EQ(d.at(X - 1, plateBottom - 1), plateFace);
    EXPECT_NE(d.at(X - 1, plateBottom), plateFace);
    EXPECT_NE(d.at(X - 1, plateTop - 1), plateFace);
    EXPECT_EQ(d.at(X - 2, plateBottom - 1), plateRim);
    EXPECT_EQ(d.at(X, plateBottom - 1), plateRim);
}

// --- warnings panel ----------------------------------------------------------------------------

struct PanelLine {
    std::string text;
    bool bold;
};

struct PanelCase {
    std::string name;
    std::vector<std::array<PanelLine, 3>> entries;
    int mirrored;
    int headerY;
    std::vector<int> lineYs;   // rows of the non-empty lines, in order
};

void PrintTo(const PanelCase& c, std::ostream* os)
{
    *os << c.name;
}

class SchemePanel : public SchemeView, public ::testing::WithParamInterface<PanelCase> {};

// Normal lines are 15 px high, bold ones 16; each line adds 1 px, each entry 2 px, the panel 6 px.
TEST_P(SchemePanel, PanelStandsAwayFromTheTrackWithItsLinesStacked)
{
    const PanelCase& c = GetParam();
    for (const auto& e : c.entries)
        view.warnings().addWarningStyled(e[0].text, palette::error, e[1].text, palette::text, e[2].text,
                                         palette::text, e[2].bold);
    const Drawn d = draw(computed(), c.mirrored);
    const auto header = d.find(QStringLiteral("Предупреждения и рекомендации:"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->x, 6);
    EXPECT_EQ(header->y, c.headerY);
    EXPECT_TRUE(header->font.underline());
    EXPECT_EQ(header->colour, QColor(50, 50, 50));
    std::vector<int> ys;
    for (const test::TextDraw& t : d.texts)
        if (t.x == 6 && t.text != header->text) {
            ys.push_back(t.y);
            EXPECT_EQ(QFontMetrics(t.font).height(), t.font.bold() ? 16 : 15);
        }
    EXPECT_EQ(ys, c.lineYs);
}

TEST_F(SchemeView, FullPanelOfFiveEntriesStandsOnTheBottom)
{
    for (int i = 0; i < 5; ++i)
        view.warnings().addWarningStyled("Первая", palette::error, "вторая", palette::text, "третья", palette::text, true);
    const Drawn d = draw(computed());
    const auto header = d.find(QStringLiteral("Предупреждения и рекомендации:"));
    ASSERT_TRUE(header);
    // 6 + 5 * (2 + 17 + 16 + 17) = 266, plus the 15 px header and its 2 px gap.
    EXPECT_EQ(header->y, H - 266 - 15 - 2);
}

INSTANTIATE_TEST_SUITE_P(
    SchemeView, SchemePanel,
    ::testing::Values(
        // total = 6 + 2 + 17 + 16 + 16 = 57: lines from 368 - 57 + 2, the last ending 6 px above the bottom.
        PanelCase{"one_entry", {{{{"Первая", true}, {"вторая", false}, {"третья", false}}}}, 0,
                  368 - 57 - 15 - 2, {313, 330, 346}},
        // A bold third line is one pixel taller.
        PanelCase{"bold_third_line", {{{{"Первая", true}, {"вторая", false}, {"третья", true}}}}, 0,
                  368 - 58 - 15 - 2, {312, 329, 345}},
        // An entry of empty lines adds only its 2 px.
        PanelCase{"empty_entry", {{{{"", false}, {"", false}, {"", false}}}, {{{"Одна", true}, {"", false}, {"", false}}}},
                  0, 368 - 27 - 15 - 2, {345}},
        PanelCase{"mirrored_at_top", {{{{"Первая", true}, {"вторая", false}, {"третья", false}}}}, 1, 6,
                  {25, 42, 58}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SchemeView, EmptyListDrawsNoPanel)
{
    const Drawn d = draw(computed());
    EXPECT_FALSE(d.find(QStringLiteral("Предупреждения и рекомендации:")));
}

TEST_F(SchemeView, SetWarningsReplacesTheList)
{
    view.warnings().addWarning("old", "", "");
    WarningList other;
    other.addWarning("a", "b", "c");
    view.setWarnings(other);
    ASSERT_EQ(view.warnings().size(), 1u);
    EXPECT_EQ(view.warnings().entries()[0].texts[0], "a");
}

// Texts of the table fill their cells with the background colour; those of the camera image and
// of the road scheme (its labels, rulers and panel) leave the picture under them.
TEST(AllViews, TextBackgroundsAreOpaqueOnlyInTheTable)
{
    CalcRecord r = defaultRecord();
    ASSERT_TRUE(computeRecord(r));
    CViewFront front;
    CViewStats stats;
    CViewTop top;
    top.setShowInfo(true);
    top.warnings().addWarning("x", "y", "z");
    const struct {
        const char* name;
        CViewBase* view;
        BackgroundMode mode;
    } cases[] = {{"camera image", &front, BackgroundMode::Transparent},
                 {"table", &stats, BackgroundMode::Opaque},
                 {"road scheme", &top, BackgroundMode::Transparent}};
    for (const auto& c : cases) {
        c.view->setRecord(r);
        const Drawn d = drawView(*c.view, W, H);
        ASSERT_GE(d.texts.size(), 8u) << c.name;
        for (const test::TextDraw& t : d.texts)
            EXPECT_EQ(t.mode, c.mode) << c.name << ": " << t.text.toStdString();
    }
}

// --- absurd records ----------------------------------------------------------------------------

struct OddCase {
    std::string name;
    std::function<void(CalcRecord&)> spoil;
};

void PrintTo(const OddCase& c, std::ostream* os)
{
    *os << c.name;
}

class AllViewsOddRecord : public ::testing::TestWithParam<OddCase> {};

// Every view draws such a record to the end, clipped, with no overflow or hang.
TEST_P(AllViewsOddRecord, DrawsToTheEnd)
{
    CalcRecord r = defaultRecord();
    computeRecord(r);
    GetParam().spoil(r);
    CViewFront front;
    CViewStats stats;
    CViewTop top;
    top.setShowInfo(true);
    top.warnings().addWarning("x", "y", "z");
    for (CViewBase* v : std::initializer_list<CViewBase*>{&front, &stats, &top}) {
        v->setRecord(r);
        const QImage image = renderView(*v, QSize(W, H));
        ASSERT_FALSE(image.isNull());
        // The view frame is drawn late in every view: the paint ran to its end.
        EXPECT_EQ(image.pixelColor(W - 1, H / 2), frameGrey);
    }
}

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Views, AllViewsOddRecord,
    ::testing::Values(
        OddCase{"frame_far_999", [](CalcRecord& r) { r.frameFar = 999; }},
        OddCase{"tiny_scale", [](CalcRecord& r) { r.zoneFar = 1e9; r.alongRoad = 1e6; r.L = 1e6; }},
        OddCase{"plate_far_left", [](CalcRecord& r) { r.alongRoad = 1e7; r.L = 1e7; }},
        OddCase{"huge_fields",
                [](CalcRecord& r) { r.fieldOpt = 1e12; r.fieldMax = 1e300; r.frameFarWidth = 1e300; r.frameNearWidth = 1e200; }},
        OddCase{"tiny_field", [](CalcRecord& r) { r.fieldOpt = 1e-12; r.plateOptPx = 1e15; }},
        OddCase{"tiny_height", [](CalcRecord& r) { r.HStand = 1e-12; }},
        OddCase{"huge_offset", [](CalcRecord& r) { r.h = 1e9; }},
        OddCase{"negative_offset", [](CalcRecord& r) { r.h = -50; r.alpha = -1.2; }},
        OddCase{"infinite_values", [](CalcRecord& r) { r.frameFar = inf; r.zoneNear = -inf; r.exposure = inf; r.F = inf; }},
        OddCase{"nan_values", [](CalcRecord& r) { r.alpha = nan; r.zoneNear = nan; r.fieldOpt = nan; r.plateOptPx = nan; }},
        OddCase{"zero_widths", [](CalcRecord& r) { r.frameFarWidth = 0; r.frameNearWidth = 0; r.fieldOpt = 0; }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kadrion
