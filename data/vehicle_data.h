// SPDX-License-Identifier: GPL-3.0-or-later
// Classes of vehicle that may hide a plate: built in (a Qt resource beside the profiles) and the
// user's own files (JSON in a "vehicles" folder beside the user's profiles). As for the profiles,
// reading never fails as a whole: a file or entry that cannot be used is skipped and named.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "check_data.h"
#include "lanes.h"

namespace kadrion::data {

inline constexpr const char* vehiclesFormat = "kadrion-vehicles";
inline constexpr const char* builtInVehiclesJson = ":/kadrion/checks/vehicles.json";
// A vehicle larger than this in any size is a mistake in the file, not a vehicle.
inline constexpr double largestVehicleM = 100.0;

struct VehicleData {
    std::vector<VehicleClass> classes;  // built-in first, then the user's by file name
    std::vector<DataProblem> problems;

    // By id, or else by name (Russian or English); nullptr when there is none.
    const VehicleClass* find(const QString& idOrName) const;
};

// Reads one vehicles file's contents (`file` names it in problems). Good classes are appended
// unless their id is taken already; each skipped entry or the whole file adds a problem.
void readVehicles(const QByteArray& bytes, const QString& file, std::vector<VehicleClass>& classes,
                  std::vector<DataProblem>& problems);

// The built-in classes, then every *.json file in userFolder (in name order; a folder that does
// not exist has none).
VehicleData loadVehicleData(const QString& userFolder);

// "vehicles" in the folder that holds the user's settings file, beside "profiles".
QString userVehiclesFolder();

}  // namespace kadrion::data
