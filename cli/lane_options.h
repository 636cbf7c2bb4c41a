// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's lane options: how many lanes, where the road's near edge is, how high the
// plates stand, which class of vehicle may hide them, and the list of classes.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "lanes.h"
#include "site_file.h"
#include "vehicle_data.h"

namespace kadrion::cli {

// The road's edge may lie on either side of the pole, but not beyond this.
inline constexpr double greatestRoadEdgeM = 100.0;
// A plate higher than this above the road is no vehicle's.
inline constexpr double greatestPlateHeightM = 5.0;

struct LaneOptions {
    LaneSettings settings;
    QString vehicle;                // id or name; empty: every class
    bool listVehicles = false;
    // Any of --lanes, --road-edge, --plate-height or --vehicle, or a site that set its lanes:
    // the outputs carry the lanes. With none of them (one lane, no class) nothing else changes.
    bool given = false;
    // The class came from a site file: one missing here is named and all are rated, as the
    // window does (a --vehicle that is not there is an error).
    bool vehicleFromSite = false;

    // A --site file's lanes, before the options given replace them value by value.
    void takeSite(const data::SiteLanes& site);
    // The lanes as a site keeps them (--save-site), the class by its id where `data` has it;
    // without `data`, the built-in and the user's classes are read when a class is named.
    data::SiteLanes site(const data::VehicleData& data) const;
    data::SiteLanes site() const;
};

// The options, in the order --help lists them.
std::vector<QCommandLineOption> laneOptionList();

// Reads the options given from a parser that has laneOptionList() added and has parsed. False
// with a one-line Russian message naming the option and its text when a value is wrong.
bool readLaneOptions(const QCommandLineParser& parser, LaneOptions& options, QString& error);

// The classes to rate: the one --vehicle names (by id or name), or all. False with a message
// listing the ids when the class is not there; a site's class that is not there gives all
// classes and a line in notices naming it.
bool chooseVehicles(const LaneOptions& options, const data::VehicleData& data, std::vector<VehicleClass>& classes,
                    QString& error);
bool chooseVehicles(const LaneOptions& options, const data::VehicleData& data, std::vector<VehicleClass>& classes,
                    QString& error, QStringList& notices);

// UTF-8 lines for --list-vehicles: "car  легковой  1.5 × 1.8 × 4.5 м (высота × ширина × длина)".
std::string vehicleListText(const data::VehicleData& data);

// The lanes' vehicle classes named as the shown language names them (their ids stay), for what
// kadrion-calc prints and draws.
void showVehicleNames(LanesResult& lanes, const std::vector<VehicleClass>& classes);

}  // namespace kadrion::cli
