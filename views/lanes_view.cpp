// SPDX-License-Identifier: GPL-3.0-or-later
#include "lanes_view.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

#include "label_place.h"
#include "language.h"
#include "text_rules.h"

namespace kadrion {

namespace {

constexpr QColor backgroundColour{255, 255, 255};
constexpr QColor roadColour{225, 225, 225};
constexpr QColor roadEdgeColour{90, 90, 90};
constexpr QColor laneLineColour{150, 150, 150};
constexpr QColor bandColour{160, 215, 160};
constexpr QColor bandHatchColour{30, 100, 30};
constexpr QColor shadowColour{235, 150, 140};
constexpr QColor shadowHatchColour{120, 20, 20};
constexpr QColor frameEdgeColour{220, 90, 25};
constexpr QColor cameraColour{20, 20, 20};
constexpr QColor textColour{0, 40, 80};
constexpr QColor plateColour{20, 20, 20};

constexpr int marginLeft = 70;      // lane names
constexpr int marginRight = 12;
constexpr int marginTop = 8;
constexpr int rulerHeight = 22;
constexpr int hatchStep = 6;
constexpr double behindPoleM = 3.0;     // road shown behind the pole
constexpr double sideMarginM = 1.0;
constexpr int labelGap = 2;

QString metres(double v, int decimals = 1)
{
    // "-0" is no distance: a value that rounds to zero is shown as 0.
    const double unit = std::pow(10.0, -decimals) / 2;
    return QString::fromStdString(formatFixed(std::fabs(v) < unit ? 0.0 : v, decimals));
}

// The part of a convex polygon inside [x0, x1] x [y0, y1] (metres).
std::vector<std::array<double, 2>> clipToView(std::vector<std::array<double, 2>> poly, double x0, double x1, double y0,
                                              double y1)
{
    // Each side keeps k * (p[axis] - limit) <= 0.
    const auto side = [&](int axis, double limit, double k) {
        std::vector<std::array<double, 2>> out;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const auto& a = poly[i];
            const auto& b = poly[(i + 1) % poly.size()];
            const double fa = k * (a[axis] - limit), fb = k * (b[axis] - limit);
            if (fa <= 0)
                out.push_back(a);
            if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) {
                const double t = fa / (fa - fb);
                out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
            }
        }
        poly = out;
    };
    side(0, x0, -1);
    side(0, x1, 1);
    side(1, y0, -1);
    side(1, y1, 1);
    return poly;
}

LabelBox boxOf(const Canvas& canvas, int x, int y, const QString& text, TextHAlign h, TextVAlign v)
{
    return textCell(x, y, canvas.textExtent(text), h, v);
}

// Texts placed one after another, each moved off the ones before it and kept inside the view.
class Labels {
public:
    explicit Labels(Canvas& canvas) : canvas_(canvas), area_{0, 0, canvas.width(), canvas.height()} {}
    void reserve(const LabelBox& box) { placed_.push_back(box); }
    void put(int x, int y, const QString& text, TextHAlign h, TextVAlign v, LabelFreedom freedom = LabelFreedom::Both)
    {
        LabelBox box = boxOf(canvas_, x, y, text, h, v);
        std::vector<LabelBox> obstacles;
        for (const LabelBox& b : placed_)
            obstacles.push_back(b.widened(labelGap));
        const std::optional<LabelShift> shift = nearestClearShift(box, area_, obstacles, freedom);
        if (!shift)
            return;     // no room: a label left out is better than one over another
        canvas_.setTextAlign(h, v);
        canvas_.textOut(x + shift->dx, y + shift->dy, text);
        placed_.push_back(box.moved(shift->dx, shift->dy));
    }

private:
    Canvas& canvas_;
    LabelBox area_;
    std::vector<LabelBox> placed_;
};

// 45-degree lines (rising, or both ways when crossed) over [l, r) x [t, b).
void hatch(Canvas& canvas, int l, int t, int r, int b, bool crossed)
{
    if (r - l < 2 || b - t < 2)
        return;
    const int w = r - 1 - l;
    const int h = b - 1 - t;
    // Lines x + y = c (rising) for c over the rectangle, clipped to it.
    for (int c = hatchStep / 2; c < w + h; c += hatchStep) {
        const int xa = std::max(0, c - h), xb = std::min(w, c);
        canvas.moveTo(l + xa, t + c - xa);
        canvas.lineTo(l + xb, t + c - xb);
        if (crossed) {
            canvas.moveTo(l + xa, b - 1 - (c - xa));
            canvas.lineTo(l + xb, b - 1 - (c - xb));
        }
    }
}

void drawRoad(Canvas& canvas, const LanesLayout& L, const LanesResult& r)
{
    Canvas::Scope scope(canvas);
    const int n = int(r.lanes.size());
    const int top = L.py(r.edge);
    const int bottom = L.py(r.edge + n * r.laneWidth);
    canvas.fillSolidRect(L.plot.left(), top, L.plot.right() + 1, bottom, roadColour);
    canvas.selectPen(CanvasPen{PenStyle::Solid, 1, roadEdgeColour});
    canvas.moveTo(L.plot.left(), top);
    canvas.lineTo(L.plot.right() + 1, top);
    canvas.moveTo(L.plot.left(), bottom);
    canvas.lineTo(L.plot.right() + 1, bottom);
    canvas.selectPen(CanvasPen{PenStyle::Dash, 1, laneLineColour});
    for (int i = 1; i < n; ++i) {
        const int y = L.py(r.edge + i * r.laneWidth);
        canvas.moveTo(L.plot.left(), y);
        canvas.lineTo(L.plot.right() + 1, y);
    }
}

void drawFootprint(Canvas& canvas, const LanesLayout& L, const LanesResult& r)
{
    const auto shown = clipToView(r.footprint, L.x0, L.x1, L.y0, L.y1);
    if (shown.size() < 3)
        return;
    Canvas::Scope scope(canvas);
    std::vector<QPoint> points;
    for (const auto& p : shown)
        points.emplace_back(L.px(p[0]), L.py(p[1]));
    canvas.selectBrush(QColor());
    canvas.selectPen(CanvasPen{PenStyle::Dash, 2, frameEdgeColour});
    canvas.polygon(points);
}

// The band's rectangle: the middle half of the lane.
std::array<int, 4> bandRect(const LanesLayout& L, const LanesResult& r, const LaneReading& lane, double from, double to)
{
    return {L.px(from), L.py(lane.offset - r.laneWidth / 4), L.px(to), L.py(lane.offset + r.laneWidth / 4)};
}

void drawBands(Canvas& canvas, const LanesLayout& L, const LanesResult& r)
{
    Canvas::Scope scope(canvas);
    for (const LaneReading& lane : r.lanes) {
        if (!lane.readable.fromAlong)
            continue;
        const auto [l, t, rr, b] = bandRect(L, r, lane, *lane.readable.fromAlong, *lane.readable.toAlong);
        canvas.fillRect(l, t, std::max(rr, l + 1), b, bandColour);
        canvas.selectPen(CanvasPen{PenStyle::Solid, 1, bandHatchColour});
        hatch(canvas, l, t, rr, b, false);
        canvas.selectBrush(QColor());
        canvas.rectangle(l, t, std::max(rr, l + 1), b);
    }
}

void drawShadow(Canvas& canvas, const LanesLayout& L, const LanesPicture& p)
{
    if (!p.shadow || *p.shadow >= p.lanes.blocking.size())
        return;
    const Blocking& b = p.lanes.blocking[*p.shadow];
    if (!b.from || b.lane < 1 || b.lane > int(p.lanes.lanes.size()))
        return;
    const LaneReading& lane = p.lanes.lanes[std::size_t(b.lane - 1)];
    Canvas::Scope scope(canvas);
    const int l = std::max(L.px(*b.from), L.plot.left());
    const int rr = std::min(L.px(*b.to), L.plot.right() + 1);
    const int t = L.py(lane.offset - p.lanes.laneWidth * 0.4);
    const int bb = L.py(lane.offset + p.lanes.laneWidth * 0.4);
    canvas.fillRect(l, t, rr, bb, shadowColour);
    canvas.selectPen(CanvasPen{PenStyle::Solid, 1, shadowHatchColour});
    hatch(canvas, l, t, rr, bb, true);
    canvas.selectBrush(QColor());
    canvas.rectangle(l, t, std::max(rr, l + 1), bb);
}

void drawCameraAndPlate(Canvas& canvas, const LanesLayout& L, const LanesPicture& p)
{
    Canvas::Scope scope(canvas);
    const int cx = L.px(0), cy = L.py(0);
    const int px = L.px(p.lanes.optimumAlong), py = L.py(p.plateY);
    canvas.selectPen(CanvasPen{PenStyle::Dash, 1, cameraColour});
    canvas.moveTo(cx, cy);
    canvas.lineTo(px, py);
    canvas.selectPen(CanvasPen{PenStyle::Solid, 1, cameraColour});
    canvas.selectBrush(cameraColour);
    canvas.rectangle(cx - 4, cy - 4, cx + 5, cy + 5);
    canvas.selectBrush(plateColour);
    canvas.rectangle(px - 2, py - 5, px + 3, py + 6);
}

void drawRuler(Canvas& canvas, const LanesLayout& L, Labels& labels)
{
    Canvas::Scope scope(canvas);
    const int y = L.plot.bottom() + 2;
    canvas.selectPen(CanvasPen{PenStyle::Solid, 1, roadEdgeColour});
    const double span = L.x1 - L.x0;
    // The finest of 1, 2, 5, 10, ... m that leaves 40 px between ticks.
    double step = 100;
    for (double s : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
        if (span / s * 40 <= L.plot.width()) {
            step = s;
            break;
        }
    }
    for (double x = std::ceil(L.x0 / step) * step; x <= L.x1; x += step) {
        const int X = L.px(x);
        canvas.moveTo(X, y);
        canvas.lineTo(X, y + 4);
        labels.put(X, y + 5, metres(x, 0), TextHAlign::Center, TextVAlign::Top, LabelFreedom::Horizontal);
    }
}

void drawLabels(Canvas& canvas, const LanesLayout& L, const LanesPicture& p, Labels& labels)
{
    const LanesResult& r = p.lanes;
    // The lane names down the left margin, each against its lane.
    for (const LaneReading& lane : r.lanes) {
        const QString name = i18n::translate("LanesView", "полоса %1").arg(lane.index);
        labels.put(marginLeft - 6, L.py(lane.offset) - canvas.textExtent(name).height() / 2, name, TextHAlign::Right,
                   TextVAlign::Top, LabelFreedom::Vertical);
    }
    labels.put(L.px(0) + 6, L.py(0), i18n::translate("LanesView", "камера"), TextHAlign::Left, TextVAlign::Bottom);
    // Each lane's stretch or why it has none, inside the lane after the band.
    for (const LaneReading& lane : r.lanes) {
        QString text;
        int x = L.plot.left() + 4;
        if (lane.readable.from && lane.readable.to) {
            text = i18n::translate("LanesView", "%1–%2 м").arg(metres(*lane.readable.from), metres(*lane.readable.to));
            x = L.px(*lane.readable.toAlong) + 4;
        } else {
            text = QString::fromStdString(laneStatusText(lane));
            x = L.px(r.optimumAlong);
        }
        const int y = L.py(lane.offset) - canvas.textExtent(text).height() / 2;
        labels.put(x, y, text, TextHAlign::Left, TextVAlign::Top);
    }
    if (r.footprint.size() >= 3) {
        auto far = r.footprint.front();
        for (const auto& q : r.footprint)
            if (q[0] > far[0])
                far = q;
        labels.put(L.px(far[0]) - 4, std::clamp(L.py(far[1]), L.plot.top(), L.plot.bottom()),
                   i18n::translate("LanesView", "кадр"), TextHAlign::Right, TextVAlign::Top);
    }
    if (p.shadow && *p.shadow < r.blocking.size()) {
        const Blocking& b = r.blocking[*p.shadow];
        if (b.from && b.lane >= 1 && b.lane <= int(r.lanes.size())) {
            const QString text = i18n::translate("LanesView", "закрывает: %1 в полосе %2, %3–%4 м")
                                     .arg(p.shadowName)
                                     .arg(b.lane)
                                     .arg(metres(*b.from), metres(*b.to));
            const LaneReading& lane = r.lanes[std::size_t(b.lane - 1)];
            labels.put(std::max(L.px(*b.from), L.plot.left()),
                       L.py(lane.offset + r.laneWidth * 0.4) + 1, text, TextHAlign::Left, TextVAlign::Top);
        }
    }
}

}  // namespace

int LanesLayout::px(double x) const
{
    const double v = plot.left() + (x - x0) / (x1 - x0) * plot.width();
    return int(std::lround(std::clamp(v, -1e6, 1e6)));
}

int LanesLayout::py(double y) const
{
    const double v = plot.top() + (y - y0) / (y1 - y0) * plot.height();
    return int(std::lround(std::clamp(v, -1e6, 1e6)));
}

LanesLayout lanesLayout(const LanesPicture& p, QSize size)
{
    const LanesResult& r = p.lanes;
    LanesLayout L;
    L.plot = QRect(marginLeft, marginTop, std::max(1, size.width() - marginLeft - marginRight),
                   std::max(1, size.height() - marginTop - rulerHeight));
    double far = r.optimumAlong * 1.5;
    for (const LaneReading& lane : r.lanes)
        if (lane.readable.toAlong)
            far = std::max(far, *lane.readable.toAlong);
    for (const auto& q : r.footprint)
        far = std::max(far, q[0]);
    if (p.shadow && *p.shadow < r.blocking.size() && r.blocking[*p.shadow].to)
        far = std::max(far, *r.blocking[*p.shadow].to);
    L.x0 = -behindPoleM;
    L.x1 = std::max(far + 2.0, 10.0);
    const double roadFar = r.edge + double(r.lanes.size()) * r.laneWidth;
    L.y0 = std::min({0.0, r.edge, p.plateY}) - sideMarginM;
    L.y1 = std::max({0.0, roadFar, p.plateY}) + sideMarginM;
    if (!std::isfinite(L.x1) || !std::isfinite(L.y0) || !std::isfinite(L.y1) || !(L.y1 > L.y0)) {
        L.x1 = 10;
        L.y0 = -1;
        L.y1 = 1;
    }
    return L;
}

void paintLanes(Canvas& canvas, const LanesPicture& picture)
{
    const LanesLayout L = lanesLayout(picture, QSize(canvas.width(), canvas.height()));
    canvas.fillRect(0, 0, canvas.width(), canvas.height(), backgroundColour);
    canvas.setTextColour(textColour);
    canvas.setBackgroundColour(backgroundColour);
    canvas.setBackgroundMode(BackgroundMode::Opaque);
    drawRoad(canvas, L, picture.lanes);
    drawBands(canvas, L, picture.lanes);
    drawShadow(canvas, L, picture);
    drawFootprint(canvas, L, picture.lanes);
    drawCameraAndPlate(canvas, L, picture);
    Labels labels(canvas);
    // The camera and plate marks stay clear of every label.
    labels.reserve(LabelBox{L.px(0) - 5, L.py(0) - 5, L.px(0) + 6, L.py(0) + 6});
    labels.reserve(LabelBox{L.px(picture.lanes.optimumAlong) - 3, L.py(picture.plateY) - 6,
                            L.px(picture.lanes.optimumAlong) + 4, L.py(picture.plateY) + 7});
    drawLabels(canvas, L, picture, labels);
    drawRuler(canvas, L, labels);
}

QImage renderLanes(const LanesPicture& picture, QSize size, std::vector<TextBox>* texts)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(backgroundColour);
    QPainter painter(&image);
    Canvas canvas(painter);
    canvas.setTextBoxLog(texts);
    paintLanes(canvas, picture);
    return image;
}

LanesView::LanesView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(320, 150);
}

void LanesView::setPicture(const LanesPicture& picture)
{
    picture_ = picture;
    update();
}

void LanesView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Canvas canvas(painter);
    paintLanes(canvas, picture_);
}

}  // namespace kadrion
