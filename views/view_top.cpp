#include "view_top.h"

#include <QFontMetrics>
#include <QPoint>
#include <QRect>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "canvas.h"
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

    const SceneLayout layout = layoutScene(record_, hasRecord_, w, h, cameraLeftFromCar_);
    if (layout.hasScene)
        drawScene(canvas, layout, w, h);
    drawViewFrame(canvas, w, h);
    drawWarningsPanel(canvas, h);
}

void CViewTop::drawScene(Canvas& canvas, const SceneLayout& layout, int w, int h) const
{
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
        drawInfo(canvas, layout);
    drawCamera(canvas, layout);
    drawDistanceRuler(canvas, layout, w, h);
    drawOffsetRuler(canvas, layout, w, h);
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

void CViewTop::drawInfo(Canvas& canvas, const SceneLayout& layout) const
{
    const double s = layout.scale;
    const int yc = layout.roadCentreY;
    const double halfB = record_.roadWidth / 2;
    const bool mirrored = cameraLeftFromCar_ != 0;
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
    const int ym = truncToInt((yc + layout.cameraY) / 2);

    canvas.setTextAlign(TextHAlign::Right, TextVAlign::Top);
    canvas.textOut(truncToInt(layout.cameraX), ym, qs("h = " + formatFixed(record_.h, 1) + " м"));

    canvas.setTextAlign(TextHAlign::Center, TextVAlign::Top);
    canvas.textOut(truncToInt((layout.cameraX + layout.plateX) / 2), ym,
                   qs("L = " + formatFixed(record_.L, 1) + " м"));

    canvas.setTextAlign(TextHAlign::Center, TextVAlign::Bottom);
    const int dLx = layout.hasPath ? truncToInt((layout.pathFarX + layout.pathNearX) / 2) : 40;
    const int dLy = mirrored ? truncToInt(yc - halfB * s - 40) : truncToInt(yc + halfB * s + 35);
    canvas.textOut(dLx, dLy, qs("dL = " + formatFixed(layout.dL, 1) + " м"));

    // H and F stand one under the other, the first ending at the camera's column.
    const QString heightText = qs("H = " + formatFixed(record_.HStand, 1) + " м");
    const QSize heightExtent = canvas.textExtent(heightText);
    const int x = truncToInt(layout.cameraX - heightExtent.width());
    const double yOffset = mirrored ? -40 : 10;
    canvas.setTextAlign(TextHAlign::Left, TextVAlign::Top);
    canvas.textOut(x, truncToInt(layout.cameraY + yOffset), heightText);
    canvas.textOut(x, truncToInt(heightExtent.height() + layout.cameraY + yOffset),
                   qs("F = " + formatFixed(record_.F * 1000, 1) + " мм"));
}

void CViewTop::drawCamera(Canvas& canvas, const SceneLayout& layout) const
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
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, Qt::black});
    canvas.selectBrush(cameraColour);
    canvas.polygon(corners);
}

void CViewTop::drawDistanceRuler(Canvas& canvas, const SceneLayout& layout, int w, int h) const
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

    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, rulerColour});
    canvas.selectFont(normalFont());
    canvas.setTextColour(textColour());
    canvas.setTextAlign(TextHAlign::Center, TextVAlign::Top);
    line(canvas, {rnd(cameraX), y}, {rnd(s), y});

    // Labels are thinned out when the metres get too dense to read.
    const double q = (cameraX - s) / s;
    const bool thinned = q > 20;
    const long long labelStep = q > 50 ? 10 : 2;
    if (!(cameraX > s))
        return;
    auto ends = [&](double x) { return x <= 0 || x - s <= s; };
    const long long first = firstTickWithin(cameraX, s, w + rulerMargin);
    if (first > 0 && ends(cameraX - double(first - 1) * s))
        return;   // the ruler ends right of the view
    for (long long i = first; i < first + maxRulerTicks; ++i) {
        const double x = cameraX - double(i) * s;
        const int tx = truncToInt(x);
        if (!thinned) {
            line(canvas, {tx, y}, {tx, y + 3});
            canvas.textOut(tx, y + 5, qs(formatInt(i)));
        } else if (i % labelStep == 0) {
            line(canvas, {tx, y}, {tx, y + 5});
            canvas.textOut(tx, y + 7, qs(formatInt(i)));
        } else {
            line(canvas, {tx, y}, {tx, y + 3});
        }
        if (ends(x))
            break;
    }
}

void CViewTop::drawOffsetRuler(Canvas& canvas, const SceneLayout& layout, int w, int h) const
{
    const double s = layout.scale;
    const double yc = layout.roadCentreY;
    const int X = w - 10;
    const double yStart = cameraLeftFromCar_ == 0 ? layout.cameraY : yc;
    const double yEnd = cameraLeftFromCar_ == 0 ? yc - s : layout.cameraY - s;

    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, rulerColour});
    canvas.selectFont(normalFont());
    canvas.setTextColour(textColour());
    canvas.setTextAlign(TextHAlign::Right, TextVAlign::Top);
    line(canvas, {X, rnd(yStart)}, {X, rnd(yEnd)});

    const long long labelStep = record_.alongRoad > 60 ? 5 : 2;
    if (!(yStart > yEnd))
        return;
    auto ends = [&](double y) { return y <= 0 || y - s <= yEnd; };
    const long long first = firstTickWithin(yStart, s, h + rulerMargin);
    if (first > 0 && ends(yStart - double(first - 1) * s))
        return;   // the ruler ends below the view
    for (long long i = first; i < first + maxRulerTicks; ++i) {
        const double y = yStart - double(i) * s;
        line(canvas, {X, truncToInt(y)}, {X - 3, truncToInt(y)});
        if (i % labelStep == 0)
            canvas.textOut(X - 5, truncToInt(y - 7), qs(formatInt(i)));
        if (ends(y))
            break;
    }
}

void CViewTop::drawWarningsPanel(Canvas& canvas, int h) const
{
    if (warnings_.empty())
        return;
    canvas.setTextAlign(TextHAlign::Left, TextVAlign::Top);
    canvas.setBackgroundMode(BackgroundMode::Transparent);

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
    const QString header = QStringLiteral("Предупреждения и рекомендации:");
    int headerHeight = 0;
    {
        Canvas::Scope scope(canvas);
        canvas.selectFont(underlineFont());
        headerHeight = canvas.textExtent(header).height();
        canvas.setTextColour(panelHeaderColour);
        canvas.textOut(panelX, mirrored ? 6 : h - total - headerHeight - 2, header);
    }

    int y = mirrored ? headerHeight + 8 : h - total;
    for (const WarningEntry& entry : warnings_.entries()) {
        y += 2;
        for (int k = 0; k < 3; ++k) {
            if (entry.texts[k].empty())
                continue;
            Canvas::Scope scope(canvas);
            canvas.selectFont(lineFont(entry, k));
            const QString text = qs(entry.texts[k]);
            canvas.setTextColour(toQColor(entry.colours[k]));
            canvas.textOut(panelX, y, text);
            y += canvas.textExtent(text).height() + 1;
        }
    }
}

}  // namespace kadrion
