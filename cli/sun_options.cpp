// SPDX-License-Identifier: GPL-3.0-or-later
#include "sun_options.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

#include "checks.h"
#include "language.h"
#include "site_sun.h"

namespace kadrion::cli {

namespace {

// A decimal number with a point or comma and a sign; nullopt otherwise.
std::optional<double> signedNumber(const QString& text)
{
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212))) {
        negative = true;
        t = t.mid(1);
    } else if (t.startsWith(QLatin1Char('+'))) {
        t = t.mid(1);
    }
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        return std::nullopt;
    const std::optional<double> v = parseCheckNumber(t.toStdString());
    if (!v)
        return std::nullopt;
    return negative ? -*v : *v;
}

// The air and ΔT the options take: any pressure a road can have and more, any temperature.
constexpr double greatestPressureMbar = 1200.0;
constexpr double leastTemperatureC = -90.0;
constexpr double greatestTemperatureC = 60.0;
constexpr double greatestDeltaTS = 1000.0;

}  // namespace

std::vector<QCommandLineOption> sunOptionList()
{
    return {
        QCommandLineOption(QStringLiteral("place"),
                           i18n::translate("CliSunOptions", "Широта и долгота площадки одной строкой, как их копирует карта: «55.7522, 37.6156»; "
                              "годятся и градусы, минуты, секунды с N/S/E/W."),
                           QStringLiteral("LAT,LON")),
        QCommandLineOption(QStringLiteral("lat"), i18n::translate("CliSunOptions", "Широта, градусы (юг со знаком минус или S)."), QStringLiteral("DEG")),
        QCommandLineOption(QStringLiteral("lon"), i18n::translate("CliSunOptions", "Долгота, градусы (запад со знаком минус или W)."),
                           QStringLiteral("DEG")),
        QCommandLineOption(QStringLiteral("elevation"), i18n::translate("CliSunOptions", "Высота площадки над уровнем моря, м; по умолчанию 0."),
                           QStringLiteral("M")),
        QCommandLineOption(QStringLiteral("tz"),
                           i18n::translate("CliSunOptions", "Часовой пояс IANA, например Europe/Moscow; по умолчанию системный. Переход на летнее "
                              "время - по правилам пояса."),
                           QStringLiteral("ZONE")),
        QCommandLineOption(QStringLiteral("heading"),
                           i18n::translate("CliSunOptions", "Куда смотрит камера: азимут оптической оси в плане, градусы от севера по часовой стрелке."),
                           QStringLiteral("DEG")),
        QCommandLineOption(QStringLiteral("road-heading"),
                           i18n::translate("CliSunOptions", "Куда едут машины к камере: азимут, градусы от севера по часовой стрелке (вместо "
                              "--heading; направление камеры следует из её поворота к траектории)."),
                           QStringLiteral("DEG")),
        QCommandLineOption(QStringLiteral("pole-side"),
                           i18n::translate("CliSunOptions", "С какой стороны дороги опора для водителя, едущего к камере: right или left; по "
                              "умолчанию right."),
                           QStringLiteral("SIDE")),
        QCommandLineOption(QStringLiteral("time"),
                           i18n::translate("CliSunOptions", "Момент для положения солнца, ISO 8601 со смещением, например 2003-10-17T12:30:30-07:00; "
                              "без смещения - время пояса площадки."),
                           QStringLiteral("TIME")),
        QCommandLineOption(QStringLiteral("pressure"), i18n::translate("CliSunOptions", "Давление воздуха для рефракции, мбар; по умолчанию 1010."),
                           QStringLiteral("MBAR")),
        QCommandLineOption(QStringLiteral("temperature"), i18n::translate("CliSunOptions", "Температура воздуха для рефракции, °C; по умолчанию 10."),
                           QStringLiteral("C")),
        QCommandLineOption(QStringLiteral("delta-t"),
                           i18n::translate("CliSunOptions", "ΔT = TT − UT, с; по умолчанию 69 (измеренное значение 2020-х годов)."),
                           QStringLiteral("S")),
        QCommandLineOption(QStringLiteral("sun"),
                           i18n::translate("CliSunOptions", "Солнце против камеры за год: когда оно в кадре, у края кадра, за номером и когда номер "
                              "даёт блик (в JSON - член sun)."),
                           QString()),
        QCommandLineOption(QStringLiteral("sun-year"), i18n::translate("CliSunOptions", "Год для --sun; по умолчанию год --time, иначе текущий."),
                           QStringLiteral("YEAR")),
        QCommandLineOption(QStringLiteral("sun-calendar"), i18n::translate("CliSunOptions", "Нарисовать календарь солнца за год в файл PNG."),
                           QStringLiteral("FILE.png")),
    };
}

QDateTime parseSunTime(const QString& text, const QTimeZone& zone)
{
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!dt.isValid())
        return {};
    // Without an offset Qt reads the machine's local time: the site's zone is meant.
    static const QRegularExpression offset(QStringLiteral("(Z|[+-]\\d\\d(:?\\d\\d)?)$"));
    if (!offset.match(t).hasMatch())
        dt = QDateTime(dt.date(), dt.time(), zone);
    return dt;
}

bool readSunOptions(const QCommandLineParser& parser, SunOptions& o, QString& error)
{
    const auto value = [&](const char* name) { return parser.value(QString::fromLatin1(name)); };
    const auto isSet = [&](const char* name) { return parser.isSet(QString::fromLatin1(name)); };

    if (isSet("place")) {
        const std::optional<GeoPoint> p = parseGeoPoint(value("place").toStdString());
        if (!p) {
            error = i18n::translate("CliSunOptions", "неверное место --place %1 (нужны широта и долгота, например «55.7522, 37.6156»)").arg(value("place"));
            return false;
        }
        o.place.point = *p;
    }
    const bool lat = isSet("lat"), lon = isSet("lon");
    if (lat || lon) {
        std::optional<double> la, lo;
        if (o.place.point) {
            la = o.place.point->latitudeDeg;
            lo = o.place.point->longitudeDeg;
        }
        if (lat) {
            la = parseCoordinate(value("lat").toStdString(), true);
            if (!la) {
                error = i18n::translate("CliSunOptions", "неверная широта --lat %1 (нужны градусы от −90 до 90, например 55.7522)").arg(value("lat"));
                return false;
            }
        }
        if (lon) {
            lo = parseCoordinate(value("lon").toStdString(), false);
            if (!lo) {
                error = i18n::translate("CliSunOptions", "неверная долгота --lon %1 (нужны градусы от −180 до 180, например 37.6156)").arg(value("lon"));
                return false;
            }
        }
        if (!la || !lo) {
            error = lat ? i18n::translate("CliSunOptions", "--lat задана без --lon") : i18n::translate("CliSunOptions", "--lon задана без --lat");
            return false;
        }
        o.place.point = GeoPoint{*la, *lo};
    }
    if (isSet("elevation")) {
        const std::optional<double> e = signedNumber(value("elevation"));
        if (!e || *e < data::siteLeastElevationM || *e > data::siteGreatestElevationM) {
            error = i18n::translate("CliSunOptions", "неверная высота --elevation %1 (нужно число метров от −500 до 9000)").arg(value("elevation"));
            return false;
        }
        o.place.elevationM = *e;
    }
    if (isSet("tz")) {
        const QString zone = value("tz").trimmed();
        if (!QTimeZone::isTimeZoneIdAvailable(zone.toUtf8())) {
            error = i18n::translate("CliSunOptions", "неизвестный часовой пояс --tz %1 (нужно имя IANA, например Europe/Moscow)").arg(value("tz"));
            return false;
        }
        o.place.timeZone = zone;
    }
    const auto heading = [&](const char* name, std::optional<double>& to) {
        const std::optional<double> h = signedNumber(value(name));
        if (!h || *h < 0 || *h > 360) {
            error = i18n::translate("CliSunOptions", "неверный азимут --%1 %2 (нужны градусы от 0 до 360 от севера по часовой стрелке)")
                        .arg(QString::fromLatin1(name), value(name));
            return false;
        }
        to = *h;
        return true;
    };
    if (isSet("heading") && !heading("heading", o.place.headingDeg))
        return false;
    if (isSet("road-heading")) {
        if (!heading("road-heading", o.place.roadHeadingDeg))
            return false;
        // The road given here decides: a heading from the site would override it.
        if (!isSet("heading"))
            o.place.headingDeg.reset();
    }
    if (isSet("pole-side")) {
        o.place.poleSide = parsePoleSide(value("pole-side").trimmed().toStdString());
        if (!o.place.poleSide) {
            error = i18n::translate("CliSunOptions", "неверная сторона опоры --pole-side %1 (нужно right или left)").arg(value("pole-side"));
            return false;
        }
    }
    const auto number = [&](const char* name, double least, double greatest, double& to, const QString& need) {
        const std::optional<double> v = signedNumber(value(name));
        if (!v || *v < least || *v > greatest) {
            error = i18n::translate("CliSunOptions", "неверное значение --%1 %2 (%3)").arg(QString::fromLatin1(name), value(name), need);
            return false;
        }
        to = *v;
        return true;
    };
    if (isSet("pressure") && !number("pressure", 0, greatestPressureMbar, o.pressureMbar, i18n::translate("CliSunOptions", "нужно от 0 до 1200 мбар")))
        return false;
    if (isSet("temperature")
        && !number("temperature", leastTemperatureC, greatestTemperatureC, o.temperatureC, i18n::translate("CliSunOptions", "нужно от −90 до 60 °C")))
        return false;
    if (isSet("delta-t") && !number("delta-t", -greatestDeltaTS, greatestDeltaTS, o.deltaTS, i18n::translate("CliSunOptions", "нужно от −1000 до 1000 с")))
        return false;
    if (isSet("time")) {
        const QDateTime t = parseSunTime(value("time"), data::siteTimeZone(o.place));
        if (!t.isValid()) {
            error = i18n::translate("CliSunOptions", "неверное время --time %1 (нужно ISO 8601, например 2003-10-17T12:30:30-07:00)").arg(value("time"));
            return false;
        }
        o.time = t;
    }
    if (isSet("sun-year")) {
        bool ok = false;
        const int y = value("sun-year").trimmed().toInt(&ok);
        if (!ok || y < 1900 || y > 2200) {
            error = i18n::translate("CliSunOptions", "неверный год --sun-year %1 (нужно от 1900 до 2200)").arg(value("sun-year"));
            return false;
        }
        o.year = y;
    }
    o.sun = o.sun || isSet("sun");
    if (isSet("sun-calendar")) {
        o.calendarFile = value("sun-calendar");
        if (o.calendarFile.isEmpty()) {
            error = i18n::translate("CliSunOptions", "--sun-calendar: нужно имя файла PNG");
            return false;
        }
    }
    if ((o.wanted() || o.time) && !o.place.point) {
        error = i18n::translate("CliSunOptions", "для солнца нужно место площадки: --place или --lat и --lon");
        return false;
    }
    if (o.wanted() && !o.place.headingDeg && !o.place.roadHeadingDeg) {
        error = i18n::translate("CliSunOptions", "для --sun нужно направление камеры: --heading или --road-heading");
        return false;
    }
    return true;
}

}  // namespace kadrion::cli
