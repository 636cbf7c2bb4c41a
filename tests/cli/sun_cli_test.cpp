// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc's sun run as a process: the JSON member sun against the same scan in process,
// the algorithm's own example through --time, the text, the calendar picture, the place kept in
// a site file, and the options' slips as usage errors.
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calc_process.h"
#include "check_data.h"
#include "default_inputs.h"
#include "recalc.h"
#include "sun_calendar.h"
#include "sun_report.h"

namespace {

using namespace kadrion;
using test::CalcRun;

CalcRun runCalc(const QStringList& args)
{
    static QTemporaryDir config;
    return test::runCalc(args, {.environment = test::calcEnvironment({.configHome = config.path()})});
}

QJsonObject sunMember(const CalcRun& run)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out));
    EXPECT_TRUE(doc.isObject()) << run.out;
    return doc.object().value(QLatin1String("sun")).toObject();
}

const RecalcResult& firstPass()
{
    static const RecalcResult pass = [] {
        RecalcInput in;
        in.inputs = test::defaultInputs();
        in.scheme = SchemeGeometry{621, 368, 0};
        in.showScaleDetails = false;
        return recalculate(in);
    }();
    return pass;
}

CheckSettings defaultSettings()
{
    static const data::CheckData data = data::loadCheckData(QString());
    CheckSettings s;
    s.profile = data.profiles.front();
    s.plate = data.plates.front();
    return s;
}

const QStringList moscowEast{QStringLiteral("--place"), QStringLiteral("55.7522, 37.6156"), QStringLiteral("--tz"),
                             QStringLiteral("Europe/Moscow"), QStringLiteral("--heading"), QStringLiteral("90"),
                             QStringLiteral("--sun-year"), QStringLiteral("2026")};

TEST(SunCli, JsonMemberEqualsTheInProcessScan)
{
    ASSERT_TRUE(firstPass().ok);
    const CalcRun run = runCalc(QStringList{QStringLiteral("--json"), QStringLiteral("--sun")} + moscowEast);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    cli::SunOptions options;
    options.place.point = GeoPoint{55.7522, 37.6156};
    options.place.timeZone = QStringLiteral("Europe/Moscow");
    options.place.headingDeg = 90;
    options.year = 2026;
    options.sun = true;
    cli::SunReport report;
    QString error;
    ASSERT_TRUE(cli::computeSunReport(options, firstPass().record, firstPass().dialogRecord, defaultSettings(), report,
                                      error))
        << error.toStdString();
    const QJsonObject sun = sunMember(run);
    EXPECT_EQ(sun, cli::sunToJson(report));
    // The shape the scripts read, whatever the numbers.
    EXPECT_EQ(sun.value(QLatin1String("timeZone")).toString(), QStringLiteral("Europe/Moscow"));
    EXPECT_EQ(sun.value(QLatin1String("year")).toInt(), 2026);
    const QJsonObject hours = sun.value(QLatin1String("hours")).toObject();
    for (const char* kind : {"inFrame", "nearAxis", "backlit", "reflection"})
        EXPECT_TRUE(hours.value(QLatin1String(kind)).isDouble()) << kind;
    const QJsonArray periods = sun.value(QLatin1String("periods")).toArray();
    ASSERT_FALSE(periods.isEmpty());
    const QJsonObject first = periods.first().toObject();
    EXPECT_EQ(first.value(QLatin1String("from")).toString().size(), 10);        // 2026-01-26
    EXPECT_EQ(first.value(QLatin1String("dailyFrom")).toString().size(), 5);    // 04:25
    EXPECT_FALSE(sun.contains(QLatin1String("position")));
}

TEST(SunCli, PaperExampleThroughTheOptions)
{
    const CalcRun run = runCalc({QStringLiteral("--json"), QStringLiteral("--lat"), QStringLiteral("39.742476"),
                                 QStringLiteral("--lon"), QStringLiteral("-105.1786"), QStringLiteral("--elevation"),
                                 QStringLiteral("1830.14"), QStringLiteral("--pressure"), QStringLiteral("820"),
                                 QStringLiteral("--temperature"), QStringLiteral("11"), QStringLiteral("--delta-t"),
                                 QStringLiteral("67"), QStringLiteral("--time"),
                                 QStringLiteral("2003-10-17T12:30:30-07:00")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject position = sunMember(run).value(QLatin1String("position")).toObject();
    EXPECT_NEAR(position.value(QLatin1String("zenith")).toDouble(), 50.11162, 1e-4);
    EXPECT_NEAR(position.value(QLatin1String("azimuth")).toDouble(), 194.34024, 1e-4);
    // Without --sun no year is scanned: no heading is needed.
    EXPECT_FALSE(sunMember(run).contains(QLatin1String("periods")));
}

TEST(SunCli, TextSaysThePeriodsAndTheHours)
{
    const CalcRun run = runCalc(QStringList{QStringLiteral("--sun")} + moscowEast);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(test::contains(run.out, "Солнце против камеры в 2026 году (время Europe/Moscow):\n")) << run.out;
    EXPECT_TRUE(test::contains(run.out, ": номер против солнца\n")) << run.out;
    EXPECT_TRUE(test::contains(run.out, "Часов в год: солнце в кадре ")) << run.out;
}

TEST(SunCli, CalendarPictureAndSiteFile)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("солнце.png"));
    const QString site = dir.filePath(QStringLiteral("site.kadrion"));
    const CalcRun run = runCalc(QStringList{QStringLiteral("--json"), QStringLiteral("--sun-calendar"), png,
                                            QStringLiteral("--save-site"), site} +
                                moscowEast);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(cli::sunCalendarWidth, cli::sunCalendarHeight));
    // The site keeps the place: read back, it gives the same year.
    QFile file(site);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"timeZone\": \"Europe/Moscow\""));
    const CalcRun again = runCalc({QStringLiteral("--json"), QStringLiteral("--sun"), QStringLiteral("--site"), site,
                                   QStringLiteral("--sun-year"), QStringLiteral("2026")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(sunMember(again), sunMember(run));
}

TEST(SunCli, ReportOfAPlacedSiteHasTheSunPage)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    const CalcRun run = runCalc(QStringList{QStringLiteral("--report"), pdf} + moscowEast);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(words.contains(QStringLiteral("Солнце против камеры в 2026 году"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("камера смотрит на азимут 90°")));
    // Without a heading the site is not placed for the sun: no page, and no error.
    const CalcRun unplaced = runCalc({QStringLiteral("--report"), pdf, QStringLiteral("--place"), QStringLiteral("55, 37")});
    ASSERT_EQ(unplaced.exitCode, 0) << unplaced.err;
    EXPECT_EQ(unplaced.err, "");
}

struct SlipCase {
    const char* name;
    QStringList args;
    const char* message;
};
void PrintTo(const SlipCase& c, std::ostream* os)
{
    *os << c.name;
}

class SunSlips : public testing::TestWithParam<SlipCase> {};

TEST_P(SunSlips, AreUsageErrors)
{
    const CalcRun run = runCalc(GetParam().args);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_TRUE(test::contains(run.err, GetParam().message)) << run.err;
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cli, SunSlips,
    testing::Values(
        SlipCase{"LatitudeBeyondThePole", {"--lat", "91", "--lon", "37", "--time", "2026-01-01T12:00Z"},
                 "неверная широта --lat 91"},
        SlipCase{"LatitudeAlone", {"--lat", "55", "--time", "2026-01-01T12:00Z"}, "--lat задана без --lon"},
        SlipCase{"PlaceNotAPair", {"--place", "55.75", "--sun"}, "неверное место --place 55.75"},
        SlipCase{"NoSuchZone", {"--place", "55, 37", "--tz", "Mars/Olympus"}, "неизвестный часовой пояс --tz Mars/Olympus"},
        SlipCase{"PoleInTheMiddle", {"--pole-side", "middle"}, "неверная сторона опоры --pole-side middle"},
        SlipCase{"HeadingNegative", {"--heading", "-5"}, "неверный азимут --heading -5"},
        SlipCase{"TimeNotIso", {"--place", "55, 37", "--time", "17.10.2003 12:30"}, "неверное время --time"},
        SlipCase{"PressureInPascals", {"--pressure", "101325"}, "неверное значение --pressure 101325"},
        SlipCase{"SunWithoutPlace", {"--sun", "--heading", "90"}, "для солнца нужно место площадки"},
        SlipCase{"SunWithoutHeading", {"--sun", "--place", "55, 37"}, "для --sun нужно направление камеры"},
        SlipCase{"YearOutOfRange", {"--sun-year", "12"}, "неверный год --sun-year 12"},
        SlipCase{"SunWithABatch", {"--sun", "--place", "55, 37", "--heading", "90", "--batch", "-"},
                 "--sun, --sun-calendar и --time не действуют вместе с --batch"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
