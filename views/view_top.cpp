// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_top.h"

#include <QFontMetrics>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"
#include "language.h"
#include "text_rules.h"

namespace kadrion {

namespace {

constexpr QColor carBodyColour{20, 170, 250};
constexpr QColor carCabinColour{130, 200, 200};
constexpr QColor roadColour{230, 230, 230};
constexpr QColor cameraColour{150, 220, 150};
constexpr QColor laneLineColour{180, 180, 180};
constexpr QColor pathBandColour{240, 255, 225};
constexpr QColor fieldEdgeColour{70, 110, 65};
constexpr QColor fieldFillColour{154, 250, 100};
constexpr QColor pathBoundaryColour{200, 190, 115};
constexpr QColor frameEdgeColour{220, 90, 25};
constexpr QColor zoneEdgeColour{30, 205, 30};
constexpr QColor roadEdgeColour{100, 100, 100};
constexpr QColor infoLineColour{120, 160, 125};
constexpr QColor rulerColour{50, 50, 50};
constexpr QColor panelHeaderColour{50, 50, 50};
constexpr QColor plateRimColour{50, 50, 50};
constexpr QColor plateFaceColour{240, 240, 240};

constexpr double laneLineInsetM = 0.6;      // lane lines stand 0.6 m inside the lane edges
constexpr double laneLinesMaxL = 50.0;      // no lane lines from this distance on
constexpr double farFrameSidesMaxL = 5.0;   // sight lines to the far frame edge up to this L
constexpr int pathBandHeight = 40;
constexpr double cameraLengthM = 0.7;
constexpr double cameraWidthM = 0.26;
constexpr int panelX = 6;
constexpr int textGap = 4;   // least gap between the scheme's texts, px

// Rulers: ticks that cannot show are skipped, and a ruler of absurd scale stops after this many
// ticks instead of walking millions of them.
constexpr double rulerMargin = 200;
constexpr long long maxRulerTicks = 100000;

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

QPoint rndPoint(PointD p)
{
    return QPoint(rnd(p.x), rnd(p.y));
}

void line(Canvas& canvas, QPoint from, QPoint to)
{
    canvas.moveTo(from.x(), from.y());
    canvas.lineTo(to.x(), to.y());
}

// First index i >= 0 whose position start - i * step is not beyond limit.
long long firstTickWithin(double start, double step, double limit)
{
    if (!(start > limit) || !(step > 0))
        return 0;
    const double k = std::ceil((start - limit) / step);
    return k < 1e15 ? static_cast<long long>(k) : static_cast<long long>(1e15);
}

std::array<QPoint, 4> cameraCorners(const SceneLayout& layout);

}  // namespace

CViewTop::CViewTop(QWidget* parent)
    : CViewBase(parent)
{
    record_ = defaultRecord();
}

void CViewTop::setShowCar(bool show)
{
    if (showCar_ == show)
        return;
    showCar_ = show;
    update();
}

void CViewTop::setShowPath(bool show)
{
    if (showPath_ == show)
        return;
    showPath_ = show;
    update();
}

void CViewTop::setShowInfo(bool show)
{
    if (showInfo_ == show)
        return;
    showInfo_ = show;
    update();
}

void CViewTop::setCameraLeftFromCar(int left)
{
    const int value = left != 0 ? 1 : 0;
    if (cameraLeftFromCar_ == value)
        return;
    cameraLeftFromCar_ = value;
    update();
}

void CViewTop::setWarnings(const WarningList& list)
{
    // Every pass hands a list over; an unchanged one must not cost a second paint.
    if (warnings_.entries() == list.entries())
        return;
    warnings_ = list;
    update();
}

SceneLayout CViewTop::currentLayout() const
{
    return layoutScene(record_, hasRecord_, width(), height(), cameraLeftFromCar_);
}

void CViewTop::paintPicture(Canvas& canvas, int w, int h) const
{
    fillBackground(canvas, w, h);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextAlign(TextHAlign::Left, TextVAlign::Top);
    canvas.setTextColour(textColour());

    const std::vector<PanelLine> panel = warningsPanelLines(canvas, h);
    const SceneLayout layout = layoutScene(record_, hasRecord_, w, h, cameraLeftFromCar_);
    if (layout.hasScene)
        drawScene(canvas, layout, w, h, panel);
    drawViewFrame(canvas, w, h);
    drawWarningsPanel(canvas, panel);
}

void CViewTop::drawScene(Canvas& canvas, const SceneLayout& layout, int w, int h,
                         const std::vector<PanelLine>& panel) const
{
    // The texts are planned before anything is drawn. The panel stays as it is; a ruler label
    // cut by the view's edge moves along the edge into the view; an information label cut or
    // run into another text, a ruler or the camera moves to the nearest place clear of them all.
    // Each is left out when no such place exists. Texts keep a small gap between them.
    const LabelBox view{0, 0, w, h};
    const LabelBox inside{1, 1, w - 1, h - 1};
    std::vector<LabelBox> taken;
    for (const PanelLine& line : panel) {
        Canvas::Scope fontScope(canvas);
        canvas.selectFont(*line.font);
        taken.push_back(textCell(panelX, line.y, canvas.textExtent(line.text), TextHAlign::Left,
                                 TextVAlign::Top).widened(textGap));
    }
    SchemeRuler distance = distanceRuler(layout, w, h);
    SchemeRuler offset = offsetRuler(layout, w, h);
    auto cellOf = [&](const SchemeText& text) {
        return textCell(text.x, text.y, canvas.textExtent(text.text), text.hAlign, text.vAlign);
    };
    {
        Canvas::Scope fontScope(canvas);
        canvas.selectFont(normalFont());
        for (auto [ruler, freedom] : {std::pair{&distance, LabelFreedom::Horizontal},
                                      std::pair{&offset, LabelFreedom::Vertical}}) {
            for (SchemeText& label : ruler->labels) {
                const LabelBox cell = cellOf(label);
                if (!overlaps(cell, view))
                    continue;   // beyond the view: never seen
                const std::optional<LabelShift> shift = nearestClearShift(cell, inside, taken, freedom);
                if (!shift) {
                    label.shown = false;
                    continue;
                }
                label.x += shift->dx;
                label.y += shift->dy;
                taken.push_back(cell.moved(shift->dx, shift->dy).widened(textGap));
            }
        }
    }

    InfoTexts info;
    if (showInfo_) {
        for (const SchemeRuler* ruler : {&distance, &offset}) {
            // The ruler's line with its ticks.
            const QPoint a = ruler->from;
            const QPoint b = ruler->to;
            taken.push_back(ruler == &distance
                                ? LabelBox{std::min(a.x(), b.x()), a.y(), std::max(a.x(), b.x()) + 1, a.y() + 6}
                                : LabelBox{a.x() - 3, std::min(a.y(), b.y()), a.x() + 1, std::max(a.y(), b.y()) + 1});
        }
        const std::array<QPoint, 4> body = cameraCorners(layout);
        LabelBox camera{body[0].x(), body[0].y(), body[0].x() + 1, body[0].y() + 1};
        for (const QPoint& p : body)
            camera = {std::min(camera.left, p.x()), std::min(camera.top, p.y()), std::max(camera.right, p.x() + 1),
                      std::max(camera.bottom, p.y() + 1)};
        taken.push_back(camera);

        // The information stands left of the offset ruler's column.
        const LabelBox infoArea{1, 1, std::min(w - 1, offset.from.x() - 3 - textGap), h - 1};
        info = infoTexts(canvas, layout);
        Canvas::Scope fontScope(canvas);
        canvas.selectFont(normalFont());
        for (SchemeText* text : {&info.offset, &info.distance, &info.path}) {
            const LabelBox cell = cellOf(*text);
            const std::optional<LabelShift> shift = nearestClearShift(cell, infoArea, taken, LabelFreedom::Both);
            if (!shift) {
                text->shown = false;
                continue;
            }
            text->x += shift->dx;
            text->y += shift->dy;
            taken.push_back(cell.moved(shift->dx, shift->dy).widened(textGap));
        }
        const LabelBox upper = cellOf(info.height);
        const LabelBox lower = cellOf(info.focal);
        const LabelBox block{std::min(upper.left, lower.left), upper.top, std::max(upper.right, lower.right),
                             lower.bottom};
        const std::optional<LabelShift> shift = nearestClearShift(block, infoArea, taken, LabelFreedom::Both);
        for (SchemeText* text : {&info.height, &info.focal}) {
            text->shown = shift.has_value();
            if (shift) {
                text->x += shift->dx;
                text->y += shift->dy;
            }
        }
    }

    drawLaneBand(canvas, layout, w);
    if (showPath_ && layout.hasPath)
        drawPathBands(canvas, layout);
    drawRecognitionField(canvas, layout);
    if (showPath_ && layout.hasPath)
        drawPathBoundaries(canvas, layout);
    drawFrameAndZoneEdges(canvas, layout);
    drawFrameSides(canvas, layout);
    if (showCar_)
        drawCar(canvas, layout);
    drawRoadEdges(canvas, layout, w);
    if (showInfo_)
        drawInfo(canvas, layout, info);
    drawCamera(canvas, layout);
    drawRuler(canvas, distance);
    drawRuler(canvas, offset);
}

void CViewTop::drawLaneBand(Canvas& canvas, const SceneLayout& layout, int w) const
{
    const double s = layout.scale;
    const double yc = layout.roadCentreY;
    const double halfB = record_.roadWidth / 2;
    canvas.fillRect(0, rnd(yc - halfB * s), w, rnd(yc + halfB * s), roadColour);

    if (halfB > laneLineInsetM && record_.L < laneLinesMaxL) {
        Canvas::Scope scope(canvas);
        canvas.selectPen({PenStyle::Dash, 1, laneLineColour});
        const int upper = truncToInt(yc - (halfB - laneLineInsetM) * s);
        const int lower = truncToInt(yc + (halfB - laneLineInsetM) * s);
        line(canvas, {0, upper}, {w, upper});
        line(canvas, {0, lower}, {w, lower});
    }
}

void CViewTop::drawPathBands(Canvas& canvas, const SceneLayout& layout) const
{
    // The stretch of road along which the plate is recognised, marked on both sides of the lane.
    const double s = layout.scale;
    const double yc = layout.roadCentreY;
    const double halfB = record_.roadWidth / 2;
    const int x0 = rnd(layout.pathNearX);
    const int width = truncToInt(layout.pathFarX - layout.pathNearX + 0.5);
    const int upperTop = rnd(yc - halfB * s - pathBandHeight);
    const int lowerTop = rnd(yc + halfB * s);
    canvas.fillSolidRect(x0 + width, upperTop, x0, upperTop + pathBandHeight, pathBandColour);
    canvas.fillSolidRect(x0 + width, lowerTop, x0, lowerTop + pathBandHeight, pathBandColour);
}

void CViewTop::drawRecognitionField(Canvas& canvas, const SceneLayout& layout) const
{
    // Beyond this wedge the quadrilateral means nothing; dL is measured from it all the same.
    const double limit = std::atan(record_.fieldOpt / 2 / record_.L);
    if (!(std::abs(record_.wedgeAngleRoad) <= limit && std::abs(record_.wedgeAngleOuter) <= limit))
        return;
    const std::array<QPoint, 4> points{rndPoint(layout.quad[0]), rndPoint(layout.quad[1]),
                                       rndPoint(layout.quad[2]), rndPoint(layout.quad[3])};
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, fieldEdgeColour});
    canvas.selectBrush(fieldFillColour);
    canvas.polygon(points);
}

void CViewTop::drawPathBoundaries(Canvas& canvas, const SceneLayout& layout) const
{
    const double s = layout.scale;
    const double yc = layout.roadCentreY;
    const double halfB = record_.roadWidth / 2;
    const int bottom = rnd(yc + halfB * s + pathBandHeight);
    const int top = rnd(yc - halfB * s - pathBandHeight);
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 2, pathBoundaryColour});
    for (double x : {layout.pathNearX, layout.pathFarX})
        line(canvas, {rnd(x), bottom}, {rnd(x), top});
}

void CViewTop::drawFrameAndZoneEdges(Canvas& canvas, const SceneLayout& layout) const
{
    {
        Canvas::Scope scope(canvas);
        canvas.selectPen({PenStyle::Solid, 2, frameEdgeColour});
        for (const SceneEdge& edge : {layout.frameNearEdge, layout.frameFarEdge})
            line(canvas, rndPoint(edge.first), rndPoint(edge.second));
    }
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 2, zoneEdgeColour});
    for (const SceneEdge& edge : {layout.zoneNearEdge, layout.zoneFarEdge})
        line(canvas, rndPoint(edge.first), rndPoint(edge.second));
}

void CViewTop::drawFrameSides(Canvas& canvas, const SceneLayout& layout) const
{
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, fieldEdgeColour});
    const QPoint camera(rnd(layout.cameraX), rnd(layout.cameraY));
    line(canvas, camera, rndPoint(layout.frameNearEdge.first));
    line(canvas, camera, rndPoint(layout.frameNearEdge.second));
    if (record_.L <= farFrameSidesMaxL) {
        line(canvas, camera, rndPoint(layout.frameFarEdge.first));
        line(canvas, camera, rndPoint(layout.frameFarEdge.second));
    }
    line(canvas, rndPoint(layout.frameNearEdge.second), rndPoint(layout.frameFarEdge.second));
    line(canvas, rndPoint(layout.frameNearEdge.first), rndPoint(layout.frameFarEdge.first));
}

void CViewTop::drawCar(Canvas& canvas, const SceneLayout& layout) const
{
    // The car faces the pole with its plate at the plate point.
    const double s = layout.scale;
    const int X = rnd(layout.plateX);
    const int Y = layout.roadCentreY;
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, Qt::black});
    canvas.selectBrush(Qt::white);

    // A body part: outlined, then its inside filled again, one pixel in from each real side.
    struct Part {
        double left, top, right, bottom;   // offsets in metres from (X, Y)
        QColor fill;
    };
    auto outline = [&](double l, double t, double r, double b) {
        return QRect(QPoint(truncToInt(X + l * s), truncToInt(Y + t * s)),
                     QPoint(truncToInt(X + r * s), truncToInt(Y + b * s)));
    };

    // Body: its right side is the plate column itself.
    canvas.rectangle(truncToInt(X - 3.2 * s), truncToInt(Y - 0.75 * s), X, truncToInt(Y + 0.75 * s));
    canvas.fillRect(truncToInt(X - 3.2 * s + 1), truncToInt(Y - 0.75 * s + 1), X - 1, truncToInt(Y + 0.75 * s - 1),
                    carBodyColour);

    const Part cabin{-3.0, -0.7, -0.9, 0.7, carCabinColour};
    const Part roof{-2.8, -0.6, -1.2, 0.6, carBodyColour};
    QRect corners[2];
    int k = 0;
    for (const Part& part : {cabin, roof}) {
        const QRect r = outline(part.left, part.top, part.right, part.bottom);
        // QRect's right()/bottom() are the corners as given here (built from two points).
        canvas.rectangle(r.left(), r.top(), r.right(), r.bottom());
        canvas.fillRect(truncToInt(X + part.left * s + 1), truncToInt(Y + part.top * s + 1),
                        truncToInt(X + part.right * s - 1), truncToInt(Y + part.bottom * s - 1), part.fill);
        corners[k++] = r;
    }

    // Pillars from the cabin's corners to the roof's: top-left, bottom-left, bottom-right, top-right.
    const QRect& c = corners[0];
    const QRect& r = corners[1];
    line(canvas, c.topLeft(), r.topLeft());
    line(canvas, c.bottomLeft(), r.bottomLeft());
    line(canvas, c.bottomRight(), r.bottomRight());
    line(canvas, c.topRight(), r.topRight());

    // Wheels: front and rear, first above then below the body.
    const int yT = truncToInt(Y - 0.75 * s - 1);
    const int yB = truncToInt(Y + 0.75 * s);
    for (int y : {yT, yB}) {
        line(canvas, {truncToInt(X - 0.4 * s), y}, {truncToInt(X - 0.9 * s), y});
        line(canvas, {truncToInt(X - 2.6 * s), y}, {truncToInt(X - 3.1 * s), y});
    }

    // The plate: a dark rim with a light face.
    canvas.fillSolidRect(X - 2, truncToInt(Y - 0.3 * s), X + 1, truncToInt(Y + 0.3 * s), plateRimColour);
    canvas.fillSolidRect(X - 1, truncToInt(Y - 0.3 * s), X, truncToInt(Y + 0.3 * s), plateFaceColour);
}

void CViewTop::drawRoadEdges(Canvas& canvas, const SceneLayout& layout, int w) const
{
    const double s = layout.scale;
    const double yc = layout.roadCentreY;
    const double halfB = record_.roadWidth / 2;
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, roadEdgeColour});
    const int upper = truncToInt(yc - halfB * s);
    const int lower = truncToInt(yc + halfB * s);
    line(canvas, {0, upper}, {w, upper});
    line(canvas, {0, lower}, {w, lower});
}

CViewTop::InfoTexts CViewTop::infoTexts(Canvas& canvas, const SceneLayout& layout) const
{
    const double s = layout.scale;
    const int yc = layout.roadCentreY;
    const double halfB = record_.roadWidth / 2;
    const bool mirrored = cameraLeftFromCar_ != 0;
    Canvas::Scope fontScope(canvas);
    canvas.selectFont(normalFont());
    const int ym = truncToInt((yc + layout.cameraY) / 2);

    InfoTexts out;
    out.offset = {truncToInt(layout.cameraX), ym, i18n::translate("TopView", "h = %1 м").arg(qs(formatFixed(record_.h, 1))), TextHAlign::Right,
                  TextVAlign::Top};
    out.distance = {truncToInt((layout.cameraX + layout.plateX) / 2), ym, i18n::translate("TopView", "L = %1 м").arg(qs(formatFixed(record_.L, 1))),
                    TextHAlign::Center, TextVAlign::Top};
    const int dLx = layout.hasPath ? truncToInt((layout.pathFarX + layout.pathNearX) / 2) : 40;
    const int dLy = mirrored ? truncToInt(yc - halfB * s - 40) : truncToInt(yc + halfB * s + 35);
    out.path = {dLx, dLy, i18n::translate("TopView", "dL = %1 м").arg(qs(formatFixed(layout.dL, 1))), TextHAlign::Center, TextVAlign::Bottom};

    // H and F stand one under the other, the first ending at the camera's column.
    const QString heightText = i18n::translate("TopView", "H = %1 м").arg(qs(formatFixed(record_.HStand, 1)));
    const QSize heightExtent = canvas.textExtent(heightText);
    const int x = truncToInt(layout.cameraX - heightExtent.width());
    const double yOffset = mirrored ? -40 : 10;
    out.height = {x, truncToInt(layout.cameraY + yOffset), heightText};
    out.focal = {x, truncToInt(heightExtent.height() + layout.cameraY + yOffset),
                 i18n::translate("TopView", "F = %1 мм").arg(qs(formatFixed(record_.F * 1000, 1)))};
    return out;
}

void CViewTop::drawInfo(Canvas& canvas, const SceneLayout& layout, const InfoTexts& texts) const
{
    const int yc = layout.roadCentreY;
    {   // the triangle of the along-road distance, the offset h and the distance L
        Canvas::Scope scope(canvas);
        canvas.selectPen({PenStyle::Dash, 1, infoLineColour});
        canvas.moveTo(rnd(layout.plateX), yc);
        canvas.lineTo(rnd(layout.cameraX), yc);
        canvas.lineTo(rnd(layout.cameraX), rnd(layout.cameraY));
        canvas.lineTo(rnd(layout.plateX), yc);
    }

    Canvas::Scope scope(canvas);
    canvas.selectFont(normalFont());
    canvas.setTextColour(textColour());
    for (const SchemeText* text : {&texts.offset, &texts.distance, &texts.path, &texts.height, &texts.focal}) {
        canvas.setTextAlign(text->hAlign, text->vAlign);
        if (text->shown)
            canvas.textOut(text->x, text->y, text->text);
    }
}

namespace {

std::array<QPoint, 4> cameraCorners(const SceneLayout& layout)
{
    // A 0.7 x 0.26 m box centred on the camera and turned along the axis.
    const double s = layout.scale;
    const double rho = std::sqrt((cameraWidthM * s) * (cameraWidthM * s) * 0.25
                                 + (cameraLengthM * s) * (cameraLengthM * s) * 0.25);
    const double phi = std::atan(cameraWidthM * s / (cameraLengthM * s));
    const double pi = std::numbers::pi;
    const double t1 = layout.axisAngle + phi;
    const double t2 = t1 + pi - 2 * phi;
    const double t3 = t2 + 2 * phi;
    const double t4 = t3 + pi - 2 * phi;
    std::array<QPoint, 4> corners;
    int k = 0;
    for (double t : {t1, t2, t3, t4})
        corners[k++] = QPoint(rnd(layout.cameraX + rho * std::cos(t)), rnd(layout.cameraY + rho * std::sin(t)));
    return corners;
}

}  // namespace

void CViewTop::drawCamera(Canvas& canvas, const SceneLayout& layout) const
{
    const std::array<QPoint, 4> corners = cameraCorners(layout);
    Canvas::Scope penScope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, Qt::black});
    Canvas::Scope brushScope(canvas);
    canvas.selectBrush(cameraColour);
    canvas.polygon(corners);
}

CViewTop::SchemeRuler CViewTop::distanceRuler(const SceneLayout& layout, int w, int h) const
{
    const double s = layout.scale;
    const double yc = layout.roadCentreY;
    const double halfB = record_.roadWidth / 2;
    const double cameraX = layout.cameraX;

    int y = cameraLeftFromCar_ == 0 ? truncToInt(yc - halfB * s - 40) : truncToInt(yc + halfB * s + 40);
    if (y < 1)
        y = 1;
    if (y > h - 20)
        y = h - 20;

    SchemeRuler ruler;
    ruler.from = {rnd(cameraX), y};
    ruler.to = {rnd(s), y};

    // Labels are thinned out when the metres get too dense to read.
    const double q = (cameraX - s) / s;
    const bool thinned = q > 20;
    const long long labelStep = q > 50 ? 10 : 2;
    if (!(cameraX > s))
        return ruler;
    auto ends = [&](double x) { return x <= 0 || x - s <= s; };
    const long long first = firstTickWithin(cameraX, s, w + rulerMargin);
    if (first > 0 && ends(cameraX - double(first - 1) * s))
        return ruler;   // the ruler ends right of the view
    auto labelled = [&](int tx, int length, long long i) {
        ruler.ticks.push_back({{tx, y}, {tx, y + length}, int(ruler.labels.size())});
        ruler.labels.push_back({tx, y + length + 2, qs(formatInt(i)), TextHAlign::Center, TextVAlign::Top});
    };
    for (long long i = first; i < first + maxRulerTicks; ++i) {
        const double x = cameraX - double(i) * s;
        const int tx = truncToInt(x);
        if (!thinned)
            labelled(tx, 3, i);
        else if (i % labelStep == 0)
            labelled(tx, 5, i);
        else
            ruler.ticks.push_back({{tx, y}, {tx, y + 3}});
        if (ends(x))
            break;
    }
    return ruler;
}

CViewTop::SchemeRuler CViewTop::offsetRuler(const SceneLayout& layout, int w, int h) const
{
    const double s = layout.scale;
    const double yc = layout.roadCentreY;
    const int X = w - 10;
    const double yStart = cameraLeftFromCar_ == 0 ? layout.cameraY : yc;
    const double yEnd = cameraLeftFromCar_ == 0 ? yc - s : layout.cameraY - s;

    SchemeRuler ruler;
    ruler.from = {X, rnd(yStart)};
    ruler.to = {X, rnd(yEnd)};

    const long long labelStep = record_.alongRoad > 60 ? 5 : 2;
    if (!(yStart > yEnd))
        return ruler;
    auto ends = [&](double y) { return y <= 0 || y - s <= yEnd; };
    const long long first = firstTickWithin(yStart, s, h + rulerMargin);
    if (first > 0 && ends(yStart - double(first - 1) * s))
        return ruler;   // the ruler ends below the view
    for (long long i = first; i < first + maxRulerTicks; ++i) {
        const double y = yStart - double(i) * s;
        RulerTick tick{{X, truncToInt(y)}, {X - 3, truncToInt(y)}};
        if (i % labelStep == 0) {
            tick.label = int(ruler.labels.size());
            ruler.labels.push_back({X - 5, truncToInt(y - 7), qs(formatInt(i)), TextHAlign::Right, TextVAlign::Top});
        }
        ruler.ticks.push_back(tick);
        if (ends(y))
            break;
    }
    return ruler;
}

void CViewTop::drawRuler(Canvas& canvas, const SchemeRuler& ruler) const
{
    Canvas::Scope penScope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, rulerColour});
    Canvas::Scope fontScope(canvas);
    canvas.selectFont(normalFont());
    canvas.setTextColour(textColour());
    line(canvas, ruler.from, ruler.to);
    for (const RulerTick& tick : ruler.ticks) {
        line(canvas, tick.from, tick.to);
        if (tick.label < 0)
            continue;
        const SchemeText& label = ruler.labels[std::size_t(tick.label)];
        canvas.setTextAlign(label.hAlign, label.vAlign);
        if (label.shown)
            canvas.textOut(label.x, label.y, label.text);
    }
}

std::vector<CViewTop::PanelLine> CViewTop::warningsPanelLines(Canvas& canvas, int h) const
{
    std::vector<PanelLine> lines;
    if (warnings_.empty())
        return lines;

    auto lineFont = [&](const WarningEntry& entry, int k) -> const QFont& {
        return entry.bold[k] ? boldFont() : normalFont();
    };
    // A text's height is its font's cell height, whatever the text.
    auto lineHeight = [&](const WarningEntry& entry, int k) { return QFontMetrics(lineFont(entry, k)).height(); };

    int total = 6;
    for (const WarningEntry& entry : warnings_.entries()) {
        total += 2;
        for (int k = 0; k < 3; ++k)
            if (!entry.texts[k].empty())
                total += lineHeight(entry, k) + 1;
    }

    // The panel stands on the side of the picture away from the plate's track.
    const bool mirrored = cameraLeftFromCar_ != 0;
    const QString header = i18n::translate("TopView", "Предупреждения и рекомендации:");
    int headerHeight = 0;
    {
        Canvas::Scope scope(canvas);
        canvas.selectFont(underlineFont());
        headerHeight = canvas.textExtent(header).height();
    }
    lines.push_back({mirrored ? 6 : h - total - headerHeight - 2, header, &underlineFont(), panelHeaderColour});

    int y = mirrored ? headerHeight + 8 : h - total;
    for (const WarningEntry& entry : warnings_.entries()) {
        y += 2;
        for (int k = 0; k < 3; ++k) {
            if (entry.texts[k].empty())
                continue;
            lines.push_back({y, qs(entry.texts[k]), &lineFont(entry, k), toQColor(entry.colours[k])});
            y += lineHeight(entry, k) + 1;
        }
    }
    return lines;
}

void CViewTop::drawWarningsPanel(Canvas& canvas, const std::vector<PanelLine>& lines) const
{
    if (lines.empty())
        return;
    canvas.setTextAlign(TextHAlign::Left, TextVAlign::Top);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    for (const PanelLine& line : lines) {
        Canvas::Scope fontScope(canvas);
        canvas.selectFont(*line.font);
        canvas.setTextColour(line.colour);
        canvas.textOut(panelX, line.y, line.text);
    }
}

}  // namespace kadrion
