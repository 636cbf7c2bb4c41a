// SPDX-License-Identifier: GPL-3.0-or-later
// The report's page on the sun against the camera: the place and heading it was reckoned for,
// the year's calendar, the periods in words and the hours of each kind. One block the report
// places whole, drawn by the calendar's own paint so the page and the window agree.
#pragma once

#include <QPainter>
#include <QString>

#include "site_file.h"
#include "sun_glare.h"

namespace kadrion {

struct ReportSun {
    GlareYear year;
    QString place;      // as shown: "55.752200, 37.615600, 150 м"
    QString timeZone;   // the zone's IANA id
    QString heading;    // as shown: "камера смотрит на азимут 90°"
};

// The page's texts for a site's place: its point and elevation, and its heading as the site gives
// it (the camera's own, or the road's with the pole's side).
ReportSun reportSunFor(const GlareYear& year, const data::SitePlace& place, const QString& timeZone);

// The most periods the page lists; the rest are counted in one line.
inline constexpr int reportSunMostPeriods = 24;

// The block's height at this width (the painter's device units), and the block drawn with its
// top-left corner at (left, top), that wide.
double sunReportHeight(QPainter& painter, double width, const ReportSun& sun);
void drawSunReport(QPainter& painter, double left, double top, double width, const ReportSun& sun);

}  // namespace kadrion
