// SPDX-License-Identifier: GPL-3.0-or-later
#include "lane_options.h"

#include <QStringList>

#include <cmath>

#include "check_data.h"
#include "checks.h"
#include "language.h"
#include "text.h"
#include "text_rules.h"

namespace kadrion::cli {

namespace {

// A decimal number with a point or comma, and a sign when `signedValue`; nullopt otherwise.
std::optional<double> parseNumber(const QString& text, bool signedValue)
{
    QString t = text.trimmed();
    bool negative = false;
    if (signedValue && (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212)))) {
        negative = true;
        t = t.mid(1);
    }
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
        return std::nullopt;
    const std::optional<double> v = parseCheckNumber(t.toStdString());
    if (!v)
        return std::nullopt;
    return negative ? -*v : *v;
}

}  // namespace

std::vector<QCommandLineOption> laneOptionList()
{
    return {
        QCommandLineOption(QStringLiteral("lanes"),
                           i18n::translate("CliLaneOptions", "Число полос (1–6), нумерация от опоры; по умолчанию 1."), QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("road-edge"),
                           i18n::translate("CliLaneOptions", "Ближний к опоре край дороги от опоры, м; по умолчанию h − B/2 (траектория "
                                          "по центру полосы 1)."),
                           QStringLiteral("M")),
        QCommandLineOption(QStringLiteral("plate-height"),
                           i18n::translate("CliLaneOptions", "Высота центра номера над дорогой, м; по умолчанию 0.5."), QStringLiteral("M")),
        QCommandLineOption(QStringLiteral("vehicle"),
                           i18n::translate("CliLaneOptions", "Класс машины, которая может закрыть номер (см. --list-vehicles); по "
                                          "умолчанию все."),
                           QStringLiteral("CLASS")),
        QCommandLineOption(QStringLiteral("list-vehicles"), i18n::translate("CliLaneOptions", "Показать классы машин и выйти.")),
    };
}

void LaneOptions::takeSite(const data::SiteLanes& site)
{
    settings = site.settings();
    vehicle = site.vehicle;
    vehicleFromSite = !site.vehicle.isEmpty();
    given = site.isSet();
}

data::SiteLanes LaneOptions::site(const data::VehicleData& data) const
{
    data::SiteLanes lanes{settings.count, settings.edgeM, settings.plateHeightM, vehicle};
    if (const VehicleClass* k = vehicle.isEmpty() ? nullptr : data.find(vehicle))
        lanes.vehicle = QString::fromStdString(k->id);
    return lanes;
}

data::SiteLanes LaneOptions::site() const
{
    return site(vehicle.isEmpty() ? data::VehicleData{} : data::loadVehicleData(data::userVehiclesFolder()));
}

bool readLaneOptions(const QCommandLineParser& parser, LaneOptions& options, QString& error)
{
    if (parser.isSet(QStringLiteral("lanes"))) {
        const QString text = parser.value(QStringLiteral("lanes"));
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        if (!ok || n < minLanes || n > maxLanes) {
            error = i18n::translate("CliLaneOptions", "неверное число полос --lanes %1 (нужно целое от %2 до %3)")
                        .arg(text)
                        .arg(minLanes)
                        .arg(maxLanes);
            return false;
        }
        options.settings.count = n;
        options.given = true;
    }
    if (parser.isSet(QStringLiteral("road-edge"))) {
        const QString text = parser.value(QStringLiteral("road-edge"));
        const std::optional<double> e = parseNumber(text, true);
        if (!e || std::fabs(*e) > greatestRoadEdgeM) {
            error = i18n::translate("CliLaneOptions", "неверный край дороги --road-edge %1 (нужно число метров от −%2 до %2, "
                                   "например 0.5)")
                        .arg(text)
                        .arg(greatestRoadEdgeM);
            return false;
        }
        options.settings.edgeM = *e;
        options.given = true;
    }
    if (parser.isSet(QStringLiteral("plate-height"))) {
        const QString text = parser.value(QStringLiteral("plate-height"));
        const std::optional<double> hp = parseNumber(text, false);
        if (!hp || *hp > greatestPlateHeightM) {
            error = i18n::translate("CliLaneOptions", "неверная высота номера --plate-height %1 (нужно число метров от 0 до %2, "
                                   "например 0.5)")
                        .arg(text)
                        .arg(greatestPlateHeightM);
            return false;
        }
        options.settings.plateHeightM = *hp;
        options.given = true;
    }
    if (parser.isSet(QStringLiteral("vehicle"))) {
        options.vehicle = parser.value(QStringLiteral("vehicle")).trimmed();
        options.vehicleFromSite = false;
        if (options.vehicle.isEmpty()) {
            error = i18n::translate("CliLaneOptions", "пустой класс машины --vehicle (см. --list-vehicles)");
            return false;
        }
        options.given = true;
    }
    options.listVehicles = parser.isSet(QStringLiteral("list-vehicles"));
    return true;
}

bool chooseVehicles(const LaneOptions& options, const data::VehicleData& data, std::vector<VehicleClass>& classes,
                    QString& error)
{
    QStringList notices;
    return chooseVehicles(options, data, classes, error, notices);
}

bool chooseVehicles(const LaneOptions& options, const data::VehicleData& data, std::vector<VehicleClass>& classes,
                    QString& error, QStringList& notices)
{
    classes.clear();
    if (options.vehicle.isEmpty()) {
        classes = data.classes;
        return true;
    }
    if (const VehicleClass* k = data.find(options.vehicle)) {
        classes.push_back(*k);
        return true;
    }
    if (options.vehicleFromSite) {
        QString notice;
        data::siteVehicle(data, options.vehicle, notice);
        notices << notice;
        classes = data.classes;
        return true;
    }
    QStringList ids;
    for (const VehicleClass& k : data.classes)
        ids << QString::fromStdString(k.id);
    error = data::escapedText(i18n::translate("CliLaneOptions", "класс машины --vehicle %1 не найден (есть: %2)")
                                  .arg(options.vehicle, ids.join(QStringLiteral(", "))));
    return false;
}

void showVehicleNames(LanesResult& lanes, const std::vector<VehicleClass>& classes)
{
    for (FollowingGap& g : lanes.following)
        for (const VehicleClass& k : classes)
            if (k.id == g.classId)
                g.className = data::shownName(k).toStdString();
}

std::string vehicleListText(const data::VehicleData& data)
{
    // Names and ids come from files: a control character in one must not reach the terminal.
    const auto safe = [](const std::string& t) { return data::escapedText(QString::fromStdString(t)).toStdString(); };
    std::string out = text::translate("CliLaneOptions", "Классы машин (высота × ширина × длина):") + std::string("\n");
    for (const VehicleClass& k : data.classes)
        out += "  " + safe(k.id) + "  " + data::escapedText(data::shownName(k)).toStdString() + "  "
               + text::arg(text::translate("CliLaneOptions", "%1 × %2 × %3 м"),
                           {formatTrimmed(k.heightM, 2), formatTrimmed(k.widthM, 2), formatTrimmed(k.lengthM, 2)})
               + '\n';
    return out;
}

}  // namespace kadrion::cli
