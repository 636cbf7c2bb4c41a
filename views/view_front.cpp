#include "view_front.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdlib>
#include <string>

#include "canvas.h"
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
    return qs("(" + formatInt(truncToInt32(platePx + 0.5)) + " пикс) "
              + formatFixed(fieldWidthM / plateWidthM, 1));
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

    drawPlate(canvas, w, h);

    {
        Canvas::Scope scope(canvas);
        canvas.selectFont(labelFont());
        canvas.setTextAlign(TextHAlign::Center, TextVAlign::Top);
        canvas.textOut(w / 2, h / 2 - labelHeight / 2 - 1, QStringLiteral("HOMEP"));

        const int yT = layout.upperLabelY;
        const int yB = layout.lowerLabelY;
        const int xRight = w - rightLabelMargin;
        canvas.setTextAlign(TextHAlign::Right, TextVAlign::Top);
        canvas.textOut(xRight, yT, pixelLabel(layout.upperPlatePx, layout.upperWidth));
        canvas.textOut(xRight, h / 2, pixelLabel(r.plateOptPx, r.fieldOpt));
        canvas.setTextAlign(TextHAlign::Right, TextVAlign::Bottom);
        canvas.textOut(xRight, yB, pixelLabel(layout.lowerPlatePx, layout.lowerWidth));

        canvas.setTextAlign(TextHAlign::Left, TextVAlign::Top);
        canvas.textOut(leftLabelX, yT, qs("Dmax = " + formatFixed(layout.upperWidth, 2) + " м"));
        canvas.textOut(leftLabelX, h / 2, qs("Dopt = " + formatFixed(r.fieldOpt, 2) + " м"));
        canvas.setTextAlign(TextHAlign::Left, TextVAlign::Bottom);
        canvas.textOut(leftLabelX, yB, qs("Dmin = " + formatFixed(layout.lowerWidth, 2) + " м"));
    }

    {
        Canvas::Scope scope(canvas);
        canvas.selectFont(mediumFont());
        canvas.setTextAlign(TextHAlign::Center, TextVAlign::Bottom);
        canvas.textOut(w / 2, (3 * h) / 4, QStringLiteral("Зона распознавания"));
        canvas.setTextAlign(TextHAlign::Center, TextVAlign::Top);
        canvas.textOut(w / 2, 1, qs(formatFixed(r.frameFarWidth, 2) + " м"));
        canvas.setTextAlign(TextHAlign::Center, TextVAlign::Bottom);
        canvas.textOut(w / 2, h - 1, qs(formatFixed(r.frameNearWidth, 2) + " м"));
    }

    drawHeightScale(canvas, w, h);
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
        canvas.textOut(w / 2, noticeY, QStringLiteral("Неверно заданы параметры"));
    }
}

void CViewFront::drawZoneBand(Canvas& canvas, int w, double top, double bottom) const
{
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, zoneEdgeColour});
    canvas.selectBrush(zoneFillColour);
    canvas.rectangle(0, truncToInt(top), w, truncToInt(bottom));
}

void CViewFront::drawPlate(Canvas& canvas, int w, int h) const
{
    // The view's width is the optimal field width, so the plate has its true relative size.
    const double kH = w / record_.fieldOpt;
    const double pw = kH * plateWidthM;
    const double ph = pw / plateWidthPerHeight;
    const int cx = w / 2;
    const int cy = h / 2;
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, plateEdgeColour});
    canvas.selectBrush(plateFillColour);
    canvas.rectangle(truncToInt(cx - pw * 0.5), truncToInt(cy - ph * 0.5), truncToInt(cx + pw * 0.5),
                     truncToInt(cy + ph * 0.5));
}

void CViewFront::drawHeightScale(Canvas& canvas, int w, int h) const
{
    Canvas::Scope scope(canvas);
    canvas.selectFont(smallFont());
    const int labelHeight = QFontMetrics(smallFont()).height();
    canvas.setTextAlign(TextHAlign::Right, TextVAlign::Top);
    canvas.selectPen({PenStyle::Solid, 2, scaleColour});
    const double step = h / double(scaleDivisions);
    double y = h - 1;
    for (int i = 0; y > 0; ++i, y -= step) {
        canvas.moveTo(w, truncToInt(y));
        canvas.lineTo(w - tickLength, truncToInt(y));
        if (i == 0)
            canvas.textOut(w - scaleLabelGap, h - labelHeight, QStringLiteral("0.0"));
        else if (i < scaleDivisions)
            canvas.textOut(w - scaleLabelGap, truncToInt(y - labelHeight / 2), qs("0." + formatInt(i)));
    }
    canvas.moveTo(w, 1);
    canvas.lineTo(w - tickLength, 1);
    canvas.textOut(w - scaleLabelGap, 0, QStringLiteral("1.0"));
}

}  // namespace kadrion
