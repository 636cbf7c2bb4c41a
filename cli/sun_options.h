// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator's sun options: where the site is in the world (coordinates, elevation, time
// zone, the camera's or the road's heading), the instant and the air for the sun's place, and
// what to print or draw of the year's glare.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "site_file.h"
#include "sun_position.h"

namespace kadrion::cli {

struct SunOptions {
    data::SitePlace place;              // from a --site file, then the options given
    std::optional<QDateTime> time;      // --time: the sun's place at this instant
    double pressureMbar = defaultPressureMbar;
    double temperatureC = defaultTemperatureC;
    double deltaTS = defaultDeltaTS;
    std::optional<int> year;            // --sun-year; empty: --time's year, else this year
    bool sun = false;                   // --sun: the year's glare (and the place at --time)
    QString calendarFile;               // --sun-calendar: the year as a PNG picture

    // The year's glare is computed (--sun or --sun-calendar).
    bool wanted() const { return sun || !calendarFile.isEmpty(); }
    // A --site file's place, before the options given replace it value by value.
    void takeSite(const data::SitePlace& site) { place = site; }
};

// The options, in the order --help lists them.
std::vector<QCommandLineOption> sunOptionList();

// Reads the options given from a parser that has sunOptionList() added and has parsed. False
// with a one-line Russian message naming the option and its text when a value is wrong, or when
// --sun lacks the place or heading it needs.
bool readSunOptions(const QCommandLineParser& parser, SunOptions& options, QString& error);

// An instant as ISO 8601 with its offset ("2003-10-17T12:30:30-07:00", "…Z"); without an offset,
// the local time of `zone`. Invalid QDateTime when it is none.
QDateTime parseSunTime(const QString& text, const QTimeZone& zone);

}  // namespace kadrion::cli
