// SPDX-License-Identifier: GPL-3.0-or-later
#include "site_sun.h"

#include <QDateTime>

namespace kadrion::data {

QTimeZone siteTimeZone(const SitePlace& place)
{
    if (!place.timeZone.isEmpty()) {
        const QByteArray id = place.timeZone.toUtf8();
        if (QTimeZone::isTimeZoneIdAvailable(id))
            return QTimeZone(id);
    }
    return QTimeZone::systemTimeZone();
}

std::vector<ZoneOffset> zoneOffsets(const QTimeZone& zone, int year)
{
    const QDateTime from(QDate(year, 1, 1).addDays(-2), QTime(0, 0), Qt::UTC);
    const QDateTime to(QDate(year + 1, 1, 1).addDays(2), QTime(0, 0), Qt::UTC);
    std::vector<ZoneOffset> out;
    if (!zone.isValid())
        return out;
    out.push_back({from.toSecsSinceEpoch(), zone.offsetFromUtc(from)});
    if (zone.hasTransitions()) {
        for (const QTimeZone::OffsetData& t : zone.transitions(from, to))
            if (t.atUtc.isValid() && t.offsetFromUtc != out.back().offsetS)
                out.push_back({t.atUtc.toSecsSinceEpoch(), t.offsetFromUtc});
    }
    return out;
}

std::optional<SunObserver> siteObserver(const SitePlace& place, double pressureMbar, double temperatureC,
                                        double deltaTS)
{
    if (!place.point)
        return std::nullopt;
    SunObserver o;
    o.latitudeDeg = place.point->latitudeDeg;
    o.longitudeDeg = place.point->longitudeDeg;
    o.elevationM = place.elevationM.value_or(0.0);
    o.pressureMbar = pressureMbar;
    o.temperatureC = temperatureC;
    o.deltaTS = deltaTS;
    return o;
}

std::optional<RoadCompass> siteCompass(const SitePlace& place, const CameraAim& aim)
{
    const PoleSide side = place.poleSide.value_or(PoleSide::right);
    if (place.headingDeg)
        return roadCompassFromCamera(*place.headingDeg, aim.axis[0], aim.axis[1], side);
    if (place.roadHeadingDeg)
        return roadCompassFromRoad(*place.roadHeadingDeg, side);
    return std::nullopt;
}

}  // namespace kadrion::data
