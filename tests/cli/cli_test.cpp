// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc run as a process: options, plain and JSON output, exit codes, locale, pictures.
// The JSON is compared field by field with an in-process pass over inputs written out here,
// so a wrong option mapping, a lost field or a rounded double all show up.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc_process.h"
#include "calc_record.h"
#include "check_data.h"
#include "checks.h"
#include "colour.h"
#include "default_inputs.h"
#include "recalc.h"
#include "site_file.h"

namespace {

using namespace kadrion;

const QString calcPath = QStringLiteral(KADRION_CALC_PATH);
constexpr const char* usageStart = "Использование: kadrion-calc";
constexpr const char* warningsHeading = "Предупреждения и рекомендации:";
constexpr const char* firstRowLabel = "Фокусное расстояние (F): ";

// ---- running the tool ----

using test::CalcRun;
using test::contains;

QTemporaryDir& runtimeDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The tool's configuration folder: the user's own profiles live under it.
QTemporaryDir& configDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The C locale, no display and no chosen platform: the tool must pick off-screen itself. The
// configuration is a private folder, so this machine's own profile files do not count.
QProcessEnvironment baseEnvironment()
{
    return test::calcEnvironment({
        .configHome = configDir().isValid() ? configDir().path() : QString(),
        .runtimeDir = runtimeDir().isValid() ? runtimeDir().path() : QString(),
        .removeDisplay = true,
        .removeWayland = true,
        .platform = test::CalcEnvironment::Platform::Unset,
    });
}

CalcRun runCalc(const QStringList& args, const QProcessEnvironment& env = baseEnvironment())
{
    return test::runCalc(args, {.environment = env});
}

std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The main window's first run, written out independently of the tool's own defaults.
RecalcInput firstRunInput()
{
    RecalcInput in;
    in.inputs = test::defaultInputs();
    in.scheme = SchemeGeometry{621, 368, 0};
    in.showScaleDetails = false;
    return in;
}

// ---- JSON against an in-process pass ----

struct DoubleField {
    const char* name;
    double CalcRecord::*member;
};
struct IntField {
    const char* name;
    std::int32_t CalcRecord::*member;
};

const std::vector<IntField> intFields{
    {"calcMode", &CalcRecord::calcMode},   {"enableScaleCalc", &CalcRecord::enableScaleCalc},
    {"isIP", &CalcRecord::isIP},           {"matrixType", &CalcRecord::matrixType},
    {"cameraW", &CalcRecord::cameraW},     {"cameraH", &CalcRecord::cameraH},
    {"N", &CalcRecord::N},                 {"cameraRange", &CalcRecord::cameraRange},
    {"digitRate", &CalcRecord::digitRate},
};

const std::vector<DoubleField> doubleFields{
    {"roadWidth", &CalcRecord::roadWidth},
    {"HStand", &CalcRecord::HStand},
    {"L", &CalcRecord::L},
    {"h", &CalcRecord::h},
    {"alongRoad", &CalcRecord::alongRoad},
    {"sensorWidth", &CalcRecord::sensorWidth},
    {"sensorHeight", &CalcRecord::sensorHeight},
    {"V", &CalcRecord::V},
    {"F0", &CalcRecord::F0},
    {"slantRange", &CalcRecord::slantRange},
    {"fieldMin", &CalcRecord::fieldMin},
    {"fieldMax", &CalcRecord::fieldMax},
    {"frameNearWidth", &CalcRecord::frameNearWidth},
    {"frameFarWidth", &CalcRecord::frameFarWidth},
    {"alpha", &CalcRecord::alpha},
    {"beta", &CalcRecord::beta},
    {"viewAngleH", &CalcRecord::viewAngleH},
    {"viewAngleV", &CalcRecord::viewAngleV},
    {"F", &CalcRecord::F},
    {"sensorDiagonal", &CalcRecord::sensorDiagonal},
    {"frameNear", &CalcRecord::frameNear},
    {"frameFar", &CalcRecord::frameFar},
    {"zoneNear", &CalcRecord::zoneNear},
    {"zoneFar", &CalcRecord::zoneFar},
    {"exposure", &CalcRecord::exposure},
    {"dL", &CalcRecord::dL},
    {"fieldOpt", &CalcRecord::fieldOpt},
    {"plateOptPx", &CalcRecord::plateOptPx},
    {"platePxMax", &CalcRecord::platePxMax},
    {"platePxMin", &CalcRecord::platePxMin},
    {"totalAngle", &CalcRecord::totalAngle},
    {"wedgeAngleRoad", &CalcRecord::wedgeAngleRoad},
    {"wedgeAngleOuter", &CalcRecord::wedgeAngleOuter},
    {"vNearAngle", &CalcRecord::vNearAngle},
    {"scaleCoef", &CalcRecord::scaleCoef},
};

// Exact: the text must read back to the very same double (JSON has no NaN: null stands for it).
void expectNumber(const QJsonValue& value, double want, const std::string& where)
{
    if (!std::isfinite(want)) {
        EXPECT_TRUE(value.isNull()) << where;
        return;
    }
    ASSERT_TRUE(value.isDouble()) << where;
    EXPECT_EQ(value.toDouble(), want) << where;
}

template <std::size_t Rows, std::size_t Cols>
void expectTable(const QJsonValue& value, const double (&want)[Rows][Cols], const std::string& where)
{
    ASSERT_TRUE(value.isArray()) << where;
    const QJsonArray rows = value.toArray();
    ASSERT_EQ(rows.size(), qsizetype(Rows)) << where;
    for (std::size_t i = 0; i < Rows; ++i) {
        ASSERT_TRUE(rows[i].isArray()) << where << "[" << i << "]";
        const QJsonArray cells = rows[i].toArray();
        ASSERT_EQ(cells.size(), qsizetype(Cols)) << where << "[" << i << "]";
        for (std::size_t j = 0; j < Cols; ++j)
            expectNumber(cells[j], want[i][j], where + "[" + std::to_string(i) + "][" + std::to_string(j) + "]");
    }
}

void expectRecord(const QJsonValue& value, const CalcRecord& want, const std::string& where)
{
    ASSERT_TRUE(value.isObject()) << where;
    const QJsonObject got = value.toObject();

    QSet<QString> names{QStringLiteral("zoneFields"), QStringLiteral("zonePlatePx"), QStringLiteral("zoneLabels")};
    for (const IntField& f : intFields) {
        names.insert(QString::fromLatin1(f.name));
        const QJsonValue v = got.value(QLatin1String(f.name));
        ASSERT_TRUE(v.isDouble()) << where << "." << f.name;
        EXPECT_EQ(v.toInteger(), want.*f.member) << where << "." << f.name;
    }
    for (const DoubleField& f : doubleFields) {
        names.insert(QString::fromLatin1(f.name));
        expectNumber(got.value(QLatin1String(f.name)), want.*f.member, where + "." + f.name);
    }
    expectTable(got.value(QLatin1String("zoneFields")), want.zoneFields, where + ".zoneFields");
    expectTable(got.value(QLatin1String("zonePlatePx")), want.zonePlatePx, where + ".zonePlatePx");
    expectTable(got.value(QLatin1String("zoneLabels")), want.zoneLabels, where + ".zoneLabels");

    // Every field of the record, and nothing else.
    EXPECT_EQ(names.size(), 47);
    const QStringList keys = got.keys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), names) << where;
}

QString colourText(Rgb c)
{
    return QStringLiteral("#%1%2%3")
        .arg(c.r, 2, 16, QLatin1Char('0'))
        .arg(c.g, 2, 16, QLatin1Char('0'))
        .arg(c.b, 2, 16, QLatin1Char('0'));
}

void expectReportMatches(const QJsonObject& got, const RecalcResult& want)
{
    EXPECT_EQ(got.value(QLatin1String("ok")), QJsonValue(want.ok));
    EXPECT_EQ(got.value(QLatin1String("invalidParams")), QJsonValue(want.invalidParams));

    EXPECT_EQ(got.contains(QLatin1String("record")), want.ok);
    if (want.ok)
        expectRecord(got.value(QLatin1String("record")), want.record, "record");
    EXPECT_EQ(got.contains(QLatin1String("dialogRecord")), want.validated);
    if (want.validated)
        expectRecord(got.value(QLatin1String("dialogRecord")), want.dialogRecord, "dialogRecord");

    const QJsonArray warnings = got.value(QLatin1String("warnings")).toArray();
    ASSERT_EQ(warnings.size(), qsizetype(want.warnings.size()));
    for (std::size_t i = 0; i < want.warnings.size(); ++i) {
        const WarningEntry& entry = want.warnings.entries()[i];
        const QJsonObject w = warnings[qsizetype(i)].toObject();
        const QJsonArray texts = w.value(QLatin1String("texts")).toArray();
        const QJsonArray colours = w.value(QLatin1String("colours")).toArray();
        const QJsonArray bold = w.value(QLatin1String("bold")).toArray();
        ASSERT_EQ(texts.size(), 3);
        ASSERT_EQ(colours.size(), 3);
        ASSERT_EQ(bold.size(), 3);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(texts[k].toString().toStdString(), entry.texts[k]) << "warning " << i << " line " << k;
            EXPECT_EQ(colours[k].toString(), colourText(entry.colours[k])) << "warning " << i << " line " << k;
            EXPECT_EQ(bold[k], QJsonValue(entry.bold[k])) << "warning " << i << " line " << k;
        }
    }

    EXPECT_EQ(got.contains(QLatin1String("rangeLabels")), want.ok);
    if (want.ok) {
        const QJsonObject labels = got.value(QLatin1String("rangeLabels")).toObject();
        EXPECT_EQ(labels.size(), 4);
        const std::pair<const char*, std::string> expected[] = {
            {"1041", want.rangeLabels.range12}, {"1042", want.rangeLabels.range23},
            {"1046", want.rangeLabels.range123}, {"1043", want.rangeLabels.range13}};
        for (const auto& [key, text] : expected)
            EXPECT_EQ(labels.value(QLatin1String(key)).toString().toStdString(), text) << key;
    }
}

QJsonObject parseJson(const std::string& text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n" << text;
    EXPECT_TRUE(doc.isObject());
    return doc.object();
}

// ---- the installer checks against an in-process run ----

const data::CheckData& builtInData()
{
    static const data::CheckData data = data::loadCheckData(QString());
    return data;
}

// What the tool uses without check options: the first profile and standard, every default.
CheckSettings defaultCheckSettings()
{
    CheckSettings s;
    s.profile = builtInData().profiles.front();
    s.plate = builtInData().plates.front();
    return s;
}

void expectOptional(const QJsonValue& value, const std::optional<double>& want, const std::string& where)
{
    if (want)
        expectNumber(value, *want, where);
    else
        EXPECT_TRUE(value.isNull()) << where;
}

void expectChecks(const QJsonValue& value, const CheckResult& want, const CheckSettings& settings)
{
    ASSERT_TRUE(value.isObject()) << "checks";
    const QJsonObject got = value.toObject();
    EXPECT_EQ(got.value(QLatin1String("profile")).toObject().value(QLatin1String("id")).toString().toStdString(),
              settings.profile.id);
    EXPECT_EQ(got.value(QLatin1String("plate")).toObject().value(QLatin1String("id")).toString().toStdString(),
              settings.plate.id);

    const QJsonArray points = got.value(QLatin1String("points")).toArray();
    ASSERT_EQ(points.size(), 3);
    for (CheckPointId id : {CheckPointId::near, CheckPointId::optimum, CheckPointId::far}) {
        const std::string where = std::string("checks.points.") + pointKey(id);
        const QJsonObject p = points[qsizetype(id)].toObject();
        EXPECT_EQ(p.value(QLatin1String("point")).toString().toStdString(), pointKey(id));
        const std::optional<CheckPoint>& w = want.point(id);
        const auto field = [&](const char* name, double CheckPoint::*member) {
            expectOptional(p.value(QLatin1String(name)), w ? std::optional<double>((*w).*member) : std::nullopt,
                           where + "." + name);
        };
        field("d", &CheckPoint::d);
        field("along", &CheckPoint::along);
        field("slant", &CheckPoint::slant);
        field("depth", &CheckPoint::depth);
        field("pixelX", &CheckPoint::pixelX);
        field("pixelY", &CheckPoint::pixelY);
        field("ppm", &CheckPoint::ppm);
        field("verticalDeg", &CheckPoint::verticalDeg);
        field("horizontalDeg", &CheckPoint::horizontalDeg);
        field("travelDeg", &CheckPoint::travelDeg);
        field("platePx", &CheckPoint::platePx);
        field("charPx", &CheckPoint::charPx);
        field("strokePx", &CheckPoint::strokePx);
        field("sharpLimitPx", &CheckPoint::sharpLimitPx);
        expectOptional(p.value(QLatin1String("blurPx")), w ? w->blurPx : std::nullopt, where + ".blurPx");
        expectOptional(p.value(QLatin1String("blurSpotPx")), w ? w->blurSpotPx : std::nullopt, where + ".blurSpotPx");
        expectOptional(p.value(QLatin1String("observationDeg")), w ? w->observationDeg : std::nullopt,
                       where + ".observationDeg");
        expectOptional(p.value(QLatin1String("aboveHeadlightsDeg")), w ? w->aboveHeadlightsDeg : std::nullopt,
                       where + ".aboveHeadlightsDeg");
        EXPECT_EQ(p.value(QLatin1String("inFrame")), w ? QJsonValue(w->inFrame) : QJsonValue()) << where;
        EXPECT_EQ(p.value(QLatin1String("sharp")), w ? QJsonValue(w->sharp) : QJsonValue()) << where;
        EXPECT_EQ(p.value(QLatin1String("withinRange")),
                  w && w->withinRange ? QJsonValue(*w->withinRange) : QJsonValue())
            << where;
    }

    const QJsonObject camera = got.value(QLatin1String("camera")).toObject();
    const InstalledCamera& c = want.camera;
    EXPECT_EQ(camera.value(QLatin1String("width")), QJsonValue(c.width));
    EXPECT_EQ(camera.value(QLatin1String("rows")), QJsonValue(c.rows));
    EXPECT_EQ(camera.value(QLatin1String("scan")), QJsonValue(QString::fromLatin1(scanKey(c.scan))));
    EXPECT_EQ(camera.value(QLatin1String("lens")), QJsonValue(QString::fromStdString(lensText(settings.lens))));
    expectNumber(camera.value(QLatin1String("fps")), c.fps, "camera.fps");
    expectNumber(camera.value(QLatin1String("imagesPerSecond")), c.imagesPerSecond, "camera.imagesPerSecond");
    expectNumber(camera.value(QLatin1String("focalLength")), c.focalLength, "camera.focalLength");
    expectNumber(camera.value(QLatin1String("focalPlan")), c.focalPlan, "camera.focalPlan");
    expectNumber(camera.value(QLatin1String("sensorWidth")), c.sensorWidth, "camera.sensorWidth");
    expectNumber(camera.value(QLatin1String("sensorHeight")), c.sensorHeight, "camera.sensorHeight");

    const QJsonObject shutter = got.value(QLatin1String("shutter")).toObject();
    expectNumber(shutter.value(QLatin1String("seconds")), want.shutterS, "checks.shutter.seconds");
    EXPECT_EQ(shutter.value(QLatin1String("mode")), QJsonValue(QString::fromLatin1(shutterModeKey(want.shutterMode))));
    EXPECT_EQ(shutter.value(QLatin1String("text")), QJsonValue(QString::fromStdString(formatShutter(want.shutterS))));
    const QJsonObject answer = got.value(QLatin1String("answer")).toObject();
    EXPECT_EQ(answer.value(QLatin1String("reads")), QJsonValue(want.answer.reads));
    EXPECT_EQ(answer.value(QLatin1String("text")), QJsonValue(QString::fromStdString(answerText(want.answer))));
    expectNumber(got.value(QLatin1String("fps")), want.fps, "checks.fps");
    EXPECT_FALSE(got.contains(QLatin1String("framesInZone")));

    const QJsonObject readable = got.value(QLatin1String("readable")).toObject();
    const ReadableStretch& r = want.readable;
    expectOptional(readable.value(QLatin1String("from")), r.from, "readable.from");
    expectOptional(readable.value(QLatin1String("to")), r.to, "readable.to");
    expectNumber(readable.value(QLatin1String("length")), r.length, "readable.length");
    expectNumber(readable.value(QLatin1String("frames")), r.frames, "readable.frames");
    EXPECT_EQ(readable.value(QLatin1String("why")),
              r.why ? QJsonValue(QString::fromStdString(unreadableText(*r.why))) : QJsonValue())
        << "readable.why";

    const QJsonObject dof = got.value(QLatin1String("depthOfField")).toObject();
    const std::optional<DepthOfField>& d = want.depthOfField;
    expectOptional(dof.value(QLatin1String("near")), d ? d->nearM : std::nullopt, "dof.near");
    expectOptional(dof.value(QLatin1String("far")), d ? d->farM : std::nullopt, "dof.far");
    EXPECT_EQ(dof.value(QLatin1String("sharp")), d ? QJsonValue(d->sharp) : QJsonValue()) << "dof.sharp";
    expectOptional(dof.value(QLatin1String("bestFocus")), d ? std::optional(d->bestFocus) : std::nullopt,
                   "dof.bestFocus");
    expectOptional(dof.value(QLatin1String("largestAperture")), d ? d->largestAperture : std::nullopt,
                   "dof.largestAperture");
    expectOptional(dof.value(QLatin1String("apertureMin")), d ? d->apertureMin : std::nullopt, "dof.apertureMin");
    expectOptional(dof.value(QLatin1String("apertureMax")), d ? d->apertureMax : std::nullopt, "dof.apertureMax");
    expectOptional(dof.value(QLatin1String("hyperfocal")), d ? d->hyperfocal : std::nullopt, "dof.hyperfocal");
    // The spot's measure: the factor by the strokes, or the fixed circle on the sensor.
    expectOptional(dof.value(QLatin1String("strokeFactor")), want.sharpStrokeFactor, "dof.strokeFactor");
    if (d) {
        expectNumber(dof.value(QLatin1String("zoneNear")), d->zoneNear, "dof.zoneNear");
        expectNumber(dof.value(QLatin1String("zoneFar")), d->zoneFar, "dof.zoneFar");
        expectOptional(dof.value(QLatin1String("cocM")), d->cocM > 0 ? std::optional(d->cocM) : std::nullopt, "dof.cocM");
        EXPECT_EQ(dof.value(QLatin1String("cocM")).isNull(), want.sharpStrokeFactor.has_value()) << "dof.cocM";
    }

    const QJsonObject light = got.value(QLatin1String("light")).toObject();
    expectNumber(light.value(QLatin1String("range")), want.light.rangeM, "light.range");
    expectOptional(light.value(QLatin1String("brightnessStops")), want.light.brightnessStops, "light.brightnessStops");
    EXPECT_EQ(light.value(QLatin1String("withinRange")),
              want.light.withinRange ? QJsonValue(*want.light.withinRange) : QJsonValue())
        << "light.withinRange";
    expectOptional(light.value(QLatin1String("offset")), want.light.offsetM, "light.offset");
    expectOptional(light.value(QLatin1String("observationDeg")), want.light.observationDeg, "light.observationDeg");
    expectOptional(light.value(QLatin1String("aboveHeadlightsDeg")), want.light.aboveHeadlightsDeg,
                   "light.aboveHeadlightsDeg");
    EXPECT_EQ(light.value(QLatin1String("headlightsPoint")),
              want.light.headlightsPoint ? QJsonValue(QString::fromLatin1(pointKey(*want.light.headlightsPoint))) : QJsonValue())
        << "light.headlightsPoint";

    const QJsonArray rules = got.value(QLatin1String("rules")).toArray();
    ASSERT_EQ(rules.size(), qsizetype(want.rules.size()));
    for (std::size_t i = 0; i < want.rules.size(); ++i) {
        const RuleResult& w = want.rules[i];
        const QJsonObject r = rules[qsizetype(i)].toObject();
        const std::string where = std::string("checks.rules.") + ruleInfo(w.id).key;
        EXPECT_EQ(r.value(QLatin1String("id")).toString().toStdString(), ruleInfo(w.id).key) << i;
        EXPECT_EQ(r.value(QLatin1String("status")).toString().toStdString(), statusKey(w.status)) << where;
        expectNumber(r.value(QLatin1String("value")), w.value, where + ".value");
        expectNumber(r.value(QLatin1String("limit")), w.limit, where + ".limit");
        EXPECT_EQ(r.value(QLatin1String("worst")),
                  w.worst ? QJsonValue(QString::fromLatin1(pointKey(*w.worst))) : QJsonValue())
            << where;
        const QJsonArray limits = r.value(QLatin1String("limits")).toArray();
        ASSERT_EQ(limits.size(), qsizetype(checkPointCount)) << where;
        for (std::size_t k = 0; k < checkPointCount; ++k)
            expectOptional(limits[qsizetype(k)], w.limits[k], where + ".limits");
    }
    expectOptional(got.value(QLatin1String("longestShutter")), want.longestShutterS, "checks.longestShutter");
}

// ---- option mapping, through the full JSON report ----

struct MappingCase {
    const char* name;
    QStringList args;
    void (*edit)(RecalcInput&);
};

void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.name;
}

class OptionMapping : public ::testing::TestWithParam<MappingCase> {};

TEST_P(OptionMapping, JsonEqualsTheInProcessPass)
{
    const MappingCase& c = GetParam();
    RecalcInput in = firstRunInput();
    c.edit(in);
    const RecalcResult want = recalculate(in);

    const CalcRun run = runCalc(QStringList{QStringLiteral("--json")} + c.args);
    EXPECT_EQ(run.exitCode, want.ok ? 0 : 1) << run.err;
    EXPECT_EQ(run.err, "");
    const QJsonObject got = parseJson(run.out);
    expectReportMatches(got, want);
    // Checked with the first profile and standard and every default, whenever the pass ran.
    EXPECT_EQ(got.contains(QLatin1String("checks")), want.ok);
    if (want.ok)
        expectChecks(got.value(QLatin1String("checks")),
                     runInstallerChecks(want.record, want.dialogRecord, defaultCheckSettings()), defaultCheckSettings());
}

const MappingCase mappingCases[] = {
    {"defaults", {}, [](RecalcInput&) {}},
    {"H_with_equals", {"--H=3.5"}, [](RecalcInput& in) { in.inputs.hStandText = "3.5"; }},
    {"H_with_space", {"--H", "3.5"}, [](RecalcInput& in) { in.inputs.hStandText = "3.5"; }},
    {"single_dash_reads_as_long", {"-H", "3.5"}, [](RecalcInput& in) { in.inputs.hStandText = "3.5"; }},
    {"L", {"--L=20"}, [](RecalcInput& in) { in.inputs.lText = "20"; }},
    {"h_is_the_offset", {"--h", "8"}, [](RecalcInput& in) { in.inputs.hText = "8"; }},
    {"B_with_comma", {"--B", "2,5"}, [](RecalcInput& in) { in.inputs.roadWidthText = "2,5"; }},
    {"V_and_N", {"--V=90", "--N", "30"},
     [](RecalcInput& in) {
         in.inputs.vText = "90";
         in.inputs.nText = "30";
     }},
    {"resolution", {"--width", "1920", "--height=1080"},
     [](RecalcInput& in) {
         in.inputs.cameraWText = "1920";
         in.inputs.cameraHText = "1080";
     }},
    {"sensor_1_4", {"--sensor", "1/4"}, [](RecalcInput& in) { in.inputs.matrixIndex = 0; }},
    {"sensor_1_3", {"--sensor=1/3"}, [](RecalcInput& in) { in.inputs.matrixIndex = 1; }},
    {"sensor_1_2_7", {"--sensor", "1/2.7"}, [](RecalcInput& in) { in.inputs.matrixIndex = 2; }},
    {"sensor_1_2_5", {"--sensor", "1/2.5"}, [](RecalcInput& in) { in.inputs.matrixIndex = 3; }},
    {"sensor_1_2_3", {"--sensor", "1/2.3"}, [](RecalcInput& in) { in.inputs.matrixIndex = 4; }},
    {"sensor_1_2", {"--sensor", "1/2"}, [](RecalcInput& in) { in.inputs.matrixIndex = 5; }},
    {"sensor_decimal_comma", {"--sensor", "1/2,7"}, [](RecalcInput& in) { in.inputs.matrixIndex = 2; }},
    {"ip_camera", {"--ip", "--width", "1280", "--height", "720"},
     [](RecalcInput& in) {
         in.inputs.cameraTypeIndex = 1;
         in.inputs.cameraWText = "1280";
         in.inputs.cameraHText = "720";
     }},
    {"enlarged_zone", {"--enlarged"}, [](RecalcInput& in) { in.inputs.enlargedZoneCheck = 1; }},
    {"fo_mode_with_details", {"--optimise-fo", "--fo=25", "--details"},
     [](RecalcInput& in) {
         in.inputs.optimiseFoCheck = 1;
         in.inputs.f0Text = "25";
         in.showScaleDetails = true;
     }},
    {"fo_mode_far_off", {"--optimise-fo", "--fo", "12,5"},
     [](RecalcInput& in) {
         in.inputs.optimiseFoCheck = 1;
         in.inputs.f0Text = "12,5";
     }},
    {"camera_left_mirrors_the_scheme", {"--camera-left", "--h", "1"},
     [](RecalcInput& in) {
         in.inputs.cameraLeftCheck = 1;
         in.inputs.hText = "1";
         in.scheme.cameraLeftFromCar = 1;
     }},
    {"scheme_size_measures_dL", {"--scheme-size", "300x500"},
     [](RecalcInput& in) {
         in.scheme.width = 300;
         in.scheme.height = 500;
     }},
    {"scheme_size_with_equals", {"--scheme-size=1000X200"},
     [](RecalcInput& in) {
         in.scheme.width = 1000;
         in.scheme.height = 200;
     }},
    {"display_flags", {"--no-car", "--no-path", "--no-info"},
     [](RecalcInput& in) {
         in.inputs.showCarCheck = 0;
         in.inputs.showPathCheck = 0;
         in.inputs.showInfoCheck = 0;
     }},
    {"huge_resolution_saturates", {"--width", "99999999999", "--height=99999999999"},
     [](RecalcInput& in) {
         in.inputs.cameraWText = "99999999999";
         in.inputs.cameraHText = "99999999999";
     }},
    // Failing passes: exit 1, the message in the report.
    {"text_passed_as_typed", {"--B", "2.5м"}, [](RecalcInput& in) { in.inputs.roadWidthText = "2.5м"; }},
    {"H_not_below_L", {"--H=15"}, [](RecalcInput& in) { in.inputs.hStandText = "15"; }},
    {"empty_L", {"--L="}, [](RecalcInput& in) { in.inputs.lText = ""; }},
    {"negative_offset_as_next_argument", {"--h", "-1"}, [](RecalcInput& in) { in.inputs.hText = "-1"; }},
    {"ip_with_zero_width", {"--ip", "--width=0"},
     [](RecalcInput& in) {
         in.inputs.cameraTypeIndex = 1;
         in.inputs.cameraWText = "0";
     }},
    {"analog_with_empty_width_fails_computing", {"--width", ""}, [](RecalcInput& in) { in.inputs.cameraWText = ""; }},
    {"fo_out_of_range", {"--optimise-fo", "--fo", "250"},
     [](RecalcInput& in) {
         in.inputs.optimiseFoCheck = 1;
         in.inputs.f0Text = "250";
     }},
};

INSTANTIATE_TEST_SUITE_P(Cli, OptionMapping, ::testing::ValuesIn(mappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- check options, through the checks member ----

struct CheckMappingCase {
    const char* name;
    QStringList args;
    void (*edit)(CheckSettings&);
};

void PrintTo(const CheckMappingCase& c, std::ostream* os)
{
    *os << c.name;
}

class CheckOptionMapping : public ::testing::TestWithParam<CheckMappingCase> {};

TEST_P(CheckOptionMapping, ChecksEqualTheInProcessRun)
{
    const CheckMappingCase& c = GetParam();
    const RecalcResult pass = recalculate(firstRunInput());
    ASSERT_TRUE(pass.ok);
    CheckSettings settings = defaultCheckSettings();
    c.edit(settings);

    const CalcRun run = runCalc(QStringList{QStringLiteral("--json")} + c.args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    expectChecks(parseJson(run.out).value(QLatin1String("checks")),
                 runInstallerChecks(pass.record, pass.dialogRecord, settings), settings);
}

const CheckMappingCase checkMappingCases[] = {
    {"profile_by_id", {"--profile", "strict"}, [](CheckSettings& s) { s.profile = builtInData().profiles[1]; }},
    {"profile_by_name", {"--profile", "По плотности: от 250 пикс/м, углы до 15° (допустимо 30°)"},
     [](CheckSettings& s) { s.profile = builtInData().profiles[3]; }},
    {"plate_eu", {"--plate=eu"}, [](CheckSettings& s) { s.plate = builtInData().plates[1]; }},
    {"shutter_fraction", {"--shutter", "1/1000"}, [](CheckSettings& s) { s.shutterS = 0.001; }},
    {"shutter_seconds_comma", {"--shutter=0,004"}, [](CheckSettings& s) { s.shutterS = 0.004; }},
    {"fps", {"--fps", "12.5"}, [](CheckSettings& s) { s.fps = 12.5; }},
    {"aperture_coc_focus", {"--aperture", "2.8", "--coc-px", "1.5", "--focus", "14"},
     [](CheckSettings& s) {
         s.aperture = 2.8;
         s.cocPx = 1.5;
         s.focusM = 14.0;
     }},
    {"focus_past_hyperfocal", {"--focus", "500"}, [](CheckSettings& s) { s.focusM = 500.0; }},
    {"ir_range", {"--ir-range", "17"}, [](CheckSettings& s) { s.illuminatorRangeM = 17.0; }},
    {"ir_range_zero_is_unchecked", {"--ir-range", "0"}, [](CheckSettings& s) { s.illuminatorRangeM = 0.0; }},
    // The lens as typed: whole millimetres divide exactly, so the settings are written literally.
    {"lens_fixed", {"--lens", "12"}, [](CheckSettings& s) { s.lens = LensChoice::fixed(0.012); }},
    {"lens_range_reaching_the_plan", {"--lens=30-50"}, [](CheckSettings& s) { s.lens = LensChoice::varifocal(0.03, 0.05); }},
    {"lens_range_en_dash_with_blanks", {"--lens", " 8 – 12 "},
     [](CheckSettings& s) { s.lens = LensChoice::varifocal(0.008, 0.012); }},
    {"lens_in_words_is_the_plan", {"--lens", "по расчёту"}, [](CheckSettings& s) { s.lens = LensChoice{}; }},
    {"lens_empty_is_the_plan", {"--lens="}, [](CheckSettings& s) { s.lens = LensChoice{}; }},
    {"scan_progressive", {"--scan", "progressive"}, [](CheckSettings& s) { s.scan = ScanMode::progressive; }},
    {"scan_interlaced", {"--scan=interlaced"}, [](CheckSettings& s) { s.scan = ScanMode::interlaced; }},
    {"ir_offset_with_range", {"--ir-offset", "0,4", "--ir-range", "20"},
     [](CheckSettings& s) {
         s.illuminatorOffsetM = 0.4;
         s.illuminatorRangeM = 20.0;
     }},
    {"ir_offset_zero", {"--ir-offset", "0"}, [](CheckSettings& s) { s.illuminatorOffsetM = 0.0; }},
};

INSTANTIATE_TEST_SUITE_P(Cli, CheckOptionMapping, ::testing::ValuesIn(checkMappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChecksReport, DefaultSetByHand)
{
    const CalcRun run = runCalc({QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0);
    const QJsonObject checks = parseJson(run.out).value(QLatin1String("checks")).toObject();
    EXPECT_EQ(checks.value(QLatin1String("profile")).toObject().value(QLatin1String("id")), QJsonValue("basic"));
    EXPECT_EQ(checks.value(QLatin1String("plate")).toObject().value(QLatin1String("id")), QJsonValue("ru"));
    // The first-run camera is analog (768 x 576): interlaced, 25 frames and 50 fields a second.
    const QJsonObject camera = checks.value(QLatin1String("camera")).toObject();
    EXPECT_EQ(camera.value(QLatin1String("width")), QJsonValue(768));
    EXPECT_EQ(camera.value(QLatin1String("rows")), QJsonValue(576));
    EXPECT_EQ(camera.value(QLatin1String("scan")), QJsonValue("interlaced"));
    EXPECT_EQ(camera.value(QLatin1String("imagesPerSecond")), QJsonValue(50));
    EXPECT_EQ(checks.value(QLatin1String("fps")), QJsonValue(25));
    const QJsonArray points = checks.value(QLatin1String("points")).toArray();
    ASSERT_EQ(points.size(), 3);
    EXPECT_NEAR(points[0].toObject().value(QLatin1String("d")).toDouble(), 10.7104, 1e-4);
    EXPECT_EQ(points[1].toObject().value(QLatin1String("d")).toDouble(), 15.0);
    // The optimum point is where the axis points: the frame's centre.
    EXPECT_NEAR(points[1].toObject().value(QLatin1String("pixelX")).toDouble(), 384.0, 1e-9);
    EXPECT_NEAR(points[1].toObject().value(QLatin1String("pixelY")).toDouble(), 288.0, 1e-9);
    // A moving plate is read from one field: 288 rows, so the characters are half as tall as
    // the 1/3" sensor's 576 rows would make them.
    EXPECT_NEAR(points[2].toObject().value(QLatin1String("charPx")).toDouble(), 7.45, 0.005);
    EXPECT_EQ(checks.value(QLatin1String("readable")).toObject(),
              (QJsonObject{{"from", QJsonValue()}, {"to", QJsonValue()}, {"fromAlong", QJsonValue()},
                           {"toAlong", QJsonValue()}, {"length", 0}, {"frames", 0},
                           {"why", "нарушено правило «Высота символа»"}}));
    EXPECT_FALSE(checks.contains(QLatin1String("framesInZone")));
    EXPECT_EQ(checks.value(QLatin1String("light")).toObject().value(QLatin1String("withinRange")), QJsonValue());
    // By the strokes (3.8 / 2.8 / 2.3 px) the zone is sharp: the near spot of 2.30 px failed a fixed 2 px circle.
    const QJsonObject dof = checks.value(QLatin1String("depthOfField")).toObject();
    EXPECT_EQ(dof.value(QLatin1String("sharp")), QJsonValue(true));
    EXPECT_EQ(dof.value(QLatin1String("strokeFactor")), QJsonValue(1));
    EXPECT_EQ(dof.value(QLatin1String("cocM")), QJsonValue());
    EXPECT_EQ(checks.value(QLatin1String("worstStatus")), QJsonValue("fail"));
    QStringList failed;
    for (const QJsonValue& r : checks.value(QLatin1String("rules")).toArray())
        if (r.toObject().value(QLatin1String("status")) == QJsonValue("fail"))
            failed << r.toObject().value(QLatin1String("id")).toString();
    // The automatic shutter keeps the blur within 2 px: 1/311 s gives 1.998 px at the near point,
    // and blur grows as the exposure, so 1/310 s would give 1.998 * 311 / 310 = 2.005 px.
    const QJsonObject shutter = checks.value(QLatin1String("shutter")).toObject();
    EXPECT_EQ(shutter.value(QLatin1String("text")), QJsonValue("1/311"));
    EXPECT_EQ(shutter.value(QLatin1String("mode")), QJsonValue("auto"));
    // The near spot is within its stroke: by the strokes the zone is sharp.
    EXPECT_EQ(failed, (QStringList{"minCharPx", "minFrames"}));
}

TEST(ChecksReport, PlainTableOnlyWhenACheckOptionIsGiven)
{
    const CalcRun plain = runCalc({});
    EXPECT_FALSE(contains(plain.out, "Проверка установки:"));
    const CalcRun run = runCalc({QStringLiteral("--profile"), QStringLiteral("basic")});
    ASSERT_EQ(run.exitCode, 0);
    // Today's output first, unchanged, then the table after an empty line.
    ASSERT_EQ(run.out.rfind(plain.out + "\nПроверка установки:\n", 0), 0u) << run.out;
    const std::vector<std::string> lines = splitLines(run.out.substr(plain.out.size() + 1));
    const std::vector<std::string> head{
        "Проверка установки:",
        "Номера не читаются: нарушено правило «Высота символа»: 8.9 пикс (нужно не менее 15)",
        "Что изменить:",
        "  Нужен другой объектив: фокусное расстояние 40.1–127.2 мм (при 40.1 мм: 11.7–12.1 м, 3 кадра)",
        "Профиль: Типовой: символ от 15 пикс, углы до 30°; номер: Российский (520 × 112 мм)",
        "Точки (от опоры по земле): ближняя 10.71 м, оптимальная 15.00 м, дальняя 18.05 м",
        "Камера: 768 × 576, чересстрочная, 25 кадр/с (50 полей/с); объектив по расчёту, F = 29.32 мм",
        "Выдержка 1/311 с (авто)",
        "Читаемого участка нет: в оптимальной точке нарушено правило «Высота символа»",
        "Правило: ближняя / оптимальная / дальняя; предел; итог",
        "Высота символа, пикс: 12.3 / 8.9 / 7.5; не менее 15; не выполнено (дальняя); что изменить: больше пикселей "
        "на номере — длиннее фокусное расстояние или выше разрешение",
        "Толщина штриха, пикс: 3.8 / 2.8 / 2.3; не менее 2; норма",
    };
    ASSERT_GE(lines.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(head.size())), head);
    EXPECT_TRUE(contains(run.out, "Кадров на читаемом участке: 0 (читаемый участок); не менее 3; не выполнено; что изменить: "
                                  "нет читаемого участка — нарушено правило «Высота символа»\n")) << run.out;
    // Each spot against the stroke where it is (3.82 / 2.77 / 2.31 px): the near 2.30 px, over a
    // fixed 2 px circle, is within its stroke. The best focus, 14.60 m, makes the two ends equally
    // soft against their strokes; there f/0.85 to f/6.92 keep both sharp, the wider end past any lens.
    EXPECT_TRUE(contains(run.out, "Пятно нерезкости, пикс: 2.30 / 0.53 / 1.08; не шире штриха; норма\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "Резкость по толщине штриха при диафрагме 1.6 и фокусировке на 15.13 м: от 7.75 м "
                                  "до 22.25 м по оси камеры, зона в кадре резкая.\n"))
        << run.out;
    EXPECT_TRUE(contains(run.out, "Подсказки: выдержка не длиннее 1/311 с; лучшая фокусировка на 14.60 м, при ней "
                                  "зона резкая с диафрагмой до 6.9.\n"))
        << run.out;
    EXPECT_FALSE(contains(run.out, "кадров в зоне")) << run.out;
}

// The installed camera in Fo mode is the one typed, not the rescaled one the plan computes with.
// By hand: the 1/2.7" sensor's diagonal is 6.72 mm, at 16:9 it is 5.857 x 3.295 mm, so a pixel
// is 3.0505 um either way. The camera at (0, 0, 5) aims at the optimum point (19.774, 3, 0); the
// 58 mm character at ground distance 13.976 / 20 / 24.228 m lies at depth z = 14.742 / 20.616 /
// 24.709 m along the axis, and projects through the 12 mm lens to 14.64 / 10.74 / 9.05 px (the
// rows' tilt against the axis takes about 1 % off F * 0.058 / (z * 3.0505 um)). The lenient
// profile's 10 px fails at the far point.
TEST(ChecksReport, FoModeRatesTheTypedResolution)
{
    const CalcRun run = runCalc({"--ip", "--width", "1920", "--height", "1080", "--sensor", "1/2.7", "--fo", "12",
                                 "--optimise-fo", "--H", "5", "--L", "20", "--h", "3", "--V", "60", "--shutter",
                                 "1/2000", "--profile", "lenient", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject checks = parseJson(run.out).value(QLatin1String("checks")).toObject();
    const QJsonObject camera = checks.value(QLatin1String("camera")).toObject();
    EXPECT_EQ(camera.value(QLatin1String("width")), QJsonValue(1920));
    EXPECT_EQ(camera.value(QLatin1String("rows")), QJsonValue(1080));
    EXPECT_EQ(camera.value(QLatin1String("scan")), QJsonValue("progressive"));
    EXPECT_EQ(camera.value(QLatin1String("imagesPerSecond")), QJsonValue(25));
    EXPECT_NEAR(camera.value(QLatin1String("focalLength")).toDouble(), 0.012, 1e-15);
    EXPECT_NEAR(camera.value(QLatin1String("sensorWidth")).toDouble(), 5.85699e-3, 1e-8);
    EXPECT_NEAR(camera.value(QLatin1String("sensorHeight")).toDouble(), 3.29456e-3, 1e-8);

    const QJsonArray points = checks.value(QLatin1String("points")).toArray();
    ASSERT_EQ(points.size(), 3);
    const double charPx[] = {14.643, 10.737, 9.051};
    const double depth[] = {14.742, 20.616, 24.709};
    for (qsizetype i = 0; i < 3; ++i) {
        const QJsonObject p = points[i].toObject();
        EXPECT_NEAR(p.value(QLatin1String("charPx")).toDouble(), charPx[i], 5e-4) << i;
        EXPECT_NEAR(p.value(QLatin1String("depth")).toDouble(), depth[i], 5e-4) << i;
        EXPECT_EQ(p.value(QLatin1String("inFrame")), QJsonValue(true)) << i;
    }
    for (const QJsonValue& r : checks.value(QLatin1String("rules")).toArray()) {
        const QJsonObject rule = r.toObject();
        if (rule.value(QLatin1String("id")) != QJsonValue("minCharPx"))
            continue;
        EXPECT_EQ(rule.value(QLatin1String("status")), QJsonValue("fail"));
        EXPECT_EQ(rule.value(QLatin1String("worst")), QJsonValue("far"));
        EXPECT_NEAR(rule.value(QLatin1String("value")).toDouble(), 9.051, 5e-4);
    }
    EXPECT_EQ(checks.value(QLatin1String("worstStatus")), QJsonValue("fail"));
}

// With a wide offset the planned zone's own ends fall outside the image: the near and far points
// move in to the first and last places where the whole plate is in frame, at the frame's left and
// right edges, and are rated there.
// Each lane carries its own answer. On the first-run site neither lane is read. The planned lane
// says what the checks say (its aim is their optimum point, where the plate is in frame); the
// second lane, whose aim is out of frame, says why where its plate is in frame: not sharp, named
// without a quantity measured at the place nearest the axis.
TEST(ChecksReport, EachLaneCarriesItsAnswer)
{
    const CalcRun run = runCalc({"--json", "--lanes", "2"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject root = parseJson(run.out);
    const QJsonArray lanes = root.value(QLatin1String("lanes")).toArray();
    ASSERT_EQ(lanes.size(), 2);
    const QJsonObject checksAnswer = root.value(QLatin1String("checks")).toObject().value(QLatin1String("answer")).toObject();
    const std::array<std::pair<const char*, const char*>, 2> expected{{
        {"minCharPx", "Номера не читаются: нарушено правило «Высота символа»: 8.9 пикс (нужно не менее 15)"},
        {"depthOfField", "Номера не читаются: номер нерезкий"},
    }};
    for (int i = 0; i < 2; ++i) {
        const QJsonObject answer = lanes[i].toObject().value(QLatin1String("answer")).toObject();
        EXPECT_EQ(answer.value(QLatin1String("reads")), QJsonValue(false));
        EXPECT_EQ(answer.value(QLatin1String("frames")), QJsonValue(0));
        EXPECT_EQ(answer.value(QLatin1String("needed")), QJsonValue(3));
        EXPECT_EQ(answer.value(QLatin1String("cause")), QJsonValue(expected[i].first));
        EXPECT_EQ(answer.value(QLatin1String("text")), QJsonValue(QString::fromUtf8(expected[i].second)));
    }
    EXPECT_EQ(lanes[0].toObject().value(QLatin1String("answer")), QJsonValue(checksAnswer));
}

TEST(ChecksReport, WideOffsetRatesTheFirstAndLastPlacesInFrame)
{
    const QStringList site{"--H", "4", "--L", "15", "--h", "8"};
    const CalcRun json = runCalc(QStringList{"--json"} + site);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const QJsonObject checks = parseJson(json.out).value(QLatin1String("checks")).toObject();
    const QJsonArray points = checks.value(QLatin1String("points")).toArray();
    ASSERT_EQ(points.size(), 3);
    // Near the left edge of the frame's 768 columns, the centre, and near its right edge.
    const double along[] = {11.2530, 12.6886, 14.4206};
    const double pixelX[] = {83.20, 384.0, 691.44};
    for (qsizetype i = 0; i < 3; ++i) {
        const QJsonObject p = points[i].toObject();
        EXPECT_EQ(p.value(QLatin1String("applicable")), QJsonValue(true)) << i;
        EXPECT_EQ(p.value(QLatin1String("inFrame")), QJsonValue(true)) << i;
        EXPECT_NEAR(p.value(QLatin1String("along")).toDouble(), along[i], 5e-4) << i;
        EXPECT_NEAR(p.value(QLatin1String("pixelX")).toDouble(), pixelX[i], 0.005) << i;
    }
    const QJsonArray rules = checks.value(QLatin1String("rules")).toArray();
    ASSERT_FALSE(rules.isEmpty());
    for (const QJsonValue& r : rules) {
        const QJsonObject rule = r.toObject();
        const QJsonArray values = rule.value(QLatin1String("values")).toArray();
        ASSERT_EQ(values.size(), 3);
        if (rule.value(QLatin1String("id")) == QJsonValue("minFrames"))
            continue;
        EXPECT_FALSE(values[0].isNull()) << rule.value(QLatin1String("id")).toString().toStdString();
        EXPECT_FALSE(values[2].isNull()) << rule.value(QLatin1String("id")).toString().toStdString();
    }

    const CalcRun plain = runCalc(site + QStringList{"--profile", "basic"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_TRUE(contains(plain.out, "Точки (от опоры по земле): ближняя 13.81 м, оптимальная 15.00 м, дальняя 16.49 м\n"))
        << plain.out;
    EXPECT_TRUE(contains(plain.out, "Высота символа, пикс: 10.9 / 10.2 / 9.4; не менее 15; "
                                    "не выполнено (дальняя); что изменить: больше пикселей на номере — длиннее "
                                    "фокусное расстояние или выше разрешение\n"))
        << plain.out;
}

// The lens mounted decides the focal length: a fixed one is used as it is, a varifocal one is
// set as near the plan's 29.32 mm as it reaches.
TEST(ChecksReport, LensSetsTheInstalledFocalLength)
{
    struct Case {
        const char* lens;
        double focal;
        const char* line;
    };
    const Case cases[] = {
        {"12", 0.012, "; объектив 12 мм (по расчёту 29.32 мм)\n"},
        {"2.8-12", 0.012, "; объектив 2.8–12 мм, выставлен на 12 мм (по расчёту 29.32 мм)\n"},
        {"30-50", 0.030, "; объектив 30–50 мм, выставлен на 30 мм (по расчёту 29.32 мм)\n"},
        {"8-50", 0.029316633, "; объектив 8–50 мм, выставлен на 29.32 мм (по расчёту 29.32 мм)\n"},
    };
    for (const Case& c : cases) {
        const CalcRun json = runCalc({"--json", "--lens", c.lens});
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const QJsonObject camera =
            parseJson(json.out).value(QLatin1String("checks")).toObject().value(QLatin1String("camera")).toObject();
        EXPECT_NEAR(camera.value(QLatin1String("focalLength")).toDouble(), c.focal, 1e-9) << c.lens;
        EXPECT_NEAR(camera.value(QLatin1String("focalPlan")).toDouble(), 0.029316633, 1e-9) << c.lens;
        const CalcRun plain = runCalc({"--lens", c.lens});
        EXPECT_TRUE(contains(plain.out, c.line)) << c.lens << "\n" << plain.out;
    }
}

TEST(ChecksReport, FailedPassHasNoChecks)
{
    const CalcRun json = runCalc({QStringLiteral("--json"), QStringLiteral("--H=15")});
    EXPECT_EQ(json.exitCode, 1);
    EXPECT_FALSE(parseJson(json.out).contains(QLatin1String("checks")));
    const CalcRun plain = runCalc({QStringLiteral("--H=15"), QStringLiteral("--profile=basic")});
    EXPECT_EQ(plain.exitCode, 1);
    EXPECT_FALSE(contains(plain.out, "Проверка установки"));
}

// The user's own profiles: beside the settings file, read with the built-in ones; a broken
// file is named on stderr and the run goes on.
class UserProfiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(configDir().isValid());
        folder = configDir().filePath(QStringLiteral("Orbelin/profiles"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }
    void TearDown() override { QDir(folder).removeRecursively(); }
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString folder;
};

TEST_F(UserProfiles, ListedUsableAndBrokenOnesNamed)
{
    write(QStringLiteral("mine.json"),
          R"({"profiles": [{"id": "mine", "name": "Мой", "rules": {"minCharPx": 30}}]})");
    write(QStringLiteral("broken.json"), "{\"profiles\": [\n  {\"id\": \"x\",,}]}");

    const CalcRun list = runCalc({QStringLiteral("--list-profiles")});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_TRUE(contains(list.out, "  basic  Типовой")) << list.out;
    EXPECT_TRUE(contains(list.out, "  mine  Мой\n")) << list.out;
    EXPECT_TRUE(contains(list.out, "  eu  Европейский")) << list.out;
    const std::string brokenPath = (folder + QStringLiteral("/broken.json")).toStdString();
    EXPECT_TRUE(contains(list.err, "kadrion-calc: Файл «" + brokenPath + "», строка 2, столбец 15: ")) << list.err;

    const CalcRun run = runCalc({QStringLiteral("--json"), QStringLiteral("--profile"), QStringLiteral("mine")});
    EXPECT_EQ(run.exitCode, 0);
    const QJsonArray rules = parseJson(run.out).value(QLatin1String("checks")).toObject().value(QLatin1String("rules")).toArray();
    ASSERT_FALSE(rules.isEmpty());
    EXPECT_EQ(rules[0].toObject().value(QLatin1String("id")), QJsonValue("minCharPx"));
    EXPECT_EQ(rules[0].toObject().value(QLatin1String("limit")).toDouble(), 30.0);
    EXPECT_EQ(rules[0].toObject().value(QLatin1String("status")), QJsonValue("fail"));
}

// ---- JSON facts that do not depend on the core's own answer ----

TEST(JsonReport, DefaultSetHoldsTheFirstRunInputsAndKnownLabels)
{
    const CalcRun run = runCalc({QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0);
    const QJsonObject root = parseJson(run.out);
    const QJsonObject record = root.value(QLatin1String("record")).toObject();
    EXPECT_EQ(record.value(QLatin1String("cameraW")).toInteger(), 768);
    EXPECT_EQ(record.value(QLatin1String("cameraH")).toInteger(), 576);
    EXPECT_EQ(record.value(QLatin1String("matrixType")).toInteger(), 2);
    EXPECT_EQ(record.value(QLatin1String("cameraRange")).toInteger(), 1);
    EXPECT_EQ(record.value(QLatin1String("roadWidth")).toDouble(), 2.5);
    EXPECT_NEAR(record.value(QLatin1String("F")).toDouble(), 0.0293, 0.00005);
    const QJsonObject labels = root.value(QLatin1String("rangeLabels")).toObject();
    EXPECT_EQ(labels.value(QLatin1String("1041")).toString(), QStringLiteral("1.00 - 2.00 м"));
    EXPECT_EQ(labels.value(QLatin1String("1042")).toString(), QStringLiteral("1.80 - 3.00 м"));
    EXPECT_EQ(labels.value(QLatin1String("1046")).toString(), QStringLiteral("1.00 - 2.00 - 3.00 м"));
    EXPECT_EQ(labels.value(QLatin1String("1043")).toString(), QStringLiteral("1.00 - 3.00 м"));
    EXPECT_EQ(root.value(QLatin1String("warnings")).toArray().size(), 0);
    EXPECT_EQ(root.value(QLatin1String("invalidParams")), QJsonValue(false));
}

TEST(JsonReport, ValidationMessageCarriesItsStyle)
{
    const CalcRun run = runCalc({QStringLiteral("--json"), QStringLiteral("--H"), QStringLiteral("15")});
    ASSERT_EQ(run.exitCode, 1);
    const QJsonObject root = parseJson(run.out);
    EXPECT_EQ(root.value(QLatin1String("ok")), QJsonValue(false));
    EXPECT_EQ(root.value(QLatin1String("invalidParams")), QJsonValue(true));
    EXPECT_FALSE(root.contains(QLatin1String("record")));
    EXPECT_FALSE(root.contains(QLatin1String("dialogRecord")));
    EXPECT_FALSE(root.contains(QLatin1String("rangeLabels")));
    const QJsonArray warnings = root.value(QLatin1String("warnings")).toArray();
    ASSERT_EQ(warnings.size(), 1);
    const QJsonObject w = warnings[0].toObject();
    EXPECT_EQ(w.value(QLatin1String("texts")).toArray(),
              (QJsonArray{QStringLiteral("Параметр H введен некорректно."),
                          QStringLiteral("Параметр L должен быть больше H."), QString()}));
    EXPECT_EQ(w.value(QLatin1String("colours")).toArray(),
              (QJsonArray{QStringLiteral("#ff3c3c"), QStringLiteral("#002850"), QStringLiteral("#002850")}));
    EXPECT_EQ(w.value(QLatin1String("bold")).toArray(), (QJsonArray{true, false, false}));
}

// ---- plain text ----

struct PlainCase {
    const char* name;
    QStringList args;
    int exitCode;
    bool rowsShown;                     // the eight rows, else the failure line
    std::vector<std::string> messages;  // the lines after the list's heading, in order
};

void PrintTo(const PlainCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlainOutput : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainOutput, RowsOrFailureLineThenEveryNonEmptyMessageLine)
{
    const PlainCase& c = GetParam();
    const CalcRun run = runCalc(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = splitLines(run.out);
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\n');

    std::size_t heading = 0;
    while (heading < lines.size() && lines[heading] != warningsHeading)
        ++heading;
    // The heading only over messages: none without them.
    if (c.messages.empty()) {
        EXPECT_EQ(heading, lines.size()) << run.out;
    } else {
        ASSERT_LT(heading, lines.size()) << run.out;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + long(heading) + 1, lines.end()), c.messages);
    }

    if (c.rowsShown) {
        ASSERT_EQ(heading, 9u) << run.out;
        EXPECT_EQ(lines[0], "Вычисленные параметры:");
        EXPECT_EQ(lines[1].rfind(firstRowLabel, 0), 0u) << lines[1];
    } else {
        EXPECT_EQ(heading, 1u) << run.out;
        EXPECT_EQ(lines[0], "Неверно заданы параметры");
    }
}

const PlainCase plainCases[] = {
    {"defaults", {}, 0, true, {}},
    {"horizontal_angle_warning", {"--h", "8"}, 0, true,
     {"Слишком большой угол по горизонтали (32.2).", "Максимально допустимый угол 25 градусов.",
      "Уменьшите h или увеличьте L."}},
    {"rate_warning", {"--V=90"}, 0, true,
     {"Необходимая частота оцифровки (84) больше 50.", "Уменьшите N или V, или увеличьте dL",
      "(dL - длина пути успешного распознавания)."}},
    {"verdict_without_details_skips_empty_lines", {"--optimise-fo", "--fo", "25"}, 0, true,
     {"Распознавание удовлетворительное."}},
    {"verdict_with_details", {"--optimise-fo", "--fo", "30", "--details"}, 0, true,
     {"Распознавание хорошее.",
      "Коэффициент масштабирования (m = 0.98) в пределах от 0.2 до 1.15. Разрешение 751 x 563."}},
    {"validation_message_with_note", {"--H", "15"}, 1, false,
     {"Параметр H введен некорректно.", "Параметр L должен быть больше H."}},
    {"validation_message_alone", {"--h=-1"}, 1, false, {"Параметр h введен некорректно."}},
    {"empty_input", {"--N="}, 1, false, {"Пожалуйста, введите все параметры."}},
    {"computation_failure_has_no_message", {"--width", ""}, 1, false, {}},
};

INSTANTIATE_TEST_SUITE_P(Cli, PlainOutput, ::testing::ValuesIn(plainCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlainOutputRows, DefaultSetShowsTheTableRowsAsTheTableFormatsThem)
{
    const CalcRun run = runCalc({});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "Вычисленные параметры:\n"
              "Фокусное расстояние (F): 29.3 мм\n"
              "Частота оцифровки (f): 23\n"
              "Экспозиция (dt): 1/74 сек\n"
              "Длина пути успешного распознавания (dL): 7.4 м\n"
              "Углы камеры относительно дороги: 7.7 (H) 7.6 (V)\n"
              "Углы зрения камеры: 9.4 (H) 7.0 (V)\n"
              "Оптимальное поле зрения (D): 2.48 м\n"
              "Ширина номера: 161 пикс\n");
}

// ---- locale ----

// A Qt program takes the C library's locale from the environment; Russian would print commas.
TEST(RussianLocale, OutputUsesPointsAndMatchesTheCLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    const bool available = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
    std::setlocale(LC_ALL, saved.c_str());
    if (!available)
        GTEST_SKIP() << "the ru_RU.UTF-8 locale is not generated on this machine (see scripts/install-deps.sh)";

    QProcessEnvironment russian = baseEnvironment();
    russian.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    russian.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));

    const std::vector<QStringList> cases{
        {},
        {QStringLiteral("--json")},
        {QStringLiteral("--B"), QStringLiteral("2,5"), QStringLiteral("--H"), QStringLiteral("2.5"),
         QStringLiteral("--h=1.25")},
        {QStringLiteral("--optimise-fo"), QStringLiteral("--fo"), QStringLiteral("12.5"), QStringLiteral("--details")},
    };
    for (const QStringList& args : cases) {
        const CalcRun inC = runCalc(args);
        const CalcRun inRussian = runCalc(args, russian);
        EXPECT_EQ(inRussian.exitCode, inC.exitCode) << args.join(' ').toStdString();
        EXPECT_EQ(inRussian.out, inC.out) << args.join(' ').toStdString();
    }
    const CalcRun defaults = runCalc({}, russian);
    EXPECT_TRUE(contains(defaults.out, "29.3 мм")) << defaults.out;
    EXPECT_FALSE(contains(defaults.out, "29,3")) << defaults.out;
}

// ---- usage ----

struct UsageCase {
    const char* name;
    QStringList args;
    const char* messagePart;   // in the one-line message
};

void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << c.name;
}

class UsageError : public ::testing::TestWithParam<UsageCase> {};

// One line: the reason and where help is, not the option list that would bury it.
TEST_P(UsageError, ExitTwoWithOneLineOnStderrOnly)
{
    const UsageCase& c = GetParam();
    const CalcRun run = runCalc(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("kadrion-calc: ", 0), 0u) << run.err;
    EXPECT_TRUE(contains(run.err, c.messagePart)) << run.err;
    const std::string tail = " (см. kadrion-calc --help)\n";
    EXPECT_TRUE(run.err.size() > tail.size() && run.err.compare(run.err.size() - tail.size(), tail.size(), tail) == 0)
        << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(contains(run.err, usageStart)) << run.err;
}

const UsageCase usageCases[] = {
    {"unknown_option", {"--bogus"}, "неизвестный параметр: --bogus"},
    {"unknown_after_good_ones", {"--H", "2", "--frames=3"}, "неизвестный параметр: --frames"},
    {"missing_value", {"--L"}, "нет значения у параметра --L"},
    {"missing_value_of_the_offset", {"--h"}, "нет значения у параметра --h"},
    {"positional_argument", {"15"}, "лишний аргумент: 15"},
    {"unknown_sensor", {"--sensor", "1/5"},
     "неизвестный формат матрицы: 1/5 (допустимы 1/4, 1/3, 1/2.7, 1/2.5, 1/2.3, 1/2)"},
    {"sensor_with_inch_words", {"--sensor=1/3in"}, "1/3in"},
    {"size_without_height", {"--scheme-size", "621"}, "--scheme-size 621"},
    {"size_with_empty_edge", {"--scheme-size=621x"}, "621x"},
    {"size_zero_width", {"--scheme-size", "0x368"}, "0x368"},
    {"size_zero_height", {"--camera-size", "324x0"}, "--camera-size 324x0"},
    {"size_negative", {"--table-size", "-5x3"}, "-5x3"},
    {"size_too_large", {"--scheme-size", "8193x100"}, "8193x100"},
    {"size_with_a_star", {"--scheme-size", "621*368"}, "621*368"},
    {"size_not_a_number", {"--table-size", "1e3x5"}, "1e3x5"},
    {"size_overflowing", {"--scheme-size", "99999999999x1"}, "99999999999x1"},
    {"shutter_not_a_time", {"--shutter", "fast"}, "--shutter fast"},
    {"shutter_zero", {"--shutter=1/0"}, "--shutter 1/0"},
    {"fps_zero", {"--fps", "0"}, "--fps 0"},
    {"aperture_negative", {"--aperture=-2"}, "--aperture -2"},
    {"coc_with_unit", {"--coc-px", "2px"}, "--coc-px 2px"},
    {"focus_empty", {"--focus="}, "--focus"},
    {"ir_range_negative", {"--ir-range", "-5"}, "--ir-range -5"},
    {"ir_offset_negative", {"--ir-offset=-0.3"}, "неверное значение --ir-offset -0.3 (нужно неотрицательное число"},
    {"lens_not_a_number", {"--lens", "zoom"},
     "неверный объектив --lens zoom (нужно фокусное расстояние в мм, например 12, или диапазон 2.8-12; не больше "
     "2000 мм)"},
    {"lens_zero", {"--lens", "0"}, "неверный объектив --lens 0"},
    {"lens_negative", {"--lens=-12"}, "неверный объектив --lens -12"},
    {"lens_reversed_range", {"--lens", "12-2.8"}, "неверный объектив --lens 12-2.8"},
    {"lens_open_range", {"--lens", "2.8-"}, "неверный объектив --lens 2.8-"},
    {"lens_with_unit", {"--lens", "12mm"}, "неверный объектив --lens 12mm"},
    {"lens_three_ends", {"--lens", "2.8-6-12"}, "неверный объектив --lens 2.8-6-12"},
    {"scan_unknown", {"--scan", "field"}, "неверная развёртка --scan field (нужно progressive или interlaced)"},
    {"plate_side_unknown", {"--plate-side", "back"}, "неверная сторона номера --plate-side back (нужно front или rear)"},
    {"plate_side_in_russian", {"--plate-side", "сзади"}, "неверная сторона номера --plate-side сзади"},
    {"scan_key_is_case_sensitive", {"--scan", "Interlaced"}, "неверная развёртка --scan Interlaced"},
    {"unknown_profile", {"--profile", "fast"},
     "нет профиля fast (есть: basic, strict, lenient, density, iec2014-12.5, iec2014-25, iec2014-62.5, iec2014-125, "
     "iec2014-250, iec2014-1000 и ещё 7)"},
    {"unknown_plate", {"--plate", "us"}, "нет стандарта номера us (есть: ru, eu)"},
    {"batch_with_a_row_option", {"--batch", "-", "--H", "3"}, "--H не действует вместе с --batch"},
    {"batch_with_report", {"--batch", "-", "--report", "r.pdf"}, "--report не действует вместе с --batch"},
    {"batch_with_a_map", {"--batch", "-", "--map", "m.png"}, "--map не действует вместе с --batch"},
    {"out_without_batch", {"--out", "r.csv"}, "--out действует только вместе с --batch"},
    {"report_dir_without_batch", {"--report-dir", "r"}, "--report-dir действует только вместе с --batch"},
    // An empty name would mean no file at all, or standard output: said, not guessed.
    {"empty_save_site", {"--save-site", ""}, "--save-site: нужно имя файла"},
    {"empty_save_site_joined", {"--save-site="}, "--save-site: нужно имя файла"},
    {"empty_render_scheme", {"--render-scheme", ""}, "--render-scheme: нужно имя файла"},
    {"empty_render_camera", {"--render-camera="}, "--render-camera: нужно имя файла"},
    {"empty_render_table", {"--render-table", ""}, "--render-table: нужно имя файла"},
    {"empty_text_boxes", {"--render-table", "t.png", "--text-boxes", ""}, "--text-boxes нужен файл"},
    {"empty_report", {"--report", ""}, "--report: нужно имя файла PDF"},
    {"empty_map", {"--json", "--map", ""}, "--map: нужно имя файла"},
    {"empty_out", {"--batch", "-", "--out", ""}, "--out: нужно имя файла"},
    {"empty_report_dir", {"--batch", "-", "--report-dir="}, "--report-dir: нужно имя папки"},
    // A value given twice: which one was meant is not for the tool to guess.
    {"height_twice", {"--H", "3", "--H", "4"}, "параметр --H задан больше одного раза"},
    {"height_twice_in_both_forms", {"--H", "3", "--H=4"}, "параметр --H задан больше одного раза"},
    {"height_twice_with_a_single_dash", {"--H=3", "-H", "3"}, "параметр --H задан больше одного раза"},
    {"profile_twice", {"--profile", "basic", "--profile", "strict"}, "параметр --profile задан больше одного раза"},
    {"save_site_twice", {"--save-site", "a.kadrion", "--save-site", "b.kadrion"},
     "параметр --save-site задан больше одного раза"},
    {"render_twice", {"--render-scheme", "a.png", "--render-scheme", "a.png"},
     "параметр --render-scheme задан больше одного раза"},
    {"lanes_twice", {"--lanes", "2", "--lanes", "3"}, "параметр --lanes задан больше одного раза"},
    {"corners_twice", {"--verify-corners", "1,1;9,1;9,5;1,5", "--verify-corners", "1,1;9,1;9,5;1,5"},
     "параметр --verify-corners задан больше одного раза"},
    {"batch_twice", {"--batch", "-", "--batch", "-"}, "параметр --batch задан больше одного раза"},
};

INSTANTIATE_TEST_SUITE_P(Cli, UsageError, ::testing::ValuesIn(usageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- batch planning as a process: standard input, files, exit statuses ----

CalcRun runCalcWithInput(const QStringList& args, const QByteArray& input)
{
    return test::runCalc(args, {.environment = baseEnvironment(), .input = input});
}

TEST(Batch, StandardInputToStandardOutputWithExitStatusOfTheRows)
{
    const CalcRun good = runCalcWithInput({"--batch", "-"}, "name;H;L\r\nA;2,5;15\r\nB;3;20\r\n");
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.err, "");
    const std::vector<std::string> lines = splitLines(good.out);
    ASSERT_EQ(lines.size(), 3u) << good.out;
    EXPECT_EQ(lines[0].rfind("name;H;L;h;B;V;N;sensor;", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("A;2,5;15;2;2,5;25;25;1/3;768;576;0;0;0;0;0;621x368;basic;ru;;;;;;;;;;;;;;;ok;;", 0), 0u)
        << lines[1];

    const CalcRun mixed = runCalcWithInput({"--batch", "-", "--json"}, "name,H\nA,2\nB,x\nC,3\n");
    EXPECT_EQ(mixed.exitCode, 1);
    const std::vector<std::string> json = splitLines(mixed.out);
    ASSERT_EQ(json.size(), 3u) << mixed.out;
    EXPECT_TRUE(contains(json[1], "\"line\":3,\"name\":\"B\""));
    EXPECT_TRUE(contains(json[1], "\"status\":\"invalid\",\"message\":\"строка 3: "));
    EXPECT_TRUE(contains(json[2], "\"name\":\"C\""));

    const CalcRun unknown = runCalcWithInput({"--batch", "-"}, "name,speed\nA,2\n");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.out, "");
    EXPECT_TRUE(contains(unknown.err, "неизвестный столбец «speed»")) << unknown.err;

    // An input that cannot be read is named, with why.
    const CalcRun missing = runCalc({"--batch", "/nonexistent/sites.csv"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(contains(missing.err, "не удалось прочитать /nonexistent/sites.csv: ")) << missing.err;
}

TEST(Batch, OutFileIsWrittenWholeAndStandardOutputStaysEmpty)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString input = dir.filePath(QStringLiteral("sites.csv"));
    const QString output = dir.filePath(QStringLiteral("results.csv"));
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\xEF\xBB\xBFname,H,width\r\n\"North, gate\",3,1920\r\n");
    }
    const CalcRun run = runCalc({"--batch", input, "--out", output});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("name,H,L,"));
    EXPECT_TRUE(bytes.contains("\r\n\"North, gate\",3,15,")) << bytes.toStdString();

    // A results file that cannot be written: exit 3, named.
    const CalcRun bad = runCalc({"--batch", input, "--out", dir.filePath(QStringLiteral("none/r.csv"))});
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_TRUE(contains(bad.err, "none/r.csv")) << bad.err;
}

// Reports are named by their row's line: rows of one name on CR-only lines keep a report each.
TEST(Batch, ReportsOfRowsWithOneNameOnCrOnlyLinesAreKeptApart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString reports = dir.filePath(QStringLiteral("reports"));
    const CalcRun run = runCalcWithInput({"--batch", "-", "--report-dir", reports}, "name,H\rA,2\rA,3\r");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(QDir(reports).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("2-A.pdf"), QStringLiteral("3-A.pdf")}));
}

// What Russian spreadsheets save: read as Windows-1251 with a note, printed as UTF-8.
TEST(Batch, Windows1251InputIsNotedAndPrintedAsUtf8)
{
    const CalcRun run = runCalcWithInput({"--batch", "-", "--json"}, "name,H\n\xd1\xe5\xe2\xe5\xf0,2\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.rfind("{\"line\":2,\"name\":\"Север\",", 0), 0u) << run.out;
    EXPECT_EQ(run.err, "kadrion-calc: входные данные не в UTF-8: прочитаны как Windows-1251\n");
}

// An endless standard input is refused at the limit with a message, never held until memory runs out.
TEST(Batch, EndlessStandardInputIsRefusedAtTheLimit)
{
    QProcess process;
    process.setProcessEnvironment(baseEnvironment());
    process.setStandardInputFile(QStringLiteral("/dev/zero"));
    process.start(calcPath, {QStringLiteral("--batch"), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(process.readAllStandardOutput(), QByteArray());
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_TRUE(contains(err, "стандартный ввод: входные данные больше 256 МиБ")) << err;
}

TEST(Help, LongHelpPrintsUsageOnStdout)
{
    for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-help")}) {
        const CalcRun run = runCalc({option});
        EXPECT_EQ(run.exitCode, 0) << option.toStdString();
        EXPECT_EQ(run.out.rfind(usageStart, 0), 0u) << run.out;
        EXPECT_TRUE(contains(run.out, "--H=2")) << run.out;
        // Each option's own description, with the first-run value where it has one.
        EXPECT_TRUE(contains(run.out, "\n  --H текст                 высота камеры над уровнем номера, м (2)\n")) << run.out;
        EXPECT_TRUE(contains(run.out, "\n  --sensor формат           формат матрицы: 1/4, 1/3, 1/2.7, 1/2.5, 1/2.3, 1/2\n"
                                      "                            (1/3)\n"))
            << run.out;
        EXPECT_TRUE(contains(run.out, "\n  --table-size WxH          размер таблицы (351x257)\n")) << run.out;
        EXPECT_TRUE(contains(run.out, "\n  --no-info                 не показывать на схеме дополнительную информацию\n"))
            << run.out;
        EXPECT_EQ(run.err, "");
    }
}

// A full disk must not pass for success.
TEST(OutputFailure, StdoutThatCannotBeWrittenExitsThree)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    QProcess process;
    process.setProcessEnvironment(baseEnvironment());
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(calcPath, {QStringLiteral("--json")});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 3);
    EXPECT_FALSE(process.readAllStandardError().isEmpty());
}

// A switch given twice is the same switch; --lang keeps its last (scripts put theirs in front).
TEST(UsageRepeats, SwitchesAndTheLanguageMayBeRepeated)
{
    const CalcRun once = runCalc({QStringLiteral("--json")});
    ASSERT_EQ(once.exitCode, 0) << once.err;
    const CalcRun twice = runCalc({QStringLiteral("--json"), QStringLiteral("--json")});
    EXPECT_EQ(twice.exitCode, 0) << twice.err;
    EXPECT_EQ(twice.out, once.out);
    const CalcRun languages = runCalc({QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--lang"),
                                       QStringLiteral("ru"), QStringLiteral("--json")});
    EXPECT_EQ(languages.exitCode, 0) << languages.err;
    EXPECT_EQ(languages.out, once.out);
}

// What answers and exits (help, version, the lists) must not pass for success on a full device.
TEST(OutputFailure, AnswersThatCannotBeWrittenExitThreeAndSaySo)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    const QStringList cases[] = {
        {QStringLiteral("--help")},          {QStringLiteral("-h")},
        {QStringLiteral("--version")},       {QStringLiteral("--list-profiles")},
        {QStringLiteral("--list-vehicles")}, {QStringLiteral("--lang"), QStringLiteral("en"), QStringLiteral("--help")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        QProcess process;
        process.setProcessEnvironment(baseEnvironment());
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(calcPath, args);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 3);
        const QByteArray err = process.readAllStandardError();
        EXPECT_TRUE(err.startsWith("kadrion-calc: ")) << err.toStdString();
        EXPECT_TRUE(err.endsWith("\n")) << err.toStdString();
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    }
}

// ---- pictures ----

bool isInk(QRgb p)
{
    return qRed(p) + qGreen(p) + qBlue(p) < 3 * 160;
}

bool isErrorRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 130 && qBlue(p) < 130;
}

// Pixels inside the view frame (a margin off each edge) that pass the test.
template <typename Pred>
int countInside(const QImage& image, Pred pred)
{
    constexpr int margin = 6;
    int n = 0;
    for (int y = margin; y < image.height() - margin; ++y)
        for (int x = margin; x < image.width() - margin; ++x)
            if (pred(image.pixel(x, y)))
                ++n;
    return n;
}

class Render : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
};

TEST_F(Render, DefaultSizesAreThoseOfAFreshWindow)
{
    // No session at all: the tool picks the platform and a runtime folder itself, quietly.
    QProcessEnvironment bare = baseEnvironment();
    bare.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    const CalcRun run = runCalc({"--render-camera", file("c.png"), "--render-table", file("t.png"),
                                 "--render-scheme", file("s.png")},
                                bare);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(contains(run.out, "29.3 мм"));
    EXPECT_EQ(QImage(file("c.png")).size(), QSize(324, 234));
    EXPECT_EQ(QImage(file("t.png")).size(), QSize(351, 257));
    EXPECT_EQ(QImage(file("s.png")).size(), QSize(621, 368));
}

TEST_F(Render, SizeOptionsSetThePictureSizesAndTheSchemeSizeAlsoMeasuresDL)
{
    const CalcRun run = runCalc({"--json", "--render-camera=" + file("c.png"), "--camera-size", "200x150",
                             "--render-table", file("t.png"), "--table-size=300x220", "--render-scheme",
                             file("s.png"), "--scheme-size", "500x300"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(QImage(file("c.png")).size(), QSize(200, 150));
    EXPECT_EQ(QImage(file("t.png")).size(), QSize(300, 220));
    EXPECT_EQ(QImage(file("s.png")).size(), QSize(500, 300));

    RecalcInput in = firstRunInput();
    in.scheme.width = 500;
    in.scheme.height = 300;
    const QJsonObject record = parseJson(run.out).value(QLatin1String("record")).toObject();
    EXPECT_EQ(record.value(QLatin1String("dL")).toDouble(), recalculate(in).record.dL);
}

TEST_F(Render, OnlyTheRequestedViewIsWritten)
{
    const CalcRun run = runCalc({"--render-table", file("t.png")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(QFile::exists(file("t.png")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// A failing first pass: camera and table stay empty, the scheme's panel shows the message.
TEST_F(Render, FailingFirstPassShowsOnlyTheSchemeMessage)
{
    const CalcRun good = runCalc({"--render-camera", file("gc.png"), "--render-table", file("gt.png"),
                              "--render-scheme", file("gs.png")});
    const CalcRun bad = runCalc({"--H", "15", "--render-camera", file("bc.png"), "--render-table", file("bt.png"),
                             "--render-scheme", file("bs.png")});
    ASSERT_EQ(good.exitCode, 0) << good.err;
    ASSERT_EQ(bad.exitCode, 1) << bad.err;
    EXPECT_TRUE(contains(bad.out, "Параметр H введен некорректно."));

    const QImage goodCamera(file("gc.png"));
    const QImage goodTable(file("gt.png"));
    const QImage badCamera(file("bc.png"));
    const QImage badTable(file("bt.png"));
    const QImage badScheme(file("bs.png"));
    ASSERT_FALSE(badCamera.isNull());
    ASSERT_FALSE(badTable.isNull());
    ASSERT_FALSE(badScheme.isNull());

    EXPECT_GT(countInside(goodTable, isInk), 200);
    EXPECT_GT(countInside(goodCamera, isInk), 200);
    EXPECT_EQ(countInside(badTable, isInk), 0);
    EXPECT_EQ(countInside(badCamera, isInk), 0);
    // No record has arrived, so the camera's failure text has nothing to stand on.
    EXPECT_EQ(countInside(badCamera, isErrorRed), 0);
    // The message's first line is drawn in the error colour.
    EXPECT_GT(countInside(badScheme, isErrorRed), 20);
}

bool isCarBlue(QRgb p)
{
    return qBlue(p) > 200 && qRed(p) < 120 && qGreen(p) > 100 && qGreen(p) < 220;
}

// The scheme's display options reach the picture: each changes it, and the car really goes.
TEST_F(Render, SchemeDisplayOptionsChangeThePicture)
{
    ASSERT_EQ(runCalc({"--render-scheme", file("default.png")}).exitCode, 0);
    const QImage standard(file("default.png"));
    ASSERT_FALSE(standard.isNull());
    EXPECT_GT(countInside(standard, isCarBlue), 100);

    for (const char* option : {"--no-car", "--no-path", "--no-info", "--camera-left"}) {
        const QString name = QString::fromLatin1(option).mid(2) + QStringLiteral(".png");
        const CalcRun run = runCalc({QString::fromLatin1(option), "--render-scheme", dir.filePath(name)});
        ASSERT_EQ(run.exitCode, 0) << option << run.err;
        const QImage image(dir.filePath(name));
        ASSERT_EQ(image.size(), standard.size()) << option;
        EXPECT_NE(image, standard) << option;
        if (std::string(option) == "--no-car")
            EXPECT_EQ(countInside(image, isCarBlue), 0);
        else
            EXPECT_GT(countInside(image, isCarBlue), 100) << option;
    }
}

TEST_F(Render, UnwritableFileExitsThreeAfterPrintingTheResult)
{
    const CalcRun run = runCalc({"--render-table", dir.filePath(QStringLiteral("missing/t.png"))});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(contains(run.out, "29.3 мм"));
    EXPECT_TRUE(contains(run.err, "missing/t.png")) << run.err;
}

// ---- text boxes ----

// One text of --text-boxes: its string and cell [left, right) x [top, bottom).
struct Box {
    std::string text;
    int left, top, right, bottom;
    friend bool operator==(const Box&, const Box&) = default;
};

void PrintTo(const Box& b, std::ostream* os)
{
    *os << '"' << b.text << "\" (" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")";
}

struct ViewBoxes {
    int width = 0;
    int height = 0;
    std::vector<Box> texts;
};

ViewBoxes viewBoxes(const QJsonObject& root, const char* view)
{
    const QJsonObject v = root.value(QLatin1String(view)).toObject();
    ViewBoxes out{v.value(QLatin1String("width")).toInt(), v.value(QLatin1String("height")).toInt(), {}};
    for (const QJsonValue& t : v.value(QLatin1String("texts")).toArray()) {
        const QJsonObject o = t.toObject();
        out.texts.push_back({o.value(QLatin1String("text")).toString().toStdString(),
                             o.value(QLatin1String("left")).toInt(), o.value(QLatin1String("top")).toInt(),
                             o.value(QLatin1String("right")).toInt(), o.value(QLatin1String("bottom")).toInt()});
    }
    return out;
}

class TextBoxesRun : public Render {
protected:
    // All three views of one pass with their text boxes; empty on failure (reported).
    QJsonObject run(QStringList args)
    {
        args << "--render-camera" << file("c.png") << "--render-table" << file("t.png") << "--render-scheme"
             << file("s.png") << "--text-boxes" << file("boxes.json");
        const CalcRun r = runCalc(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        QFile json(file("boxes.json"));
        if (!json.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no text boxes written";
            return {};
        }
        return QJsonDocument::fromJson(json.readAll()).object();
    }
};

// Where the formulas give a clear picture, every text stands where they put it (the pictures
// are unchanged): the first run, in drawing order.
TEST_F(TextBoxesRun, FirstRunTextsStandWhereTheFormulasPutThem)
{
    const std::vector<Box> firstCamera{
        {"HOMEP", 140, 109, 184, 123},
        {"(134 пикс) 5.7", 218, 76, 294, 90},
        {"(161 пикс) 4.8", 218, 117, 294, 131},
        {"(222 пикс) 3.4", 218, 200, 294, 214},
        {"Dmax = 2.97 м", 5, 76, 85, 90},
        {"Dopt = 2.48 м", 5, 117, 79, 131},
        {"Dmin = 1.78 м", 5, 200, 82, 214},
        {"Зона распознавания", 100, 160, 224, 175},
        {"4.60 м", 143, 1, 181, 16},
        {"1.70 м", 143, 218, 181, 233},
        {"0.0", 302, 222, 317, 234},
        {"0.1", 302, 203, 317, 215},
        {"0.2", 302, 180, 317, 192},
        {"0.3", 302, 156, 317, 168},
        {"0.4", 302, 133, 317, 145},
        {"0.5", 302, 109, 317, 121},
        {"0.6", 302, 86, 317, 98},
        {"0.7", 302, 63, 317, 75},
        {"0.8", 302, 39, 317, 51},
        {"0.9", 302, 16, 317, 28},
        {"1.0", 302, 0, 317, 12},
    };
    const std::vector<Box> firstTable{
        {"Вычисленные параметры:", 10, 4, 168, 19},
        {"Фокусное расстояние (F)", 10, 23, 160, 38},
        {"Частота оцифровки (f)", 10, 40, 145, 55},
        {"Экспозиция (dt)", 10, 57, 104, 72},
        {"Длина пути успешного распознавания (dL)", 10, 74, 267, 89},
        {"Углы камеры относительно дороги", 10, 91, 219, 106},
        {"Углы зрения камеры", 10, 108, 134, 123},
        {"Оптимальное поле зрения (D)", 10, 125, 192, 140},
        {"Ширина номера", 10, 142, 107, 157},
        {"29.3 мм", 274, 23, 321, 38},
        {"23", 274, 40, 288, 55},
        {"1/74 сек", 274, 57, 322, 72},
        {"7.4 м", 274, 74, 305, 89},
        {"7.7 (H) 7.6 (V)", 254, 91, 336, 106},
        {"9.4 (H) 7.0 (V)", 254, 108, 336, 123},
        {"2.48 м", 274, 125, 312, 140},
        {"161 пикс", 274, 142, 326, 157},
    };
    const std::vector<Box> firstScheme{
        {"h = 2.0 м", 515, 155, 568, 170},
        {"L = 15.0 м", 346, 155, 405, 170},
        {"dL = 7.4 м", 169, 181, 228, 196},
        {"H = 2.0 м", 513, 191, 568, 206},
        {"F = 29.3 мм", 513, 206, 582, 221},
        {"0", 565, 63, 572, 78},
        {"2", 513, 63, 520, 78},
        {"4", 461, 63, 468, 78},
        {"6", 409, 63, 416, 78},
        {"8", 357, 63, 364, 78},
        {"10", 301, 63, 315, 78},
        {"12", 249, 63, 263, 78},
        {"14", 197, 63, 211, 78},
        {"16", 145, 63, 159, 78},
        {"18", 93, 63, 107, 78},
        {"20", 41, 63, 55, 78},
        {"0", 599, 174, 606, 189},
        {"2", 599, 122, 606, 137},
    };

    const QJsonObject root = run({});
    const ViewBoxes camera = viewBoxes(root, "camera");
    const ViewBoxes table = viewBoxes(root, "table");
    const ViewBoxes scheme = viewBoxes(root, "scheme");
    EXPECT_EQ(camera.width, 324);
    EXPECT_EQ(camera.height, 234);
    EXPECT_EQ(scheme.width, 621);
    EXPECT_EQ(scheme.height, 368);
    EXPECT_EQ(camera.texts, firstCamera);
    EXPECT_EQ(table.texts, firstTable);
    EXPECT_EQ(scheme.texts, firstScheme);
}

TEST_F(TextBoxesRun, OnlyTheDrawnViewsAreListedAndTheOptionNeedsAPicture)
{
    const CalcRun only = runCalc({"--render-table", file("t.png"), "--text-boxes=" + file("b.json")});
    ASSERT_EQ(only.exitCode, 0) << only.err;
    QFile json(file("b.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(json.readAll()).object().keys(), QStringList{QStringLiteral("table")});

    const CalcRun alone = runCalc({"--text-boxes", file("x.json")});
    EXPECT_EQ(alone.exitCode, 2);
    EXPECT_TRUE(contains(alone.err, "--render-")) << alone.err;
    EXPECT_FALSE(QFile::exists(file("x.json")));
}

// Cases where following the placement formulas cut or piled up texts.
struct CrowdCase {
    const char* name;
    QStringList args;
    std::vector<std::pair<const char*, const char*>> shown;   // (view, text) that must be drawn
};

void PrintTo(const CrowdCase& c, std::ostream* os)
{
    *os << c.name;
}

class CrowdedTexts : public TextBoxesRun, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(CrowdedTexts, EveryTextLiesWholeInsideItsViewAndApartFromTheOthers)
{
    const CrowdCase& c = GetParam();
    const QJsonObject root = run(c.args);
    for (const char* view : {"camera", "table", "scheme"}) {
        SCOPED_TRACE(view);
        const ViewBoxes v = viewBoxes(root, view);
        ASSERT_GT(v.width, 0);
        for (std::size_t i = 0; i < v.texts.size(); ++i) {
            const Box& a = v.texts[i];
            EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= v.width && a.bottom <= v.height)
                << ::testing::PrintToString(a);
            for (std::size_t j = i + 1; j < v.texts.size(); ++j) {
                const Box& b = v.texts[j];
                EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                    << ::testing::PrintToString(a) << " and " << ::testing::PrintToString(b);
            }
        }
    }
    for (const auto& [view, text] : c.shown) {
        const ViewBoxes v = viewBoxes(root, view);
        EXPECT_TRUE(std::any_of(v.texts.begin(), v.texts.end(), [&](const Box& b) { return b.text == text; }))
            << view << ": " << text;
    }
}

const CrowdCase crowdCases[] = {
    // The commonest IP camera: the plate is narrower than its label, the zone band thin.
    {"camera_1920x1080", {"--ip", "--width", "1920", "--height", "1080"},
     {{"camera", "HOMEP"}, {"camera", "Зона распознавания"}, {"camera", "(222 пикс) 8.6"},
      {"table", "23.1 (H) 13.1 (V)"}}},
    {"camera_wide_plate", {"--H", "12", "--L", "14"}, {{"camera", "(311 пикс) 2.5"}, {"camera", "HOMEP"}}},
    {"camera_plate_of_seven_pixels", {"--ip", "--width", "8000", "--height", "6000", "--sensor", "1/2"},
     {{"camera", "HOMEP"}}},
    // The camera near the view's lower edge (upper when on the left).
    {"scheme_large_offset", {"--h", "8", "--L", "15"}, {{"scheme", "H = 2.0 м"}, {"scheme", "F = 34.3 мм"}}},
    {"scheme_large_offset_left", {"--h", "8", "--L", "15", "--camera-left"},
     {{"scheme", "H = 2.0 м"}, {"scheme", "F = 34.3 мм"}}},
    // A maximised window: the camera body grows over the H label.
    {"scheme_maximised", {"--scheme-size", "1500x800"}, {{"scheme", "H = 2.0 м"}, {"scheme", "F = 29.3 мм"}}},
    {"scheme_maximised_1600", {"--scheme-size", "1600x900"}, {{"scheme", "H = 2.0 м"}}},
    // Long distances: the labels run into the offset ruler and the view's right edge.
    {"scheme_long_60", {"--L", "60"}, {{"scheme", "h = 2.0 м"}, {"scheme", "F = 115.3 мм"}}},
    {"scheme_long_100", {"--L", "100"}, {{"scheme", "h = 2.0 м"}, {"scheme", "F = 192.1 мм"}}},
    {"scheme_long_no_offset", {"--L", "60", "--h", "0"},
     {{"scheme", "h = 0.0 м"}, {"scheme", "H = 2.0 м"}, {"scheme", "F = 115.3 мм"}}},
    {"scheme_no_offset", {"--h", "0"}, {{"scheme", "h = 0.0 м"}, {"scheme", "H = 2.0 м"}}},
    // Three-digit view angles in the table.
    {"table_wide_angles", {"--width", "8000", "--height", "6000", "--sensor", "1/2", "--L", "10"},
     {{"table", "102.7 (H) 86.4 (V)"}, {"table", "11.5 (H) 11.3 (V)"}}},
};

INSTANTIATE_TEST_SUITE_P(Cli, CrowdedTexts, ::testing::ValuesIn(crowdCases),
                         [](const auto& info) { return std::string(info.param.name); });


TEST_F(Render, ReportIsAPdfWithTheValuesAndOnePerBatchRow)
{
    const CalcRun run = runCalc({"--H", "3", "--L", "20", "--name", "Северный въезд", "--report", file("r.pdf")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    QFile pdf(file("r.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-"));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {file("r.pdf"), QStringLiteral("-")});
    if (text.waitForFinished(30000) && text.exitCode() == 0) {
        const std::string words = text.readAllStandardOutput().toStdString();
        EXPECT_TRUE(contains(words, "Северный въезд"));
        EXPECT_TRUE(contains(words, "39.3 мм")) << words;
    }

    // An unwritable report: the result is printed, then exit 3 naming the file.
    const CalcRun bad = runCalc({"--report", file("missing/r.pdf")});
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_TRUE(contains(bad.err, "missing/r.pdf")) << bad.err;

    const QString reports = file("reports");
    const CalcRun batch = runCalcWithInput({"--batch", "-", "--report-dir", reports},
                                           "name,H\nСевер/юг,2\n,3\nbad,x\n");
    EXPECT_EQ(batch.exitCode, 1) << batch.err;
    EXPECT_EQ(QDir(reports).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("2-Север_юг.pdf"), QStringLiteral("3.pdf"), QStringLiteral("4-bad.pdf")}));
}

// ---- site files ----

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SiteFiles, SaveThenRunFromTheSiteGivesTheSameOutput)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("north.kadrion"));
    const QStringList options{QStringLiteral("--L"), QStringLiteral("20,5"), QStringLiteral("--sensor"),
                              QStringLiteral("1/2"), QStringLiteral("--enlarged"), QStringLiteral("--camera-left"),
                              QStringLiteral("--profile"), QStringLiteral("strict"), QStringLiteral("--fps"),
                              QStringLiteral("50"), QStringLiteral("--lens"), QStringLiteral("2,8–12"),
                              QStringLiteral("--scan"), QStringLiteral("progressive"), QStringLiteral("--ir-offset"),
                              QStringLiteral("0.4")};
    const CalcRun direct = runCalc(QStringList{QStringLiteral("--json")} + options);
    ASSERT_EQ(direct.exitCode, 0) << direct.err;
    const CalcRun saving =
        runCalc(QStringList{QStringLiteral("--json"), QStringLiteral("--save-site"), site} + options);
    ASSERT_EQ(saving.exitCode, 0) << saving.err;
    EXPECT_EQ(saving.out, direct.out);

    // What the window would open: the texts as typed, the choices and the check settings.
    const kadrion::data::SiteReadResult read = kadrion::data::readSiteFile(site);
    ASSERT_TRUE(read.site);
    EXPECT_EQ(read.site->inputs.lText, "20,5");
    EXPECT_EQ(read.site->inputs.matrixIndex, 5);
    EXPECT_EQ(read.site->inputs.enlargedZoneCheck, 1);
    EXPECT_EQ(read.site->inputs.cameraLeftCheck, 1);
    EXPECT_EQ(read.site->checks.profile, QStringLiteral("strict"));
    EXPECT_EQ(read.site->checks.fps, 50.0);
    EXPECT_EQ(read.site->checks.lens, *parseLens("2.8-12"));
    EXPECT_EQ(read.site->checks.scan, ScanMode::progressive);
    EXPECT_EQ(read.site->checks.illuminatorOffsetM, 0.4);
    {
        QFile file(site);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.contains("\"lens\": \"2.8-12\"")) << text.toStdString();
        EXPECT_TRUE(text.contains("\"scan\": \"progressive\"")) << text.toStdString();
        EXPECT_TRUE(text.contains("\"irOffset\": 0.4")) << text.toStdString();
    }

    const CalcRun fromSite = runCalc({QStringLiteral("--json"), QStringLiteral("--site"), site});
    ASSERT_EQ(fromSite.exitCode, 0) << fromSite.err;
    EXPECT_EQ(fromSite.out, direct.out);
    EXPECT_EQ(fromSite.err, "");

    // Options given override the file's values; saving again writes the mix.
    const QString again = dir.filePath(QStringLiteral("again.kadrion"));
    const CalcRun overridden = runCalc({QStringLiteral("--json"), QStringLiteral("--site"), site, QStringLiteral("--L"),
                                        QStringLiteral("30"), QStringLiteral("--profile"), QStringLiteral("basic"),
                                        QStringLiteral("--save-site"), again});
    ASSERT_EQ(overridden.exitCode, 0) << overridden.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(overridden.out)).object();
    EXPECT_EQ(json.value(QStringLiteral("record")).toObject().value(QStringLiteral("L")).toDouble(), 30.0);
    const kadrion::data::SiteReadResult mixed = kadrion::data::readSiteFile(again);
    ASSERT_TRUE(mixed.site);
    EXPECT_EQ(mixed.site->inputs.lText, "30");
    EXPECT_EQ(mixed.site->inputs.matrixIndex, 5);
    EXPECT_EQ(mixed.site->checks.profile, QStringLiteral("basic"));
    EXPECT_EQ(mixed.site->checks.fps, 50.0);
    EXPECT_EQ(mixed.site->checks.lens, *parseLens("2.8-12"));

    // A lens given here replaces the file's, and the plan's own clears it.
    const QString planned = dir.filePath(QStringLiteral("planned.kadrion"));
    ASSERT_EQ(runCalc({QStringLiteral("--site"), site, QStringLiteral("--lens"), QStringLiteral("по расчёту"),
                       QStringLiteral("--save-site"), planned})
                  .exitCode,
              0);
    const kadrion::data::SiteReadResult cleared = kadrion::data::readSiteFile(planned);
    ASSERT_TRUE(cleared.site);
    EXPECT_EQ(cleared.site->checks.lens, LensChoice{});
    EXPECT_EQ(cleared.site->checks.scan, ScanMode::progressive);
}

TEST(SiteFiles, WindowFileWithPlainOutputShowsItsChecks)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("s.kadrion"));
    kadrion::data::Site s = kadrion::data::defaultSite();
    s.checks.plate = QStringLiteral("eu");
    QString error;
    ASSERT_TRUE(kadrion::data::saveSiteFile(s, site, error));
    const CalcRun run = runCalc({QStringLiteral("--site"), site});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Проверка установки"), std::string::npos) << run.out;
}

TEST(SiteFiles, NewerFileRunsAndNamesWhatWasLeftOut)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("new.kadrion"));
    QFile f(site);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"format": "kadrion-site", "version": 2, "inputs": {"L": "18", "tilt": "3"}})");
    f.close();
    const CalcRun run = runCalc({QStringLiteral("--json"), QStringLiteral("--site"), site});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("«inputs.tilt»: неизвестный элемент"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("new.kadrion"), std::string::npos) << run.err;
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    EXPECT_EQ(json.value(QStringLiteral("record")).toObject().value(QStringLiteral("L")).toDouble(), 18.0);
}

TEST(SiteFiles, MalformedOrMissingFileIsAUsageErrorWithThePlace)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("bad.kadrion"));
    QFile f(site);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\n  \"format\": \"kadrion-site\",\n  \"version\": 1,\n  \"name\": \"x\n}\n");
    f.close();
    const CalcRun bad = runCalc({QStringLiteral("--site"), site});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("bad.kadrion"), std::string::npos) << bad.err;
    // The string left open runs to the end of the file, where the parser stops.
    EXPECT_NE(bad.err.find("строка 6, столбец 1: не закрыта строка"), std::string::npos) << bad.err;

    const CalcRun missing = runCalc({QStringLiteral("--site"), dir.filePath(QStringLiteral("none.kadrion"))});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.kadrion"), std::string::npos) << missing.err;
}

TEST(SiteFiles, AFailedSaveKeepsTheOldFileAndExitsWithThree)
{
    QTemporaryDir dir;
    // Tests run as root: a folder that is a regular file fails for anyone.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QFile f(plain);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    const CalcRun run = runCalc({QStringLiteral("--save-site"), plain + QStringLiteral("/s.kadrion")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.err.find("не записан"), std::string::npos) << run.err;
    EXPECT_EQ(readAll(plain), QByteArray("old"));
}

// Every option is checked before anything is written: a run that ends with a usage error leaves
// the site to save to as it was, and a new one is not made.
TEST(SiteFiles, AUsageErrorWritesNoSite)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("good.kadrion"));
    ASSERT_EQ(runCalc({QStringLiteral("--H"), QStringLiteral("5"), QStringLiteral("--save-site"), site}).exitCode, 0);
    const QByteArray good = readAll(site);
    ASSERT_FALSE(good.isEmpty());
    const QString fresh = dir.filePath(QStringLiteral("fresh.kadrion"));
    const struct {
        const char* label;
        QStringList args;
    } cases[] = {
        {"unknown profile", {QStringLiteral("--profile"), QStringLiteral("strct")}},
        {"unknown plate", {QStringLiteral("--plate"), QStringLiteral("us")}},
        {"unknown vehicle", {QStringLiteral("--vehicle"), QStringLiteral("nosuch")}},
        {"lanes out of range", {QStringLiteral("--lanes"), QStringLiteral("9")}},
        {"bad lens", {QStringLiteral("--lens"), QStringLiteral("zoom")}},
        {"empty picture name", {QStringLiteral("--render-scheme"), QString()}},
        {"a value twice", {QStringLiteral("--H"), QStringLiteral("3"), QStringLiteral("--H"), QStringLiteral("4")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CalcRun over =
            runCalc(QStringList{QStringLiteral("--site"), site, QStringLiteral("--save-site"), site} + c.args);
        EXPECT_EQ(over.exitCode, 2) << over.err;
        EXPECT_EQ(readAll(site), good);
        const CalcRun anew = runCalc(QStringList{QStringLiteral("--save-site"), fresh} + c.args);
        EXPECT_EQ(anew.exitCode, 2) << anew.err;
        EXPECT_FALSE(QFileInfo::exists(fresh));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("good.kadrion")});
}

// ---- the feasibility map ----

// H 1..15 in 7 rows (centres 2, 4, ..., 14), L 2..60 in 29 columns (3, 5, ..., 59), a Full HD
// camera with a short shutter under the lenient profile: all four statuses appear.
const QStringList mapSetting{"--profile", "lenient", "--shutter", "1/1000", "--ip", "--width", "1920", "--height",
                             "1080"};
const QStringList roundMapGrid{"--map-h", "1:15", "--map-l", "2:60", "--map-grid", "29x7"};

struct MapCellCase {
    const char* name;
    int row, column;
    const char* H;
    const char* L;
    const char* status;
};

void PrintTo(const MapCellCase& c, std::ostream* os)
{
    *os << c.name << " H=" << c.H << " L=" << c.L;
}

class MapCells : public ::testing::TestWithParam<MapCellCase> {
protected:
    // One map run for the whole table.
    static const QJsonObject& map()
    {
        static const QJsonObject object = [] {
            const CalcRun run = runCalc(QStringList{"--json"} + mapSetting + roundMapGrid);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            return parseJson(run.out).value(QLatin1String("map")).toObject();
        }();
        return object;
    }
};

TEST_P(MapCells, AgreeWithASingleRunAtThatHAndL)
{
    const MapCellCase& c = GetParam();
    const QJsonObject& m = map();
    ASSERT_EQ(m.value(QLatin1String("rows")).toArray().size(), 7);
    const QString status = m.value(QLatin1String("rows")).toArray().at(c.row).toArray().at(c.column).toString();
    EXPECT_EQ(status.toStdString(), c.status);
    QStringList mapFailed;
    for (const QJsonValue& v : m.value(QLatin1String("failedRules")).toArray().at(c.row).toArray().at(c.column).toArray())
        mapFailed << v.toString();

    const CalcRun single = runCalc(QStringList{"--json", "--H", c.H, "--L", c.L} + mapSetting);
    const QJsonObject got = parseJson(single.out);
    if (std::string(c.status) == "invalid") {
        EXPECT_EQ(single.exitCode, 1);
        EXPECT_FALSE(got.value(QLatin1String("ok")).toBool());
        EXPECT_TRUE(mapFailed.isEmpty());
        return;
    }
    ASSERT_EQ(single.exitCode, 0) << single.err;
    const QJsonObject checks = got.value(QLatin1String("checks")).toObject();
    EXPECT_EQ(checks.value(QLatin1String("worstStatus")).toString(), status);
    QStringList singleFailed;
    for (const QJsonValue& rule : checks.value(QLatin1String("rules")).toArray())
        if (rule.toObject().value(QLatin1String("status")).toString() == QLatin1String("fail"))
            singleFailed << rule.toObject().value(QLatin1String("id")).toString();
    EXPECT_EQ(mapFailed, singleFailed);
    const QJsonObject camera = checks.value(QLatin1String("camera")).toObject();
    EXPECT_DOUBLE_EQ(m.value(QLatin1String("focal")).toArray().at(c.row).toArray().at(c.column).toDouble(),
                     camera.value(QLatin1String("focalLength")).toDouble());
    const QJsonObject readable = checks.value(QLatin1String("readable")).toObject();
    EXPECT_DOUBLE_EQ(m.value(QLatin1String("readable")).toArray().at(c.row).toArray().at(c.column).toDouble(),
                     readable.value(QLatin1String("length")).toDouble());
    EXPECT_DOUBLE_EQ(m.value(QLatin1String("frames")).toArray().at(c.row).toArray().at(c.column).toDouble(),
                     readable.value(QLatin1String("frames")).toDouble());
}

const MapCellCase mapCellCases[] = {
    {"lowNearest", 0, 0, "2", "3", "fail"},
    {"lowClose", 0, 4, "2", "11", "pass"},
    // The spots well within the strokes where they are (over a fixed 2 px circle it was marginal).
    {"lowWithinTheStrokes", 0, 9, "2", "21", "pass"},
    {"lowFarthest", 0, 28, "2", "59", "fail"},
    {"highNearest", 6, 0, "14", "3", "invalid"},
    {"highFirstValid", 6, 6, "14", "15", "fail"},
    // The near point in frame, 18.91 m, is seen at atan(14 / 18.91) = 36.5 degrees: over the 35 allowed.
    {"highTooSteepNear", 6, 9, "14", "21", "fail"},
    {"highFarthest", 6, 28, "14", "59", "pass"},
};
INSTANTIATE_TEST_SUITE_P(Cli, MapCells, ::testing::ValuesIn(mapCellCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MapReport, RangesGridOrderAndLensMode)
{
    const CalcRun run = runCalc({"--json", "--map-grid", "3x2", "--map-h", "2:6", "--optimise-fo", "--fo", "12"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject m = parseJson(run.out).value(QLatin1String("map")).toObject();
    EXPECT_EQ(m.value(QLatin1String("h")).toObject(), (QJsonObject{{"from", 2}, {"to", 6}}));
    // The L range starts at max(H from, 2) when not given.
    EXPECT_EQ(m.value(QLatin1String("l")).toObject(), (QJsonObject{{"from", 2}, {"to", 60}}));
    EXPECT_EQ(m.value(QLatin1String("grid")).toObject(), (QJsonObject{{"columns", 3}, {"rows", 2}}));
    EXPECT_EQ(m.value(QLatin1String("lensMode")).toString(), QLatin1String("fo"));
    const QJsonArray rows = m.value(QLatin1String("rows")).toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).toArray().size(), 3);
    // Without a map option there is no map member.
    EXPECT_FALSE(parseJson(runCalc({"--json"}).out).contains(QLatin1String("map")));
}

// The map names what every cell assumes; with a fixed lens the far cells fail on pixels, which
// a lens chosen per cell never does.
TEST(MapReport, NamesItsSettingsAndAFixedLensRunsOutOfPixels)
{
    const QStringList grid{"--json", "--map-h", "2:4", "--map-l", "10:60", "--map-grid", "5x1"};
    const CalcRun fixed = runCalc(grid + mapSetting + QStringList{"--lens", "12", "--fps", "30"});
    ASSERT_EQ(fixed.exitCode, 0) << fixed.err;
    const QJsonObject m = parseJson(fixed.out).value(QLatin1String("map")).toObject();
    EXPECT_EQ(m.value(QLatin1String("lens")), QJsonValue("12"));
    EXPECT_EQ(m.value(QLatin1String("lensText")), QJsonValue("12 мм"));
    EXPECT_EQ(m.value(QLatin1String("profile")), QJsonValue("lenient"));
    EXPECT_EQ(m.value(QLatin1String("shutter")), QJsonValue(0.001));
    EXPECT_EQ(m.value(QLatin1String("fps")), QJsonValue(30));
    const QJsonArray focal = m.value(QLatin1String("focal")).toArray().at(0).toArray();
    const QJsonArray failed = m.value(QLatin1String("failedRules")).toArray().at(0).toArray();
    ASSERT_EQ(failed.size(), 5);
    for (qsizetype c = 0; c < 5; ++c)
        EXPECT_EQ(focal.at(c), QJsonValue(0.012)) << c;
    // L 55: 58 mm characters about 55 m away, through 12 mm onto the 1/3" sensor's 2.72 um pixels,
    // are some 4.6 px tall (0.012 * 0.058 / (55 * 2.72e-6)).
    EXPECT_TRUE(failed.at(4).toArray().contains(QJsonValue("minCharPx"))) << fixed.out;

    const CalcRun perCell = runCalc(grid + mapSetting);
    ASSERT_EQ(perCell.exitCode, 0) << perCell.err;
    const QJsonObject planned = parseJson(perCell.out).value(QLatin1String("map")).toObject();
    EXPECT_EQ(planned.value(QLatin1String("lens")), QJsonValue(""));
    EXPECT_EQ(planned.value(QLatin1String("lensText")), QJsonValue("по расчёту"));
    EXPECT_EQ(planned.value(QLatin1String("fps")), QJsonValue(25));
    for (const QJsonValue& cell : planned.value(QLatin1String("failedRules")).toArray().at(0).toArray())
        EXPECT_FALSE(cell.toArray().contains(QJsonValue("minCharPx")));
}

TEST(MapReport, BadMapOptionsAreUsageErrors)
{
    const struct {
        QStringList args;
        const char* named;
    } cases[] = {
        {{"--map-h", "15:1"}, "--map-h 15:1"},
        {{"--map-l", "a:b"}, "--map-l a:b"},
        {{"--map-grid", "0x10"}, "--map-grid 0x10"},
        {{"--map-grid", "2000x2000"}, "--map-grid 2000x2000"},
        {{"--map-size", "0x10"}, "--map-size 0x10"},
        {{"--map-h", "1:15", "--map-l", "20:10"}, "--map-l 20:10"},
    };
    for (const auto& c : cases) {
        const CalcRun run = runCalc(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.named;
        EXPECT_TRUE(contains(run.err, c.named)) << run.err;
    }
}

TEST(MapReport, DrawsThePictureAndNamesAFileItCannotWrite)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("map.png"));
    const CalcRun run = runCalc(QStringList{"--map", file, "--map-size", "400x300"} + mapSetting);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QImage image(file);
    ASSERT_EQ(image.size(), QSize(400, 300));
    // The answer's colours are on the picture: not read, the three greens, invalid.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xffffff);
    for (QRgb c : {qRgb(225, 95, 85), qRgb(175, 225, 160), qRgb(110, 185, 110), qRgb(40, 130, 60), qRgb(200, 200, 200)})
        EXPECT_TRUE(colours.contains(c & 0xffffff)) << std::hex << c;

    const CalcRun bad = runCalc({"--map", dir.filePath(QStringLiteral("missing/map.png"))});
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_TRUE(contains(bad.err, "missing/map.png")) << bad.err;
}


// ---- the checks' answer per map cell ----

// The first-run plan on a Full HD IP camera at 60 km/h under the typical profile.
const QStringList typicalMapSetting{"--ip", "--width", "1920", "--height", "1080", "--V", "60", "--profile", "basic"};

struct MapAnswerCase {
    const char* name;
    int H, L;
    const char* answer;
    QJsonValue reads;
    QJsonValue cause;
    const char* status;
};
void PrintTo(const MapAnswerCase& c, std::ostream* os) { *os << c.name; }

class MapAnswers : public ::testing::TestWithParam<MapAnswerCase> {};

// A one-cell map centred on H, L says what the checks of one run there say.
TEST_P(MapAnswers, AgreeWithTheChecksOfASingleRun)
{
    const MapAnswerCase& c = GetParam();
    const QString h = QStringLiteral("%1:%2").arg(c.H - 1).arg(c.H + 1);
    const QString l = QStringLiteral("%1:%2").arg(c.L - 1).arg(c.L + 1);
    const CalcRun run =
        runCalc(QStringList{"--json", "--map-h", h, "--map-l", l, "--map-grid", "1x1"} + typicalMapSetting);
    ASSERT_EQ(run.exitCode == 0 || run.exitCode == 1, true) << run.err;
    const QJsonObject m = parseJson(run.out).value(QLatin1String("map")).toObject();
    const auto cell = [&](const char* member) {
        return m.value(QLatin1String(member)).toArray().at(0).toArray().at(0);
    };
    EXPECT_EQ(m.value(QLatin1String("needed")), QJsonValue(3));
    EXPECT_EQ(cell("answer"), QJsonValue(c.answer));
    EXPECT_EQ(cell("reads"), c.reads);
    EXPECT_EQ(cell("cause"), c.cause);
    // The worst status stays as it was, beside the answer.
    EXPECT_EQ(cell("rows"), QJsonValue(c.status));

    const CalcRun single =
        runCalc(QStringList{"--json", "--H", QString::number(c.H), "--L", QString::number(c.L)} + typicalMapSetting);
    const QJsonObject answer =
        parseJson(single.out).value(QLatin1String("checks")).toObject().value(QLatin1String("answer")).toObject();
    if (c.reads.isNull()) {
        EXPECT_TRUE(answer.isEmpty());
        return;
    }
    EXPECT_EQ(cell("reads"), answer.value(QLatin1String("reads")));
    EXPECT_EQ(cell("cause"), answer.value(QLatin1String("cause")));
    EXPECT_EQ(cell("frames"), answer.value(QLatin1String("frames")));
}

INSTANTIATE_TEST_SUITE_P(
    Cli, MapAnswers,
    ::testing::Values(
        // Read with 15 of 3 images while the character height fails at the far point (14.97 < 15).
        MapAnswerCase{"ReadWhileARuleFails", 4, 20, "reads", QJsonValue(true), QJsonValue(QJsonValue::Null), "fail"},
        MapAnswerCase{"TooSteepEverywhere", 10, 12, "no", QJsonValue(false), QJsonValue("maxVerticalDeg"), "fail"},
        // A stretch of 2 images, ended by the vertical angle.
        MapAnswerCase{"AStretchTooShort", 6, 9, "no", QJsonValue(false), QJsonValue("maxVerticalDeg"), "fail"},
        MapAnswerCase{"NoPass", 14, 9, "invalid", QJsonValue(QJsonValue::Null), QJsonValue(QJsonValue::Null), "invalid"}),
    [](const auto& info) { return std::string(info.param.name); });

// The images the profile asks for; without a count in it, one is enough.
TEST(MapReport, NeededIsTheProfilesCount)
{
    const CalcRun density = runCalc({"--json", "--map-grid", "2x1", "--profile", "density"});
    ASSERT_EQ(density.exitCode, 0) << density.err;
    EXPECT_EQ(parseJson(density.out).value(QLatin1String("map")).toObject().value(QLatin1String("needed")), QJsonValue(1));
    const CalcRun run = runCalc(QStringList{"--json", "--map-grid", "2x1"} + mapSetting);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonObject m = parseJson(run.out).value(QLatin1String("map")).toObject();
    EXPECT_EQ(m.value(QLatin1String("needed")), QJsonValue(2));
    for (const char* member : {"reads", "answer", "cause"}) {
        const QJsonArray rows = m.value(QLatin1String(member)).toArray();
        ASSERT_EQ(rows.size(), 1) << member;
        EXPECT_EQ(rows.at(0).toArray().size(), 2) << member;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// What to change, typed back on the command line: each change's own options, put in place of the
// same options of the run, give a run whose answer reads with the images the change promised.
TEST(ChecksChanges, EachChangesOptionsTypedBackRead)
{
    const std::vector<QStringList> plans{
        {"--ip", "--width", "1920", "--height", "1080", "--H", "4", "--L", "20", "--V", "60", "--profile", "basic",
         "--shutter", "1/265"},
        {"--ip", "--width", "2560", "--height", "720", "--H", "8", "--L", "20", "--V", "90", "--profile", "strict",
         "--lens", "5-50", "--aperture", "8"},
        {"--profile", "basic", "--lens", "2.8-12"},
    };
    for (const QStringList& plan : plans) {
        SCOPED_TRACE(plan.join(QLatin1Char(' ')).toStdString());
        const CalcRun run = runCalc(QStringList{"--json"} + plan);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QJsonObject checks = parseJson(run.out).value(QLatin1String("checks")).toObject();
        EXPECT_EQ(checks.value(QLatin1String("answer")).toObject().value(QLatin1String("reads")), QJsonValue(false));
        const QJsonArray changes = checks.value(QLatin1String("changes")).toArray();
        ASSERT_FALSE(changes.isEmpty());
        for (const QJsonValue& v : changes) {
            const QJsonObject change = v.toObject();
            SCOPED_TRACE(change.value(QLatin1String("text")).toString().toStdString());
            EXPECT_EQ(change.value(QLatin1String("reads")), QJsonValue(true));
            const QJsonArray args = change.value(QLatin1String("args")).toArray();
            ASSERT_EQ(args.size() % 2, 0);
            QStringList typed = plan;
            for (qsizetype i = 0; i < args.size(); i += 2) {
                const QString option = args[i].toString();
                if (const qsizetype at = typed.indexOf(option); at >= 0)
                    typed.remove(at, 2);
                typed << option << args[i + 1].toString();
            }
            const CalcRun again = runCalc(QStringList{"--json"} + typed);
            ASSERT_EQ(again.exitCode, 0) << again.err;
            const QJsonObject answer =
                parseJson(again.out).value(QLatin1String("checks")).toObject().value(QLatin1String("answer")).toObject();
            EXPECT_EQ(answer.value(QLatin1String("reads")), QJsonValue(true)) << typed.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(answer.value(QLatin1String("frames")), change.value(QLatin1String("frames")));
        }
    }
    // The shapes the JSON gives: a single lever with its value and text; the focal length with its
    // range and whether it is inside the lens mounted.
    const CalcRun run = runCalc({"--json", "--profile", "basic", "--lens", "2.8-12"});
    const QJsonArray changes = parseJson(run.out).value(QLatin1String("checks")).toObject().value(QLatin1String("changes")).toArray();
    ASSERT_EQ(changes.size(), 1);
    const QJsonObject focal = changes[0].toObject();
    EXPECT_EQ(focal.value(QLatin1String("lever")), QJsonValue("focal"));
    EXPECT_EQ(focal.value(QLatin1String("withinLens")), QJsonValue(false));
    EXPECT_EQ(focal.value(QLatin1String("typed")), QJsonValue("40.1"));
    EXPECT_NEAR(focal.value(QLatin1String("value")).toDouble(), 0.0401, 1e-12);
    EXPECT_NEAR(focal.value(QLatin1String("from")).toDouble(), 0.0401, 1e-12);
    EXPECT_NEAR(focal.value(QLatin1String("to")).toDouble(), 0.1272, 1e-12);
    EXPECT_EQ(focal.value(QLatin1String("args")), QJsonValue(QJsonArray{"--lens", "40.1"}));
}

// The first-run set (H 2, L 15, h 2) read from the front: seen from headlights 0.65 m up the lens
// is atan(1.35 / d) up, 1° of it the dipped beam's, so at the optimum (d 15) 4.14276° above the
// beam; the far point is the lowest. Read from the rear nothing is said of the headlights.
TEST(ChecksReport, PlateSideSaysWhetherTheHeadlightsFaceTheCamera)
{
    const CalcRun front = runCalc({QStringLiteral("--json")});
    ASSERT_EQ(front.exitCode, 0) << front.err;
    const QJsonObject checks = parseJson(front.out).value(QLatin1String("checks")).toObject();
    const QJsonArray points = checks.value(QLatin1String("points")).toArray();
    ASSERT_EQ(points.size(), 3);
    EXPECT_NEAR(points[1].toObject().value(QLatin1String("aboveHeadlightsDeg")).toDouble(), 4.142765, 1e-5);
    const QJsonObject light = checks.value(QLatin1String("light")).toObject();
    EXPECT_EQ(light.value(QLatin1String("headlightsPoint")).toString(), QStringLiteral("far"));
    EXPECT_LT(light.value(QLatin1String("aboveHeadlightsDeg")).toDouble(), 4.142765);

    const CalcRun rear = runCalc({QStringLiteral("--json"), QStringLiteral("--plate-side"), QStringLiteral("rear")});
    ASSERT_EQ(rear.exitCode, 0) << rear.err;
    const QJsonObject rearChecks = parseJson(rear.out).value(QLatin1String("checks")).toObject();
    for (const QJsonValue p : rearChecks.value(QLatin1String("points")).toArray())
        EXPECT_TRUE(p.toObject().value(QLatin1String("aboveHeadlightsDeg")).isNull());
    EXPECT_TRUE(rearChecks.value(QLatin1String("light")).toObject().value(QLatin1String("aboveHeadlightsDeg")).isNull());

    // The line among the notes under the table, in the text.
    const CalcRun text = runCalc({QStringLiteral("--plate-side"), QStringLiteral("front")});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("Фары: камера выше луча на "), std::string::npos) << text.out;
    const CalcRun rearText = runCalc({QStringLiteral("--plate-side"), QStringLiteral("rear")});
    ASSERT_EQ(rearText.exitCode, 0) << rearText.err;
    EXPECT_EQ(rearText.out.find("Фары"), std::string::npos) << rearText.out;
}

// Each point gives the rolling shutter's skew and stretch and the plate's rotation. Without a
// readout the camera is taken as a global shutter: 0 for both. The first-run set (H 2, L 15,
// h 2) shows the plate's lower edge at 1.4677 degrees at the near point (10.71 m) and 1.0466 at
// the optimum, from the projection of its ends (a, 2 -+ 0.26, -0.056).
TEST(ChecksReport, PointsGiveSkewStretchAndRotation)
{
    const CalcRun run = runCalc({QStringLiteral("--json")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const QJsonArray points =
        parseJson(run.out).value(QLatin1String("checks")).toObject().value(QLatin1String("points")).toArray();
    ASSERT_EQ(points.size(), 3);
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QJsonObject p = points[i].toObject();
        ASSERT_TRUE(p.value(QLatin1String("skewPx")).isDouble()) << i;
        EXPECT_EQ(p.value(QLatin1String("skewPx")).toDouble(), 0.0) << i;
        ASSERT_TRUE(p.value(QLatin1String("stretchPx")).isDouble()) << i;
        EXPECT_EQ(p.value(QLatin1String("stretchPx")).toDouble(), 0.0) << i;
        ASSERT_TRUE(p.value(QLatin1String("rotationDeg")).isDouble()) << i;
    }
    EXPECT_NEAR(points[0].toObject().value(QLatin1String("rotationDeg")).toDouble(), 1.4677, 1e-4);
    EXPECT_NEAR(points[1].toObject().value(QLatin1String("rotationDeg")).toDouble(), 1.0466, 1e-4);
    // Farther the edge lies flatter.
    EXPECT_LT(points[2].toObject().value(QLatin1String("rotationDeg")).toDouble(), 1.0466);
}
