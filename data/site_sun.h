// SPDX-License-Identifier: GPL-3.0-or-later
// The site's place turned into what the sun's scan needs: the observer, the road's compass, the
// time zone's offsets over a year. Qt Core: QTimeZone knows the zones' rules.
#pragma once

#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

#include "site_file.h"
#include "sun_glare.h"

namespace kadrion::data {

// The zone a place names, or the system's when it names none (or one this system lacks).
QTimeZone siteTimeZone(const SitePlace& place);

// The zone's offsets from UTC over the local calendar year `year` (a day to spare either side),
// each from the instant it takes effect: the standard offset and each daylight-saving change.
std::vector<ZoneOffset> zoneOffsets(const QTimeZone& zone, int year);

// The observer at the place: its coordinates and elevation, the air and ΔT as given. Nullopt
// without coordinates.
std::optional<SunObserver> siteObserver(const SitePlace& place, double pressureMbar = defaultPressureMbar,
                                        double temperatureC = defaultTemperatureC, double deltaTS = defaultDeltaTS);

// How the road lies: from the camera's heading when the place has one, else from the road's
// direction of travel; the pole's side (right without one) mirrors it. Nullopt with neither, or
// when the camera looks straight down.
std::optional<RoadCompass> siteCompass(const SitePlace& place, const CameraAim& aim);

}  // namespace kadrion::data
