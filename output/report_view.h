// SPDX-License-Identifier: GPL-3.0-or-later
// The report's «Вид с камеры»: at the near, optimum and far points, the installed camera's
// frame drawn as vectors beside the plate's crop pixel by pixel, blurred as the checks compute
// and without blur, each with its figures. Drawn by the report's painter into the place it
// keeps for it.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

#include "report_pdf.h"

namespace kadrion {

// The section's heading, in the shown language.
QString reportViewHeading();

// The height the section takes at this width (the report's units).
double reportViewHeight(double width);

// Draws the section into area for the content's pass and checks; a point the checks have not
// gets a line saying so. Nothing without checks.
void drawReportView(QPainter& painter, const QRectF& area, const ReportContent& content);

}  // namespace kadrion
