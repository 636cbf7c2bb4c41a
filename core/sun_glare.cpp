// SPDX-License-Identifier: GPL-3.0-or-later
#include "sun_glare.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "text.h"

namespace kadrion {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180.0;
using Vec = std::array<double, 3>;

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec add(const Vec& a, const Vec& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
Vec scaled(const Vec& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
Vec unit(const Vec& a)
{
    const double n = std::sqrt(dot(a, a));
    return n > 0 ? scaled(a, 1.0 / n) : Vec{0, 0, 0};
}
double angleDeg(const Vec& a, const Vec& b)
{
    return std::acos(std::clamp(dot(unit(a), unit(b)), -1.0, 1.0)) / rad;
}

}  // namespace

const char* glareKindKey(GlareKind k)
{
    switch (k) {
    case GlareKind::inFrame: return "inFrame";
    case GlareKind::nearAxis: return "nearAxis";
    case GlareKind::backlit: return "backlit";
    case GlareKind::reflection: return "reflection";
    }
    return "";
}

const char* glareKindText(GlareKind k)
{
    switch (k) {
    case GlareKind::inFrame: return KADRION_TR_NOOP("SunGlare", "солнце в кадре");
    case GlareKind::nearAxis: return KADRION_TR_NOOP("SunGlare", "солнце у края кадра");
    case GlareKind::backlit: return KADRION_TR_NOOP("SunGlare", "номер против солнца");
    case GlareKind::reflection: return KADRION_TR_NOOP("SunGlare", "блик от номера");
    }
    return "";
}

std::optional<GlareGeometry> glareGeometry(const CalcRecord& computed, const CalcRecord& typed,
                                           const CheckSettings& settings, const RoadCompass& compass)
{
    const std::optional<CameraAim> aim = cameraAim(computed, typed, settings);
    if (!aim)
        return std::nullopt;
    GlareGeometry g;
    g.aim = *aim;
    g.compass = compass;
    const CheckResult checks = runInstallerChecks(computed, typed, settings);
    for (const std::optional<CheckPoint>& p : checks.points)
        if (p)
            g.plates.push_back({p->along, computed.h, 0.0});
    return g;
}

std::array<double, 3> sunInRoadAxes(const RoadCompass& compass, const SunPosition& sun)
{
    const double z = sun.zenithDeg * rad, a = sun.azimuthDeg * rad;
    const double east = std::sin(z) * std::sin(a), north = std::sin(z) * std::cos(a), up = std::cos(z);
    const double bx = compass.xBearingDeg * rad;
    const double by = (compass.xBearingDeg + (compass.yClockwise ? 90.0 : -90.0)) * rad;
    // A horizontal road direction of bearing b is (sin b, cos b) in east and north.
    return {east * std::sin(bx) + north * std::cos(bx), east * std::sin(by) + north * std::cos(by), up};
}

double angleOutsideFrameDeg(const CameraAim& aim, const std::array<double, 3>& sun)
{
    const double zc = dot(sun, aim.axis);
    if (!(zc > 1e-9))
        return 180.0;
    const double tx = dot(sun, aim.right) / zc, ty = dot(sun, aim.up) / zc;
    const double cx = std::clamp(tx, -aim.tanHalfWidth, aim.tanHalfWidth);
    const double cy = std::clamp(ty, -aim.tanHalfHeight, aim.tanHalfHeight);
    if (cx == tx && cy == ty)
        return 0.0;
    // The frame's point nearest the sun on the image plane: within the margins here (tens of
    // degrees, far from the plane's edge) it is the nearest direction to a fraction of a degree.
    const Vec nearest = add(add(aim.axis, scaled(aim.right, cx)), scaled(aim.up, cy));
    return angleDeg(sun, nearest);
}

unsigned glareKindsAt(const GlareGeometry& g, const SunPosition& sun)
{
    if (!(sun.zenithDeg < 90.0))
        return 0;
    const Vec s = sunInRoadAxes(g.compass, sun);
    unsigned kinds = 0;
    const double outside = angleOutsideFrameDeg(g.aim, s);
    if (outside == 0.0)
        kinds |= glareBit(GlareKind::inFrame);
    else if (outside <= nearAxisMarginDeg)
        kinds |= glareBit(GlareKind::nearAxis);
    const double facing = dot(s, g.plateNormal);
    if (facing < 0 && outside <= backlitMarginDeg)
        kinds |= glareBit(GlareKind::backlit);
    if (facing > 0) {
        for (const Vec& plate : g.plates) {
            const Vec toLens = unit(add(g.aim.position, scaled(plate, -1.0)));
            if (angleDeg(add(s, toLens), g.plateNormal) <= reflectionToleranceDeg) {
                kinds |= glareBit(GlareKind::reflection);
                break;
            }
        }
    }
    return kinds;
}

// ---- dates ----

std::int64_t daysFromCivil(int year, int month, int day)
{
    // Days from 0000-03-01 in 400-year eras, shifted to 1970-01-01.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

LocalDate civilFromDays(std::int64_t z)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return LocalDate{static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0)), m, d};
}

int offsetAt(const std::vector<ZoneOffset>& offsets, std::int64_t utc)
{
    if (offsets.empty())
        return 0;
    int off = offsets.front().offsetS;
    for (const ZoneOffset& z : offsets) {
        if (z.fromUtc > utc)
            break;
        off = z.offsetS;
    }
    return off;
}

unsigned GlareYear::at(int day, int slot) const
{
    if (day < 0 || day >= days || slot < 0 || slot >= slotsPerDay)
        return 0;
    return cells[static_cast<std::size_t>(day) * static_cast<std::size_t>(slotsPerDay) + static_cast<std::size_t>(slot)];
}

namespace {

struct Window {
    int from = 0;   // slots
    int to = 0;     // one past the last
};

struct OpenPeriod {
    int fromDay = 0;
    int lastDay = 0;
    Window last;
    Window span;
};

std::vector<GlarePeriod> periodsOf(const GlareYear& y, GlareKind kind)
{
    const unsigned bit = glareBit(kind);
    const std::int64_t day0 = daysFromCivil(y.year, 1, 1);
    std::vector<OpenPeriod> open, closed;
    for (int d = 0; d < y.days; ++d) {
        std::vector<Window> windows;
        for (int s = 0; s < y.slotsPerDay; ++s) {
            if (!(y.at(d, s) & bit))
                continue;
            if (!windows.empty() && windows.back().to == s)
                windows.back().to = s + 1;
            else
                windows.push_back({s, s + 1});
        }
        std::vector<OpenPeriod> next;
        std::vector<bool> taken(open.size(), false);
        for (const Window& w : windows) {
            bool joined = false;
            for (std::size_t i = 0; i < open.size() && !joined; ++i) {
                if (taken[i] || !(w.from <= open[i].last.to && open[i].last.from <= w.to))
                    continue;
                taken[i] = joined = true;
                OpenPeriod p = open[i];
                p.lastDay = d;
                p.last = w;
                p.span = {std::min(p.span.from, w.from), std::max(p.span.to, w.to)};
                next.push_back(p);
            }
            if (!joined)
                next.push_back({d, d, w, w});
        }
        // A period left out today stays open one more day.
        for (std::size_t i = 0; i < open.size(); ++i) {
            if (taken[i])
                continue;
            if (d - open[i].lastDay < 2)
                next.push_back(open[i]);
            else
                closed.push_back(open[i]);
        }
        open = std::move(next);
    }
    closed.insert(closed.end(), open.begin(), open.end());

    // A winter period runs over the new year: its two ends join when their windows meet.
    std::sort(closed.begin(), closed.end(), [](const OpenPeriod& a, const OpenPeriod& b) { return a.fromDay < b.fromDay; });
    std::vector<GlarePeriod> out;
    std::vector<bool> used(closed.size(), false);
    for (std::size_t i = 0; i < closed.size(); ++i) {
        if (used[i])
            continue;
        OpenPeriod p = closed[i];
        int toDayOffset = 0;
        if (p.fromDay == 0) {
            for (std::size_t j = closed.size(); j-- > i + 1;) {
                const OpenPeriod& q = closed[j];
                if (!used[j] && q.lastDay == y.days - 1 && q.span.from <= p.span.to && p.span.from <= q.span.to) {
                    used[j] = true;
                    toDayOffset = p.lastDay;
                    p.fromDay = q.fromDay;
                    p.span = {std::min(p.span.from, q.span.from), std::max(p.span.to, q.span.to)};
                    p.lastDay = -1;  // marks the wrap
                    break;
                }
            }
        }
        const int slotMin = y.stepS / 60;
        GlarePeriod g;
        g.kind = kind;
        g.from = civilFromDays(day0 + p.fromDay);
        g.to = p.lastDay >= 0 ? civilFromDays(day0 + p.lastDay) : civilFromDays(day0 + toDayOffset);
        g.dailyFromMin = p.span.from * slotMin;
        g.dailyToMin = p.span.to * slotMin;
        out.push_back(g);
    }
    // A wrapped period begins late in the year: list by where each begins.
    std::stable_sort(out.begin(), out.end(), [&](const GlarePeriod& a, const GlarePeriod& b) {
        return daysFromCivil(a.from.year, a.from.month, a.from.day) < daysFromCivil(b.from.year, b.from.month, b.from.day);
    });
    return out;
}

bool validObserver(const SunObserver& o)
{
    return std::fabs(o.latitudeDeg) <= 90.0 && std::fabs(o.longitudeDeg) <= 180.0 && std::isfinite(o.elevationM) &&
           std::isfinite(o.pressureMbar) && o.pressureMbar >= 0 && std::isfinite(o.temperatureC) &&
           o.temperatureC > -273.0 && std::isfinite(o.deltaTS) && std::fabs(o.deltaTS) < 1e5;
}

}  // namespace

GlareYear scanGlareYear(const GlareYearInput& in)
{
    GlareYear y;
    y.year = in.year;
    y.stepS = in.stepS;
    if (in.stepS < 60 || in.stepS > 3600 || 86400 % in.stepS != 0 || in.stepS % 60 != 0 || in.year < 1 ||
        in.year > 9999 || !validObserver(in.observer))
        return y;
    const std::int64_t day0 = daysFromCivil(in.year, 1, 1);
    y.days = static_cast<int>(daysFromCivil(in.year + 1, 1, 1) - day0);
    y.slotsPerDay = 86400 / in.stepS;
    y.cells.assign(static_cast<std::size_t>(y.days) * static_cast<std::size_t>(y.slotsPerDay), 0);

    const std::int64_t localStart = day0 * 86400;
    const std::int64_t localEnd = localStart + static_cast<std::int64_t>(y.days) * 86400;
    const std::int64_t utcStart = localStart - offsetAt(in.offsets, localStart - offsetAt(in.offsets, localStart));
    // Two days to spare either side for any offset a zone has.
    const SunTrack track(julianDayFromUnix(static_cast<double>(utcStart - 2 * 86400)),
                         julianDayFromUnix(static_cast<double>(utcStart + (y.days + 2) * 86400)), in.observer.deltaTS);
    std::array<long long, glareKindCount> steps{};
    for (std::int64_t t = utcStart;; t += in.stepS) {
        const std::int64_t local = t + offsetAt(in.offsets, t);
        if (local >= localEnd)
            break;
        if (local < localStart)
            continue;
        // The sun at the middle of the step stands for the whole step.
        const double jd = julianDayFromUnix(static_cast<double>(t) + in.stepS / 2.0);
        const SunPosition sun = sunPositionFrom(track.at(jd), jd, in.observer);
        const unsigned kinds = glareKindsAt(in.geometry, sun);
        if (!kinds)
            continue;
        const std::int64_t sinceStart = local - localStart;
        const auto day = static_cast<std::size_t>(sinceStart / 86400);
        const auto slot = static_cast<std::size_t>((sinceStart % 86400) / in.stepS);
        y.cells[day * static_cast<std::size_t>(y.slotsPerDay) + slot] |= static_cast<std::uint8_t>(kinds);
        for (GlareKind k : glareKinds)
            if (kinds & glareBit(k))
                ++steps[static_cast<std::size_t>(k)];
    }
    for (GlareKind k : glareKinds) {
        const auto i = static_cast<std::size_t>(k);
        y.hours[i] = static_cast<double>(steps[i]) * in.stepS / 3600.0;
        const std::vector<GlarePeriod> p = periodsOf(y, k);
        y.periods.insert(y.periods.end(), p.begin(), p.end());
    }
    y.valid = true;
    return y;
}

// ---- texts ----

std::string isoDateText(const LocalDate& d)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

std::string clockText(int minutes, bool padded)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, padded ? "%02d:%02d" : "%d:%02d", minutes / 60, minutes % 60);
    return buf;
}

namespace {

std::string dayText(const LocalDate& d)
{
    static constexpr const char* months[] = {
        KADRION_TR_NOOP("SunGlare", "января"),  KADRION_TR_NOOP("SunGlare", "февраля"),
        KADRION_TR_NOOP("SunGlare", "марта"),   KADRION_TR_NOOP("SunGlare", "апреля"),
        KADRION_TR_NOOP("SunGlare", "мая"),     KADRION_TR_NOOP("SunGlare", "июня"),
        KADRION_TR_NOOP("SunGlare", "июля"),    KADRION_TR_NOOP("SunGlare", "августа"),
        KADRION_TR_NOOP("SunGlare", "сентября"), KADRION_TR_NOOP("SunGlare", "октября"),
        KADRION_TR_NOOP("SunGlare", "ноября"),  KADRION_TR_NOOP("SunGlare", "декабря"),
    };
    const int m = std::clamp(d.month, 1, 12);
    return text::arg(text::translate("SunGlare", "%1 %2"),
                     {std::to_string(d.day), text::translate("SunGlare", months[m - 1])});
}

}  // namespace

std::string glarePeriodText(const GlarePeriod& p)
{
    const std::string window = clockText(p.dailyFromMin) + "\u2013" + clockText(p.dailyToMin);
    const std::string what = text::translate("SunGlare", glareKindText(p.kind));
    if (p.from == p.to)
        return text::arg(text::translate("SunGlare", "%1, %2: %3"), {dayText(p.from), window, what});
    return text::arg(text::translate("SunGlare", "с %1 по %2, %3: %4"), {dayText(p.from), dayText(p.to), window, what});
}

std::vector<std::string> glareYearLines(const GlareYear& year)
{
    std::vector<GlarePeriod> periods = year.periods;
    std::stable_sort(periods.begin(), periods.end(), [](const GlarePeriod& a, const GlarePeriod& b) {
        const auto key = [](const GlarePeriod& p) { return std::make_pair(p.from.month * 100 + p.from.day, p.dailyFromMin); };
        return key(a) < key(b);
    });
    std::vector<std::string> lines;
    for (const GlarePeriod& p : periods)
        lines.push_back(glarePeriodText(p));
    if (lines.empty())
        lines.push_back(text::translate("SunGlare", "Солнце не мешает камере ни в один день года"));
    return lines;
}

std::string hoursText(double hours)
{
    // to_chars ignores the locale: the shown number always takes a point.
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, std::round(hours * 10.0) / 10.0, std::chars_format::fixed, 1).ptr;
    std::string out(buf, static_cast<std::size_t>(end - buf));
    if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0)
        out.resize(out.size() - 2);
    return out;
}

std::string glareHoursLine(const GlareYear& year)
{
    std::string parts;
    for (GlareKind k : glareKinds) {
        if (!parts.empty())
            parts += ", ";
        parts += text::translate("SunGlare", glareKindText(k)) + " " + hoursText(year.hoursOf(k));
    }
    return text::arg(text::translate("SunGlare", "Часов в год: %1"), {parts});
}

}  // namespace kadrion
