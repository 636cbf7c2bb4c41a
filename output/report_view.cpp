// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_view.h"

#include <QFont>

#include <algorithm>

#include "camera_picture.h"
#include "language.h"
#include "plate_view.h"
#include "text_rules.h"

namespace kadrion {

namespace {

// A row a point: the frame on the left half, the two crops on the right.
constexpr double rowShare = 0.37;   // of the width
constexpr double gapShare = 0.02;

QString fixed(double value)
{
    return QString::fromStdString(formatFixed(value, 1));
}

// The lanes the report drew, for the same road in the view.
LaneSettings lanesOf(const ReportContent& c)
{
    LaneSettings lanes;
    if (c.lanes) {
        lanes.count = std::max(1, int(c.lanes->lanes.size()));
        lanes.edgeM = c.lanes->edge;
        lanes.plateHeightM = c.lanes->plateHeight;
    }
    return lanes;
}

void drawPoint(QPainter& p, const QRectF& row, const ReportContent& c, CheckPointId id)
{
    const CheckResult& checks = *c.checks;
    const std::optional<CheckPoint>& point = checks.point(id);
    const QString name = QString::fromStdString(shownCheckText(pointLabel(id)));
    QFont caption(QStringLiteral("Liberation Sans"));
    caption.setPointSizeF(9);
    p.setFont(caption);
    p.setPen(Qt::black);
    const double line = QFontMetricsF(caption, p.device()).height() * 1.3;
    if (!point) {
        p.drawText(QRectF(row.left(), row.top(), row.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                   i18n::translate("ReportView", "%1 точка: нет такой точки на траектории").arg(name));
        return;
    }
    ViewScene scene;
    scene.along = point->along;
    scene.lanes = lanesOf(c);
    const CameraViewGeometry view = cameraView(c.result.record, c.result.dialogRecord, c.checkSettings, checks, scene);
    if (!view.ok) {
        p.drawText(QRectF(row.left(), row.top(), row.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                   i18n::translate("ReportView", "%1 точка: %2").arg(name, QString::fromStdString(view.error)));
        return;
    }
    p.drawText(QRectF(row.left(), row.top(), row.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
               i18n::translate("ReportView", "%1 точка, %2 м от опоры: символ %3 пикс, смаз %4 пикс, пятно %5 пикс")
                   .arg(name, fixed(point->d), fixed(point->charPx), fixed(point->blurPx.value_or(0.0)),
                        fixed(point->blurSpotPx.value_or(0.0))));
    const double gap = row.width() * gapShare;
    const double half = (row.width() - gap) / 2;
    const QRectF frameBox(row.left(), row.top() + line, half, row.height() - line);
    // The frame as vectors, its shape kept: the whole frame's pixels would be too many on paper.
    const double k = std::min(frameBox.width() / view.width, frameBox.height() / view.rows);
    const QRectF frame(frameBox.left(), frameBox.top(), view.width * k, view.rows * k);
    p.save();
    p.setClipRect(frame);
    p.translate(frame.topLeft());
    p.scale(k, k);
    p.setRenderHint(QPainter::Antialiasing);
    paintCameraScene(p, view);
    p.restore();
    p.setPen(QPen(QColor(120, 120, 120), 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(frame);

    const CameraPicture picture = renderCameraPicture(view);
    if (picture.crop.isNull()) {
        p.drawText(QRectF(row.left() + half + gap, row.top() + line, half, line), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(unreadableText(Unreadable{UnreadableCause::outOfFrame, {}})));
        return;
    }
    p.save();
    QFont small = caption;
    small.setPointSizeF(7.5);
    p.setFont(small);
    const double cropHeight = (row.height() - line) / 2;
    const QRectF crops(row.left() + half + gap, row.top() + line, half, cropHeight);
    paintPixelCrop(p, crops, picture.crop, picture.cropRect, view, cropCaption(true));
    paintPixelCrop(p, crops.translated(0, cropHeight), picture.sharpCrop, picture.cropRect, view, cropCaption(false));
    p.restore();
}

}  // namespace

QString reportViewHeading()
{
    return i18n::translate("ReportView", "Вид с камеры");
}

double reportViewHeight(double width)
{
    return 3 * width * rowShare;
}

void drawReportView(QPainter& painter, const QRectF& area, const ReportContent& content)
{
    if (!content.checks)
        return;
    const double rowHeight = area.height() / 3;
    painter.save();
    for (std::size_t i = 0; i < checkPointCount; ++i) {
        const QRectF row(area.left(), area.top() + i * rowHeight, area.width(), rowHeight * 0.95);
        drawPoint(painter, row, content, static_cast<CheckPointId>(i));
    }
    painter.restore();
}

}  // namespace kadrion
