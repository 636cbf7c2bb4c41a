// SPDX-License-Identifier: GPL-3.0-or-later
#include "sun_report.h"

#include <QBuffer>
#include <QFont>
#include <QImageWriter>
#include <QJsonArray>

#include <cmath>

#include "language.h"
#include "safe_write.h"
#include "site_sun.h"
#include "sun_calendar.h"
#include "text.h"

namespace kadrion::cli {

namespace {

// Angles to the digits the algorithm stands for (1e-4°), lengths of time to a tenth of an hour.
double rounded(double v, double unit)
{
    return std::round(v / unit) * unit;
}

}  // namespace

bool computeSunReport(const SunOptions& options, const CalcRecord& computed, const CalcRecord& typed,
                      const CheckSettings& settings, SunReport& report, QString& error, bool forReport)
{
    const QTimeZone zone = data::siteTimeZone(options.place);
    const std::optional<SunObserver> observer =
        data::siteObserver(options.place, options.pressureMbar, options.temperatureC, options.deltaTS);
    if (!observer) {
        error = i18n::translate("CliSunReport", "для солнца нужно место площадки: --place или --lat и --lon");
        return false;
    }
    report.timeZone = QString::fromUtf8(zone.id());
    if (options.time) {
        report.time = options.time;
        report.position = sunPosition(double(options.time->toMSecsSinceEpoch()) / 1000.0, *observer);
    }
    if (!options.wanted() && !forReport)
        return true;
    const std::optional<CameraAim> aim = cameraAim(computed, typed, settings);
    const std::optional<RoadCompass> compass = aim ? data::siteCompass(options.place, *aim) : std::nullopt;
    const std::optional<GlareGeometry> geometry =
        compass ? glareGeometry(computed, typed, settings, *compass) : std::nullopt;
    if (!geometry) {
        error = i18n::translate("CliSunReport", "солнце не рассчитано: камера не наведена (расчёт не выполнен) или не задано направление");
        return false;
    }
    GlareYearInput in;
    in.geometry = *geometry;
    in.observer = *observer;
    in.year = options.year ? *options.year
                           : (options.time ? options.time->toTimeZone(zone).date().year()
                                           : QDateTime::currentDateTimeUtc().toTimeZone(zone).date().year());
    in.offsets = data::zoneOffsets(zone, in.year);
    report.year = scanGlareYear(in);
    if (!report.year->valid) {
        error = i18n::translate("CliSunReport", "солнце не рассчитано: неверные данные места");
        return false;
    }
    return true;
}

bool placedForSun(const data::SitePlace& place)
{
    return place.point && (place.headingDeg || place.roadHeadingDeg);
}

ReportSun reportSun(const SunReport& report, const SunOptions& options)
{
    return reportSunFor(report.year ? *report.year : GlareYear{}, options.place, report.timeZone);
}

QJsonObject sunToJson(const SunReport& r)
{
    QJsonObject out;
    out.insert(QStringLiteral("timeZone"), r.timeZone);
    if (r.position) {
        out.insert(QStringLiteral("time"), r.time->toString(Qt::ISODate));
        out.insert(QStringLiteral("position"), QJsonObject{{QStringLiteral("zenith"), rounded(r.position->zenithDeg, 1e-4)},
                                                           {QStringLiteral("azimuth"), rounded(r.position->azimuthDeg, 1e-4)}});
    }
    if (r.year) {
        out.insert(QStringLiteral("year"), r.year->year);
        QJsonArray periods;
        for (const GlarePeriod& p : r.year->periods)
            periods.append(QJsonObject{
                {QStringLiteral("kind"), QString::fromLatin1(glareKindKey(p.kind))},
                {QStringLiteral("from"), QString::fromStdString(isoDateText(p.from))},
                {QStringLiteral("to"), QString::fromStdString(isoDateText(p.to))},
                {QStringLiteral("dailyFrom"), QString::fromStdString(clockText(p.dailyFromMin, true))},
                {QStringLiteral("dailyTo"), QString::fromStdString(clockText(p.dailyToMin, true))},
            });
        out.insert(QStringLiteral("periods"), periods);
        QJsonObject hours;
        for (GlareKind k : glareKinds)
            hours.insert(QString::fromLatin1(glareKindKey(k)), rounded(r.year->hoursOf(k), 0.1));
        out.insert(QStringLiteral("hours"), hours);
    }
    return out;
}

QByteArray plainSun(const SunReport& r)
{
    QString out;
    if (r.position) {
        const auto angle = [](double v) { return QString::number(v, 'f', 4); };
        out += i18n::translate("CliSunReport", "Солнце %1: зенит %2°, азимут %3°\n")
                   .arg(r.time->toString(Qt::ISODate), angle(r.position->zenithDeg), angle(r.position->azimuthDeg));
    }
    if (r.year) {
        out += i18n::translate("CliSunReport", "Солнце против камеры в %1 году (время %2):\n").arg(r.year->year).arg(r.timeZone);
        for (const std::string& line : glareYearLines(*r.year))
            out += QStringLiteral("  ") + QString::fromStdString(line) + u'\n';
        out += QString::fromStdString(glareHoursLine(*r.year)) + u'\n';
    }
    return out.toUtf8();
}

bool writeSunCalendarPng(const QString& file, const GlareYear& year, QString& error)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    const QImage image = sunCalendarImage(year, QSize(sunCalendarWidth, sunCalendarHeight), font);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) {
        error = i18n::translate("CliSunReport", "Файл «%1» не записан: %2").arg(file, writer.errorString());
        return false;
    }
    return data::writeFileSafely(file, bytes, error);
}

}  // namespace kadrion::cli
