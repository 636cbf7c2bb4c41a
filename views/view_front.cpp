// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_front.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "canvas.h"
#include "language.h"
#include "label_place.h"
#include "scene_layout.h"
#include "text_rules.h"

namespace kadrion {

namespace {

constexpr double plateWidthM = 0.52;
constexpr double plateWidthPerHeight = 5.0;
constexpr int leftLabelX = 5;
constexpr int rightLabelMargin = 30;
constexpr double labelShift = 2.0;
constexpr double upperClashFactor = 1.2;
constexpr double lowerClashFactor = 2.2;
constexpr int scaleDivisions = 10;
constexpr int tickLength = 5;
constexpr int scaleLabelGap = 7;
constexpr int noticeY = 16;

constexpr QColor zoneEdgeColour{30, 205, 30};
constexpr QColor zoneFillColour{230, 250, 220};
constexpr QColor middleLineColour{150, 150, 100};
constexpr QColor plateEdgeColour{40, 40, 40};
constexpr QColor plateFillColour{245, 245, 245};
constexpr QColor scaleColour{40, 40, 40};
constexpr QColor frameBarColour{220, 90, 25};

QString qs(const std::string& text)
{
    return QString::fromStdString(text);
}

// "(%i пикс) %.1f": plate pixels rounded, field width in plate widths.
QString pixelLabel(double platePx, double fieldWidthM)
{
    return i18n::translate("FrontView", "(%1 пикс) %2")
        .arg(qs(formatInt(truncToInt32(platePx + 0.5))), qs(formatFixed(fieldWidthM / plateWidthM, 1)));
}

// A width in metres, "2.48 м".
QString metres(double value, int decimals)
{
    return i18n::translate("FrontView", "%1 м").arg(qs(formatFixed(value, decimals)));
}

}  // namespace

CameraImageLayout layoutCameraImage(const CalcRecord& r, int h, int labelHeight)
{
    CameraImageLayout out;
    // Ground distances map to rows by their angle from the vertical under the camera; the
    // frame's lower edge is the bottom row.
    const double kV = h / r.viewAngleV;
    auto angleOf = [&](double d) { return std::atan(d / r.HStand); };
    const double phiZN = angleOf(r.zoneNear);
    const double phiFN = angleOf(r.frameNear);
    const double phiZF = angleOf(r.zoneFar);
    const double phiFF = angleOf(r.frameFar);

    if (phiZF > phiFF) {   // the zone reaches beyond the frame's upper edge
        out.top = 1;
        out.upperWidth = r.frameFarWidth;
        out.upperPlatePx = r.plateOptPx * r.fieldOpt / r.frameFarWidth;
    } else {
        out.top = h - (phiZF - phiFN) * kV;
        out.upperWidth = r.fieldMax;
        out.upperPlatePx = r.platePxMin;
    }
    if (phiFN > phiZN) {   // the zone starts below the frame's lower edge
        out.bottom = h - 1;
        out.lowerWidth = r.frameNearWidth;
        out.lowerPlatePx = r.plateOptPx * r.fieldOpt / r.frameNearWidth;
    } else {
        out.bottom = h - (phiZN - phiFN) * kV;
        out.lowerWidth = r.fieldMin;
        out.lowerPlatePx = r.platePxMax;
    }

    // Edge labels too close to the middle row move away from it.
    const int t = labelHeight;
    out.upperLabelY = upperClashFactor * t > std::abs(truncToInt(out.top - 0.5 * h))
                          ? truncToInt(h / 2 - upperClashFactor * t)
                          : truncToInt(out.top + labelShift);
    out.lowerLabelY = lowerClashFactor * t > std::abs(truncToInt(out.bottom - 0.5 * h))
                          ? h / 2 + 2 * t
                          : truncToInt(out.bottom - labelShift);
    return out;
}

CViewFront::CViewFront(QWidget* parent)
    : CViewBase(parent)
{
}

void CViewFront::setInvalidParams(bool invalid)
{
    // Every pass clears the flag first; only a change needs a paint.
    if (invalidParams_ == invalid)
        return;
    invalidParams_ = invalid;
    update();
}

void CViewFront::paintPicture(Canvas& canvas, int w, int h) const
{
    const CalcRecord& r = record_;
    // Without these there is nothing to scale by (and no division by zero).
    if (!hasRecord_ || r.L == 0.0 || r.HStand == 0.0 || !(r.viewAngleV > 0.0)) {
        fillBackground(canvas, w, h);
        drawViewFrame(canvas, w, h);
        return;
    }

    fillBackground(canvas, w, h);
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextAlign(TextHAlign::Left, TextVAlign::Top);
    canvas.setTextColour(textColour());

    // A text's height is its font's cell height, whatever the text.
    const int labelHeight = QFontMetrics(labelFont()).height();
    const CameraImageLayout layout = layoutCameraImage(r, h, labelHeight);

    drawZoneBand(canvas, w, layout.top, layout.bottom);

    {   // the optimal distance
        Canvas::Scope scope(canvas);
        canvas.selectPen({PenStyle::Dash, 1, middleLineColour});
        canvas.moveTo(0, h / 2);
        canvas.lineTo(w, h / 2);
    }

    const LabelBox plate = drawPlate(canvas, w, h);

    // Every label as the formulas place it, in drawing order; the last two stand at the frame's
    // edges and never move.
    struct Label {
        const QFont& font;
        TextHAlign hAlign;
        TextVAlign vAlign;
        int x;
        int y;
        QString text;
        bool shown = true;
    };
    const int yT = layout.upperLabelY;
    const int yB = layout.lowerLabelY;
    const int xRight = w - rightLabelMargin;
    using H = TextHAlign;
    using V = TextVAlign;
    Label labels[] = {
        {labelFont(), H::Center, V::Top, w / 2, h / 2 - labelHeight / 2 - 1, i18n::translate("FrontView", "HOMEP")},
        {labelFont(), H::Right, V::Top, xRight, yT, pixelLabel(layout.upperPlatePx, layout.upperWidth)},
        {labelFont(), H::Right, V::Top, xRight, h / 2, pixelLabel(r.plateOptPx, r.fieldOpt)},
        {labelFont(), H::Right, V::Bottom, xRight, yB, pixelLabel(layout.lowerPlatePx, layout.lowerWidth)},
        {labelFont(), H::Left, V::Top, leftLabelX, yT, i18n::translate("FrontView", "Dmax = %1 м").arg(qs(formatFixed(layout.upperWidth, 2)))},
        {labelFont(), H::Left, V::Top, leftLabelX, h / 2, i18n::translate("FrontView", "Dopt = %1 м").arg(qs(formatFixed(r.fieldOpt, 2)))},
        {labelFont(), H::Left, V::Bottom, leftLabelX, yB, i18n::translate("FrontView", "Dmin = %1 м").arg(qs(formatFixed(layout.lowerWidth, 2)))},
        {mediumFont(), H::Center, V::Bottom, w / 2, (3 * h) / 4, i18n::translate("FrontView", "Зона распознавания")},
        {mediumFont(), H::Center, V::Top, w / 2, 1, metres(r.frameFarWidth, 2)},
        {mediumFont(), H::Center, V::Bottom, w / 2, h - 1, metres(r.frameNearWidth, 2)},
    };
    constexpr int plateLabel = 0;
    constexpr int zoneLabel = 7;
    constexpr int movableLabels = 8;
    auto cellOf = [&](const Label& label) {
        Canvas::Scope fontScope(canvas);
        canvas.selectFont(label.font);
        return textCell(label.x, label.y, canvas.textExtent(label.text), label.hAlign, label.vAlign);
    };

    // Obstacles: the plate first, then the fixed texts, then each label where it ends up.
    const std::vector<HeightMark> scale = heightScaleMarks(h, QFontMetrics(smallFont()).height());
    std::vector<LabelBox> obstacles{plate};
    {
        Canvas::Scope fontScope(canvas);
        canvas.selectFont(smallFont());
        for (const HeightMark& mark : scale)
            if (!mark.text.isEmpty())
                obstacles.push_back(textCell(w - scaleLabelGap, mark.labelY, canvas.textExtent(mark.text),
                                             TextHAlign::Right, TextVAlign::Top));
    }
    for (int i = movableLabels; i < int(std::size(labels)); ++i)
        obstacles.push_back(cellOf(labels[i]));

    const LabelBox view{0, 0, w, h};
    const LabelBox band{0, truncToInt(layout.top) + 1, w, truncToInt(layout.bottom) - 1};
    for (int i = 0; i < movableLabels; ++i) {
        Label& label = labels[i];
        const LabelBox cell = cellOf(label);
        std::optional<LabelShift> shift;
        if (i == plateLabel && cell.left >= plate.left && cell.right <= plate.right)
            shift = nearestClearShift(cell, view, std::span(obstacles).subspan(1), LabelFreedom::Vertical);
        else if (i == zoneLabel && !isClear(cell, view, obstacles))
            shift = nearestClearShift(cell, band, obstacles, LabelFreedom::Vertical);
        else
            shift = nearestClearShift(cell, view, obstacles, LabelFreedom::Vertical);
        if (!shift) {
            label.shown = false;
            continue;
        }
        label.y += shift->dy;
        obstacles.push_back(cell.moved(shift->dx, shift->dy));
    }

    for (const Label& label : labels) {
        if (!label.shown)
            continue;
        Canvas::Scope fontScope(canvas);
        canvas.selectFont(label.font);
        canvas.setTextAlign(label.hAlign, label.vAlign);
        canvas.textOut(label.x, label.y, label.text);
    }

    drawHeightScale(canvas, w, scale);
    drawViewFrame(canvas, w, h);

    {   // the frame's upper and lower edges
        Canvas::Scope scope(canvas);
        canvas.selectPen({PenStyle::Solid, 2, frameBarColour});
        canvas.moveTo(0, 1);
        canvas.lineTo(w, 1);
        canvas.moveTo(0, h - 1);
        canvas.lineTo(w, h - 1);
    }

    if (invalidParams_) {
        canvas.setTextColour(errorColour());
        Canvas::Scope scope(canvas);
        canvas.selectFont(largeFont());
        canvas.setTextAlign(TextHAlign::Center, TextVAlign::Top);
        canvas.textOut(w / 2, noticeY, i18n::translate("FrontView", "Неверно заданы параметры"));
    }
}

void CViewFront::drawZoneBand(Canvas& canvas, int w, double top, double bottom) const
{
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, zoneEdgeColour});
    canvas.selectBrush(zoneFillColour);
    canvas.rectangle(0, truncToInt(top), w, truncToInt(bottom));
}

LabelBox CViewFront::drawPlate(Canvas& canvas, int w, int h) const
{
    // The view's width is the optimal field width, so the plate has its true relative size.
    const double kH = w / record_.fieldOpt;
    const double pw = kH * plateWidthM;
    const double ph = pw / plateWidthPerHeight;
    const int cx = w / 2;
    const int cy = h / 2;
    Canvas::Scope penScope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, plateEdgeColour});
    Canvas::Scope brushScope(canvas);
    canvas.selectBrush(plateFillColour);
    const LabelBox box{truncToInt(cx - pw * 0.5), truncToInt(cy - ph * 0.5), truncToInt(cx + pw * 0.5), truncToInt(cy + ph * 0.5)};
    canvas.rectangle(box.left, box.top, box.right, box.bottom);
    return box;
}

std::vector<HeightMark> heightScaleMarks(int h, int labelHeight)
{
    std::vector<HeightMark> marks;
    const int s = labelHeight;
    const double step = h / double(scaleDivisions);
    double y = h - 1;
    for (int i = 0; y > 0; ++i, y -= step) {
        if (i == 0)
            marks.push_back({truncToInt(y), h - s, QStringLiteral("0.0")});
        else if (i < scaleDivisions)
            marks.push_back({truncToInt(y), truncToInt(y - s / 2), qs("0." + formatInt(i))});
        else
            marks.push_back({truncToInt(y), 0, QString()});
    }
    marks.push_back({1, 0, QStringLiteral("1.0")});
    return marks;
}

void CViewFront::drawHeightScale(Canvas& canvas, int w, const std::vector<HeightMark>& marks) const
{
    Canvas::Scope fontScope(canvas);
    canvas.selectFont(smallFont());
    canvas.setTextAlign(TextHAlign::Right, TextVAlign::Top);
    Canvas::Scope penScope(canvas);
    canvas.selectPen({PenStyle::Solid, 2, scaleColour});
    for (const HeightMark& mark : marks) {
        canvas.moveTo(w, mark.tickY);
        canvas.lineTo(w - tickLength, mark.tickY);
        if (!mark.text.isEmpty())
            canvas.textOut(w - scaleLabelGap, mark.labelY, mark.text);
    }
}

}  // namespace kadrion
