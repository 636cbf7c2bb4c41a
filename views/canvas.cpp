// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace kadrion {

namespace {

// A 1 px line is walked pixel by pixel, so it is first cut to the device grown by this margin:
// a coordinate far outside the view (a record with absurd values) must not walk millions of
// pixels. Fills are cut to the same box so their width fits an int.
constexpr int safeMargin = 1024;

// The dash pattern of a 1 px dashed pen, in pixels: 18 drawn, 6 left out.
constexpr int dashOn = 18;
constexpr int dashPeriod = 24;

struct Box {
    double left, top, right, bottom;
};

// Liang-Barsky: false when the segment misses the box entirely.
bool clipSegment(const Box& box, double& x0, double& y0, double& x1, double& y1)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.left, box.right - x0, y0 - box.top, box.bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const double nx0 = x0 + t0 * dx;
    const double ny0 = y0 + t0 * dy;
    const double nx1 = x0 + t1 * dx;
    const double ny1 = y0 + t1 * dy;
    x0 = nx0;
    y0 = ny0;
    x1 = nx1;
    y1 = ny1;
    return true;
}

int roundToInt(double v)
{
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}

}  // namespace

Canvas::Canvas(QPainter& painter)
    : painter_(painter)
    , width_(painter.device() ? painter.device()->width() : 0)
    , height_(painter.device() ? painter.device()->height() : 0)
    , metrics_(font_)
{
    // Lines and fills are pixel-exact; only the glyphs are smoothed.
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

Canvas::~Canvas() = default;

CanvasPen Canvas::selectPen(const CanvasPen& pen)
{
    CanvasPen old = pen_;
    pen_ = pen;
    return old;
}

QColor Canvas::selectBrush(const QColor& brush)
{
    QColor old = brush_;
    brush_ = brush;
    return old;
}

QFont Canvas::selectFont(const QFont& font)
{
    QFont old = font_;
    font_ = font;
    metrics_ = QFontMetrics(font_);
    return old;
}

Canvas::Scope::~Scope()
{
    canvas_.pen_ = pen_;
    canvas_.brush_ = brush_;
    if (canvas_.font_ != font_)
        canvas_.selectFont(font_);
}

void Canvas::moveTo(int x, int y)
{
    position_ = QPoint(x, y);
    dashPhase_ = 0;
}

void Canvas::lineTo(int x, int y)
{
    const QPoint from = position_;
    const QPoint to(x, y);
    position_ = to;
    if (pen_.style == PenStyle::Null || from == to)
        return;
    if (pen_.width <= 1) {
        strokeThinLine(from, to);
        return;
    }
    // A wide pen is a round-capped band centred on the line, as wide pens are on Windows;
    // dashes exist only for 1 px pens there, so a wide pen is always solid. QPainter clips it.
    painter_.setPen(QPen(pen_.colour, pen_.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.drawLine(from, to);
}

void Canvas::strokeThinLine(QPoint from, QPoint to)
{
    double x0 = from.x(), y0 = from.y(), x1 = to.x(), y1 = to.y();
    const Box box{-double(safeMargin), -double(safeMargin), double(width_ + safeMargin),
                  double(height_ + safeMargin)};
    const bool startClipped = !QRect(-safeMargin, -safeMargin, width_ + 2 * safeMargin,
                                     height_ + 2 * safeMargin).contains(from);
    if (!clipSegment(box, x0, y0, x1, y1))
        return;
    int x = from.x(), y = from.y();
    if (startClipped) {
        x = roundToInt(x0);
        y = roundToInt(y0);
    }
    const int ex = roundToInt(x1);
    const int ey = roundToInt(y1);

    // Bresenham; the end point itself is left out, as the next line starts there.
    std::vector<QPoint> lit;
    std::vector<QPoint> gaps;
    const int dx = std::abs(ex - x);
    const int dy = -std::abs(ey - y);
    const int sx = x < ex ? 1 : -1;
    const int sy = y < ey ? 1 : -1;
    int err = dx + dy;
    const bool dashed = pen_.style == PenStyle::Dash;
    while (x != ex || y != ey) {
        if (!dashed || dashPhase_ < dashOn)
            lit.emplace_back(x, y);
        else
            gaps.emplace_back(x, y);
        if (dashed)
            dashPhase_ = (dashPhase_ + 1) % dashPeriod;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    plotPixels(lit, pen_.colour);
    if (backgroundMode_ == BackgroundMode::Opaque)
        plotPixels(gaps, backgroundColour_);
}

void Canvas::plotPixels(const std::vector<QPoint>& pixels, const QColor& colour)
{
    if (pixels.empty())
        return;
    const QPaintDevice* device = painter_.device();
    if (device && device->devicePixelRatioF() > 1.0) {
        // On a high-density device a point would be a square centred on the pixel's corner:
        // each pixel fills its own block of device pixels instead.
        for (const QPoint& p : pixels)
            painter_.fillRect(QRect(p, QSize(1, 1)), colour);
        return;
    }
    painter_.setPen(QPen(colour, 1));
    painter_.drawPoints(pixels.data(), int(pixels.size()));
}

void Canvas::rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (right <= left || bottom <= top)
        return;
    if (pen_.style == PenStyle::Null) {
        // Without an outline the filled area is one pixel smaller on the right and bottom.
        if (brush_.isValid())
            fillRect(left, top, right - 1, bottom - 1, brush_);
        return;
    }
    if (brush_.isValid())
        fillRect(left + 1, top + 1, right - 1, bottom - 1, brush_);
    if (pen_.style == PenStyle::Solid && pen_.width <= 1) {
        fillRect(left, top, right, top + 1, pen_.colour);
        fillRect(left, bottom - 1, right, bottom, pen_.colour);
        fillRect(left, top, left + 1, bottom, pen_.colour);
        fillRect(right - 1, top, right, bottom, pen_.colour);
        return;
    }
    const QPoint saved = position_;
    moveTo(left, top);
    lineTo(right - 1, top);
    lineTo(right - 1, bottom - 1);
    lineTo(left, bottom - 1);
    lineTo(left, top);
    position_ = saved;
}

void Canvas::fillRect(int left, int top, int right, int bottom, const QColor& colour)
{
    if (right <= left || bottom <= top)
        return;
    const int l = std::max(left, -safeMargin);
    const int t = std::max(top, -safeMargin);
    const int r = std::min(right, width_ + safeMargin);
    const int b = std::min(bottom, height_ + safeMargin);
    if (r <= l || b <= t)
        return;
    painter_.fillRect(QRect(l, t, r - l, b - t), colour);
}

void Canvas::fillSolidRect(int left, int top, int right, int bottom, const QColor& colour)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    fillRect(left, top, right, bottom, colour);
}

void Canvas::polygon(std::span<const QPoint> points)
{
    if (points.size() < 2)
        return;
    if (brush_.isValid() && points.size() >= 3) {
        // QPainter fills and clips; the outline below follows our line rule.
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(brush_);
        painter_.drawPolygon(points.data(), int(points.size()), Qt::OddEvenFill);
        painter_.setBrush(Qt::NoBrush);
    }
    // The outline does not move the current position.
    const QPoint saved = position_;
    moveTo(points[0].x(), points[0].y());
    for (std::size_t i = 1; i < points.size(); ++i)
        lineTo(points[i].x(), points[i].y());
    lineTo(points[0].x(), points[0].y());
    position_ = saved;
}

QSize Canvas::textExtent(const QString& text) const
{
    return QSize(metrics_.horizontalAdvance(text), metrics_.height());
}

void Canvas::textOut(int x, int y, const QString& text)
{
    if (text.isEmpty())
        return;
    const int w = metrics_.horizontalAdvance(text);
    const int h = metrics_.height();
    // Work in 64 bits: an anchor near the int range must not overflow while placing the cell.
    long long left = x;
    if (hAlign_ == TextHAlign::Center)
        left -= w / 2;
    else if (hAlign_ == TextHAlign::Right)
        left -= w;
    long long top = vAlign_ == TextVAlign::Bottom ? (long long)y - h : (long long)y;
    if (left + w < 0 || left > width_ || top + h < 0 || top > height_)
        return;
    if (textBoxLog_)
        textBoxLog_->push_back({text, int(left), int(top), int(left + w), int(top + h)});
    if (backgroundMode_ == BackgroundMode::Opaque)
        painter_.fillRect(QRect(int(left), int(top), w, h), backgroundColour_);
    painter_.setFont(font_);
    painter_.setPen(textColour_);
    painter_.drawText(QPoint(int(left), int(top) + metrics_.ascent()), text);
}

}  // namespace kadrion
