// SPDX-License-Identifier: GPL-3.0-or-later
// Site files (.kadrion): one installation site as UTF-8 JSON, indented and with its keys in a
// fixed order so that two versions of a site compare line by line. A site is what the user
// typed (the window's texts, radio and check states), its name (the comment) and the installer
// checks' settings. Reading is lenient where it can be: members it does not know, or cannot
// use, are left out and named; a file that is not a site file at all is refused whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "check_data.h"
#include "checks.h"
#include "input_fields.h"
#include "lanes.h"
#include "sun_position.h"
#include "validation.h"
#include "vehicle_data.h"

namespace kadrion::data {

inline constexpr const char* siteFormat = "kadrion-site";
inline constexpr int siteFormatVersion = 1;
inline constexpr const char* siteFileSuffix = "kadrion";
// Larger files are not read: a site takes a kilobyte.
inline constexpr qint64 maxSiteFileBytes = 1 << 20;

// The lanes part of the checks: the lane settings and the vehicle class chosen. All at their
// defaults (one lane, no class) is a site that never set its lanes: the file leaves them out.
struct SiteLanes {
    int count = minLanes;
    std::optional<double> edgeM;         // the road's near edge from the pole, m; empty: h - B/2
    std::optional<double> plateHeightM;  // empty: defaultPlateHeightM
    QString vehicle;                     // the class's id; empty: none chosen

    LaneSettings settings() const { return LaneSettings{count, edgeM, plateHeightM}; }
    // Any value away from its default.
    bool isSet() const { return !(*this == SiteLanes{}); }
    bool operator==(const SiteLanes&) const = default;
};
// The lanes a site may keep: 1-6 lanes, the edge within ±100 m, the plates 0-5 m above the road.
inline constexpr double siteGreatestRoadEdgeM = 100.0;
inline constexpr double siteGreatestPlateHeightM = 5.0;

// The installer checks' settings a site keeps: the profile's and the plate standard's names and
// the camera settings (core/input_fields.h lists them); empty = the default the checks assume.
struct SiteChecks : CheckCameraSettings {
    QString profile;    // id or name; empty: the first profile
    QString plate;      // id or name; empty: the first standard
    SiteLanes lanes;
    std::optional<PlateSide> plateSide = {};    // the plate read; empty: the front one

    bool operator==(const SiteChecks&) const = default;
};

// The vehicle class a site's lanes name, by id or else by name; when there is none by it,
// nullptr and notice says so ("класс машины «bus» не найден, взяты все классы"), as for a
// site's missing profile; else notice is left empty.
const VehicleClass* siteVehicle(const VehicleData& data, const QString& wanted, QString& notice);

// What a frame check measured when it was kept: enough to read the file without the program.
struct SiteFrameResult {
    double platePx = 0;         // read pixels
    double charPx = 0;
    double slant = 0;           // metres
    double heightAbovePlate = 0;
    double along = 0;
    double offset = 0;
    double verticalDeg = 0;
    double horizontalDeg = 0;
    double tiltDeg = 0;
    double rollDeg = 0;
    bool ambiguous = false;     // the horizontal angle and the offset could be mirrored
    CheckStatus status = CheckStatus::pass;     // the worst of the measured rules

    bool operator==(const SiteFrameResult&) const = default;
};

// A frame check kept with the site: the frame the installed camera took, the plate's corners
// clicked in it and what they measured. The corners are the check; the result is its record.
struct SiteFrame {
    QString image;                      // the frame's path as chosen; empty: corners without a file
    int imageWidth = 0;                 // the frame's size in pixels; 0: the camera's own
    int imageRows = 0;
    std::vector<FramePixel> corners;    // four, top-left, top-right, bottom-right, bottom-left; the
                                        // file keeps them to 0.01 px
    std::optional<SiteFrameResult> result;  // empty when the corners gave no pose
};
bool operator==(const SiteFrame& a, const SiteFrame& b);

// Where the site is in the world, for the sun: each part optional, all empty for a site that
// never set its place (the file then leaves the member out).
struct SitePlace {
    std::optional<GeoPoint> point;          // latitude and longitude, degrees
    std::optional<double> elevationM;       // above the sea; empty: 0
    QString timeZone;                       // an IANA id ("Europe/Moscow"); empty: the system's
    std::optional<double> headingDeg;       // the camera's: its optical axis's compass bearing
    std::optional<double> roadHeadingDeg;   // the traffic's direction of travel, used without a heading
    std::optional<PoleSide> poleSide;       // empty: right

    bool isSet() const { return !(*this == SitePlace{}); }
    bool operator==(const SitePlace&) const = default;
};
// The elevations a site may keep, m: the Dead Sea's shore to above any road.
inline constexpr double siteLeastElevationM = -500.0;
inline constexpr double siteGreatestElevationM = 9000.0;

struct Site {
    QString name;           // the window's comment
    DialogInputs inputs;    // the texts as typed, radio indices (-1: none) and checks (0/1)
    SiteChecks checks;
    std::optional<SiteFrame> frame;     // the frame check, when one was kept
    SitePlace place = {};               // the site in the world
};

bool sameSite(const Site& a, const Site& b);

struct SiteReadResult {
    std::optional<Site> site;           // empty when the file cannot be used at all
    std::optional<DataProblem> error;   // why, when site is empty
    QStringList ignored;                // what was left out of a usable file, Russian, one item each
};

// The first-run site: what the window holds with no stored settings, no name, default checks.
Site defaultSite();

// A site file's contents. Members that are missing keep defaultSite()'s values.
SiteReadResult readSite(const QByteArray& bytes, const QString& file);
// Reads the file at path (named in problems by its native path).
SiteReadResult readSiteFile(const QString& path);

// The file's contents: indented JSON, keys in a fixed order, ending with a newline.
QByteArray writeSite(const Site& site);
// Writes atomically: the file is replaced only when all of it has been written, so a failure
// leaves an old file as it was. False with a Russian reason naming the file.
bool saveSiteFile(const Site& site, const QString& path, QString& error);

}  // namespace kadrion::data
