// SPDX-License-Identifier: GPL-3.0-or-later
// The camera catalogue: the cameras installers own, as data (built in as a Qt resource beside
// the profiles, and the user's own JSON files in a "cameras" folder beside the user's profiles),
// and the table of optical formats with their typical active areas. As for the profiles,
// reading never fails as a whole: a file or entry that cannot be used is skipped and named.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

#include "cameras.h"
#include "check_data.h"
#include "input_fields.h"

namespace kadrion::data {

inline constexpr const char* camerasFormat = "kadrion-cameras";
inline constexpr const char* sensorsFormat = "kadrion-sensors";
inline constexpr const char* builtInCamerasJson = ":/kadrion/checks/cameras.json";
inline constexpr const char* builtInSensorsJson = ":/kadrion/checks/sensors.json";

// A length in metres in the unit the files write it (unitsPerMetre of them to the metre: 1e6
// for µm), to a millionth of that unit: 2.9 µm is written 2.9 again, not 2.9000000000000004.
// Reading divides by the same figure.
double inUnits(double metres, double unitsPerMetre);

struct CameraData {
    std::vector<CameraModel> cameras;   // built-in first, then the user's by file name
    std::vector<DataProblem> problems;

    // By id, or else by name (Russian or English); nullptr when there is none.
    const CameraModel* find(const QString& idOrName) const;
};

// One camera entry of a catalogue (or of a site file's "checks.camera"): nullopt with the
// reason (shown language) when it cannot be used.
std::optional<CameraModel> readCamera(const QJsonValue& entry, QString& error);
// A model's members as the catalogue writes them, in the file's order: id, name, nameEn, width,
// height, pixelUm or sensorMm, scan, maxFps, shutter, readoutMs, shortestShutter, lens,
// aperture, irRangeM, irOffsetM (those the model has).
std::vector<std::pair<const char*, QJsonValue>> cameraMembers(const CameraModel& model);
QJsonObject cameraToJson(const CameraModel& model);

// Reads one catalogue file's contents (`file` names it in problems). Good models are appended
// unless their id is taken already; each skipped entry or the whole file adds a problem.
void readCameras(const QByteArray& bytes, const QString& file, std::vector<CameraModel>& cameras,
                 std::vector<DataProblem>& problems);

// The built-in catalogue, then every *.json file in userFolder (in name order; a folder that
// does not exist has none).
CameraData loadCameraData(const QString& userFolder);

// "cameras" in the folder that holds the user's settings file, beside "profiles".
QString userCamerasFolder();

// The model a site keeps: the catalogue's of that id when it has one, else the site's own
// values with notice saying so ("камера «X» не найдена в каталоге, взяты значения из файла
// площадки"); notice is left empty when found.
CameraModel siteCamera(const CameraData& data, const CameraModel& stored, QString& notice);

// The optical formats' table (built in only): each format's typical active areas.
struct SensorData {
    std::vector<SensorFormatSize> formats;
    QString source;                     // where the figures come from, as the file says
    std::vector<DataProblem> problems;
};
void readSensors(const QByteArray& bytes, const QString& file, SensorData& data);
// The built-in table, read once.
const SensorData& builtInSensors();

}  // namespace kadrion::data
