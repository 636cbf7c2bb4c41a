// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc's lane options and the lanes' JSON and plain outputs, in process: values read,
// wrong ones named in one line, the class chosen by id or name, and the members the JSON names.
#include <QCommandLineParser>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "lane_options.h"
#include "lanes_report.h"

namespace kadrion::cli {
namespace {

struct ParseCase {
    const char* name;
    std::vector<const char*> args;
    const char* errorPart;      // nullptr: read fine
    int lanes = 1;
    std::optional<double> edge = {}, plateHeight = {};
    const char* vehicle = "";
    bool given = false;
};
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class LaneOptionsTable : public testing::TestWithParam<ParseCase> {};

TEST_P(LaneOptionsTable, ReadsOrNamesTheFault)
{
    const ParseCase& c = GetParam();
    QCommandLineParser parser;
    for (const QCommandLineOption& o : laneOptionList())
        parser.addOption(o);
    QStringList args{QStringLiteral("kadrion-calc")};
    for (const char* a : c.args)
        args << QString::fromUtf8(a);
    ASSERT_TRUE(parser.parse(args));
    LaneOptions options;
    QString error;
    const bool ok = readLaneOptions(parser, options, error);
    if (c.errorPart) {
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.errorPart))) << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1Char('\n')));
        return;
    }
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(options.settings.count, c.lanes);
    EXPECT_EQ(options.settings.edgeM, c.edge);
    EXPECT_EQ(options.settings.plateHeightM, c.plateHeight);
    EXPECT_EQ(options.vehicle, QString::fromUtf8(c.vehicle));
    EXPECT_EQ(options.given, c.given);
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, LaneOptionsTable,
    testing::Values(
        ParseCase{"none_changes_nothing", {}, nullptr, 1, {}, {}, "", false},
        ParseCase{"all", {"--lanes", "3", "--road-edge", "-1,5", "--plate-height", "0.45", "--vehicle", "truck"},
                  nullptr, 3, -1.5, 0.45, "truck", true},
        ParseCase{"one_lane_given_is_given", {"--lanes", "1"}, nullptr, 1, {}, {}, "", true},
        ParseCase{"seven_lanes", {"--lanes", "7"}, "неверное число полос --lanes 7 (нужно целое от 1 до 6)"},
        ParseCase{"half_a_lane", {"--lanes", "1.5"}, "--lanes 1.5"},
        ParseCase{"edge_text", {"--road-edge", "край"}, "неверный край дороги --road-edge край"},
        ParseCase{"edge_far", {"--road-edge", "150"}, "от −100 до 100"},
        ParseCase{"plate_below_road", {"--plate-height", "-0.5"}, "неверная высота номера --plate-height -0.5"},
        ParseCase{"plate_on_a_roof", {"--plate-height", "6"}, "от 0 до 5"},
        ParseCase{"empty_class", {"--vehicle", " "}, "пустой класс машины"}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

data::VehicleData builtIn()
{
    data::VehicleData d;
    d.classes = {{"car", "легковой", 1.5, 1.8, 4.5}, {"van", "фургон", 2.2, 2.0, 5.5}, {"truck", "грузовик/автобус", 3.5, 2.5, 12}};
    return d;
}

TEST(LaneOptions, ClassByIdOrNameOrAll)
{
    std::vector<VehicleClass> classes;
    QString error;
    LaneOptions o;
    ASSERT_TRUE(chooseVehicles(o, builtIn(), classes, error));
    EXPECT_EQ(classes.size(), 3u);
    o.vehicle = QStringLiteral("фургон");
    ASSERT_TRUE(chooseVehicles(o, builtIn(), classes, error));
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].id, "van");
    o.vehicle = QStringLiteral("bike");
    EXPECT_FALSE(chooseVehicles(o, builtIn(), classes, error));
    EXPECT_EQ(error, QStringLiteral("класс машины --vehicle bike не найден (есть: car, van, truck)"));
}

// A --site file's lanes come first and the options given replace them one by one; a site's class
// missing here is said and every class rated, where a missing --vehicle is an error.
TEST(LaneOptions, TheSitesLanesThenTheOptionsOverThem)
{
    LaneOptions none;
    none.takeSite(data::SiteLanes{});
    EXPECT_FALSE(none.given) << "a site without lanes asks for none";

    QCommandLineParser parser;
    for (const QCommandLineOption& o : laneOptionList())
        parser.addOption(o);
    ASSERT_TRUE(parser.parse({QStringLiteral("kadrion-calc"), QStringLiteral("--plate-height"), QStringLiteral("0.7")}));
    LaneOptions o;
    o.takeSite(data::SiteLanes{3, -1.5, 0.45, QStringLiteral("bus")});
    EXPECT_TRUE(o.given);
    QString error;
    ASSERT_TRUE(readLaneOptions(parser, o, error)) << error.toStdString();
    EXPECT_EQ(o.settings.count, 3);
    EXPECT_EQ(o.settings.edgeM, -1.5);
    EXPECT_EQ(o.settings.plateHeightM, 0.7);
    std::vector<VehicleClass> classes;
    QStringList notices;
    ASSERT_TRUE(chooseVehicles(o, builtIn(), classes, error, notices)) << error.toStdString();
    EXPECT_EQ(classes.size(), 3u);
    EXPECT_EQ(notices, QStringList{QStringLiteral("класс машины «bus» не найден, взяты все классы")});
    // The site's class that is here is rated alone, as --vehicle would have it.
    o.takeSite(data::SiteLanes{2, {}, {}, QStringLiteral("truck")});
    notices.clear();
    ASSERT_TRUE(chooseVehicles(o, builtIn(), classes, error, notices));
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].id, "truck");
    EXPECT_TRUE(notices.isEmpty());
    // --vehicle over the site's: a missing one is the option's error again.
    QCommandLineParser vehicle;
    for (const QCommandLineOption& option : laneOptionList())
        vehicle.addOption(option);
    ASSERT_TRUE(vehicle.parse({QStringLiteral("kadrion-calc"), QStringLiteral("--vehicle"), QStringLiteral("bike")}));
    ASSERT_TRUE(readLaneOptions(vehicle, o, error));
    EXPECT_FALSE(chooseVehicles(o, builtIn(), classes, error, notices));
    EXPECT_TRUE(error.contains(QStringLiteral("--vehicle bike"))) << error.toStdString();
}

// --save-site keeps the lanes as the window does: the class by its id, whatever name was typed.
TEST(LaneOptions, KeptInASiteWithTheClassById)
{
    LaneOptions o;
    o.settings = LaneSettings{4, 0.5, {}};
    o.vehicle = QStringLiteral("фургон");
    EXPECT_EQ(o.site(builtIn()), (data::SiteLanes{4, 0.5, {}, QStringLiteral("van")}));
    o.vehicle = QStringLiteral("bike");
    EXPECT_EQ(o.site(builtIn()).vehicle, QStringLiteral("bike"));
    EXPECT_EQ(LaneOptions{}.site(builtIn()), data::SiteLanes{});
}

TEST(LaneOptions, ListNamesEachClassWithItsSizes)
{
    const std::string text = vehicleListText(builtIn());
    EXPECT_NE(text.find("  truck  грузовик/автобус  3.5 × 2.5 × 12 м\n"), std::string::npos) << text;
    data::VehicleData odd = builtIn();
    odd.classes[0].name = "a\x1b[2Jb";
    EXPECT_EQ(vehicleListText(odd).find('\x1b'), std::string::npos);
}

// A small result written by hand: two lanes, the second unreadable by a rule, one class.
LanesResult handResult()
{
    LanesResult r;
    r.edge = 0.25;
    r.plateHeight = 0.5;
    r.laneWidth = 3.5;
    LaneReading a;
    a.index = 1;
    a.offset = 2;
    a.planned = true;
    a.inFrame = true;
    a.readable.from = 14.6;
    a.readable.to = 29.5;
    a.readable.fromAlong = 14.46;
    a.readable.toAlong = 29.4;
    a.readable.length = 14.94;
    a.readable.frames = 22;
    LaneReading b;
    b.index = 2;
    b.offset = 5.5;
    b.inFrame = true;
    b.readable.why = Unreadable{UnreadableCause::rule, RuleId::minCharPx};
    r.lanes = {a, b};
    FollowingGap g;
    g.classId = "truck";
    g.className = "грузовик/автобус";
    g.along = {14.9, 19.9, std::nullopt};
    g.gapM = {7.5, std::nullopt, std::nullopt};
    g.seconds = {0.45, std::nullopt, std::nullopt};
    g.inFlow = {true, false, false};
    r.following = {g};
    Blocking k;
    k.lane = 2;
    k.classId = "truck";
    k.from = -2.1;
    k.to = 12.75;
    k.length = 14.85;
    k.seconds = 0.89;
    r.blocking = {k};
    return r;
}

TEST(LanesReport, JsonMembers)
{
    const QJsonArray lanes = lanesToJson(handResult());
    ASSERT_EQ(lanes.size(), 2);
    const QJsonObject first = lanes[0].toObject();
    EXPECT_EQ(first[QStringLiteral("index")].toInt(), 1);
    EXPECT_EQ(first[QStringLiteral("offset")].toDouble(), 2);
    EXPECT_TRUE(first[QStringLiteral("inFrame")].toBool());
    EXPECT_EQ(first[QStringLiteral("readable")].toObject()[QStringLiteral("frames")].toDouble(), 22);
    EXPECT_EQ(first[QStringLiteral("status")].toString(), QStringLiteral("readable"));
    const QJsonObject second = lanes[1].toObject();
    EXPECT_TRUE(second[QStringLiteral("readable")].toObject()[QStringLiteral("from")].isNull());
    EXPECT_EQ(second[QStringLiteral("status")].toString(), QStringLiteral("rule"));
    EXPECT_EQ(second[QStringLiteral("rule")].toString(), QStringLiteral("minCharPx"));
    EXPECT_EQ(second[QStringLiteral("statusText")].toString(), QStringLiteral("нарушено правило «Высота символа»"));

    const QJsonObject occlusion = occlusionToJson(handResult());
    const QJsonObject gap = occlusion[QStringLiteral("following")].toArray()[0].toObject();
    EXPECT_EQ(gap[QStringLiteral("class")].toString(), QStringLiteral("truck"));
    const QJsonArray gaps = gap[QStringLiteral("gaps")].toArray();
    EXPECT_EQ(gaps[0].toDouble(), 7.5);
    EXPECT_TRUE(gaps[1].isNull());      // never
    EXPECT_TRUE(gap[QStringLiteral("inFlow")].toArray()[2].isNull());   // no such point
    const QJsonObject block = occlusion[QStringLiteral("blocking")].toArray()[0].toObject();
    EXPECT_EQ(block[QStringLiteral("lane")].toInt(), 2);
    EXPECT_EQ(block[QStringLiteral("from")].toDouble(), -2.1);
    EXPECT_EQ(block[QStringLiteral("to")].toDouble(), 12.75);
    EXPECT_EQ(block[QStringLiteral("length")].toDouble(), 14.85);
    EXPECT_EQ(block[QStringLiteral("seconds")].toDouble(), 0.89);
}

TEST(LanesReport, PlainLinesAndCells)
{
    const std::string plain = plainLanes(handResult());
    EXPECT_NE(plain.find("  полоса 1 (2.00 м, расчётная): 14.6–29.5 м (путь 14.9 м), 22 кадра\n"), std::string::npos)
        << plain;
    EXPECT_NE(plain.find("  полоса 2 (5.50 м): нарушено правило «Высота символа»\n"), std::string::npos) << plain;
    EXPECT_NE(plain.find("  грузовик/автобус: 7.5 / никогда / — м; в потоке закрыт, в пробке закрыт\n"),
              std::string::npos)
        << plain;
    EXPECT_NE(plain.find("  грузовик/автобус в полосе 2: -2.1–12.8 м (14.8 м, 0.89 с)\n"), std::string::npos) << plain;
    EXPECT_EQ(laneFramesText(handResult()), "22/0");
    EXPECT_EQ(optimumGapsText(handResult()), "truck никогда");
}

}  // namespace
}  // namespace kadrion::cli
