// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc's sun: the year's glare for the installed camera at the site's place, and the
// sun's place at --time, as JSON, as text and as a calendar picture.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

#include "calc_record.h"
#include "checks.h"
#include "report_sun.h"
#include "sun_glare.h"
#include "sun_options.h"

namespace kadrion::cli {

struct SunReport {
    QString timeZone;                   // the zone's IANA id
    std::optional<QDateTime> time;      // --time
    std::optional<SunPosition> position;
    std::optional<GlareYear> year;      // with --sun or --sun-calendar
};

// Inline with the options: the place at --time, and the year when asked for (or `forReport`).
// False with a Russian message when the camera cannot be aimed (the pass failed) or the year
// not scanned.
bool computeSunReport(const SunOptions& options, const CalcRecord& computed, const CalcRecord& typed,
                      const CheckSettings& settings, SunReport& report, QString& error, bool forReport = false);
// A site placed and given a heading: the PDF report gains the sun's page.
bool placedForSun(const data::SitePlace& place);
// The report's page for a scanned year, the place and heading in words.
ReportSun reportSun(const SunReport& report, const SunOptions& options);

// {"timeZone", "year", "position": {"zenith", "azimuth"}, "periods": [{"kind", "from", "to",
// "dailyFrom", "dailyTo"}], "hours": {kind: hours}}; dates "2026-11-12", times "08:40" local.
QJsonObject sunToJson(const SunReport& report);
// The same as lines of text, UTF-8, ending with a newline.
QByteArray plainSun(const SunReport& report);

// The calendar as a PNG picture (the size of the window's panel), written atomically.
inline constexpr int sunCalendarWidth = 720;
inline constexpr int sunCalendarHeight = 360;
bool writeSunCalendarPng(const QString& file, const GlareYear& year, QString& error);

}  // namespace kadrion::cli
