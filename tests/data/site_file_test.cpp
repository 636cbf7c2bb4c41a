// SPDX-License-Identifier: GPL-3.0-or-later
// Site files: the exact text written, round trips, newer and partly unusable files (read with
// what was left out named) and malformed ones (refused with the file, line and column), and the
// atomic write that leaves an old file as it was.
#include "site_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "default_inputs.h"

namespace kadrion::data {
namespace {

const QString fileName = QStringLiteral("/home/u/Перекрёсток.kadrion");

Site sampleSite()
{
    Site site;
    site.name = QStringLiteral("Перекрёсток \"Северный\"");
    site.inputs = test::defaultInputs();
    site.inputs.hStandText = "6,5";
    site.inputs.lText = "";
    site.inputs.vText = "90 ";
    site.inputs.matrixIndex = -1;
    site.inputs.cameraTypeIndex = 1;
    site.inputs.enlargedZoneCheck = 1;
    site.inputs.showPathCheck = 0;
    site.checks.profile = QStringLiteral("strict");
    site.checks.plate = QStringLiteral("eu");
    site.checks.shutterS = 0.001;
    site.checks.aperture = 2.8;
    site.checks.illuminatorRangeM = 0;
    site.checks.lens = *parseLens("2.8-12");
    site.checks.scan = ScanMode::interlaced;
    site.checks.illuminatorOffsetM = 0.35;
    return site;
}

TEST(SiteFile, WritesIndentedJsonInAFixedOrder)
{
    const char* want = R"({
    "format": "kadrion-site",
    "version": 1,
    "name": "Перекрёсток \"Северный\"",
    "inputs": {
        "H": "6,5",
        "L": "",
        "h": "2",
        "B": "2.5",
        "V": "90 ",
        "N": "25",
        "width": "768",
        "height": "576",
        "fo": "0"
    },
    "choices": {
        "cameraType": 1,
        "sensor": -1,
        "picture": 0
    },
    "options": {
        "enlarged": true,
        "optimiseFo": false,
        "showCar": true,
        "showPath": false,
        "showInfo": true,
        "cameraLeft": false
    },
    "checks": {
        "profile": "strict",
        "plate": "eu",
        "lens": "2.8-12",
        "scan": "interlaced",
        "shutter": 0.001,
        "aperture": 2.8,
        "irRange": 0,
        "irOffset": 0.35
    }
}
)";
    EXPECT_EQ(writeSite(sampleSite()).toStdString(), want);
}

TEST(SiteFile, RoundTripKeepsEverything)
{
    for (const Site& site : {sampleSite(), defaultSite()}) {
        const SiteReadResult read = readSite(writeSite(site), fileName);
        ASSERT_TRUE(read.site) << read.error->text().toStdString();
        EXPECT_TRUE(read.ignored.isEmpty()) << read.ignored.join(u'\n').toStdString();
        EXPECT_TRUE(sameSite(*read.site, site));
        EXPECT_EQ(writeSite(*read.site), writeSite(site));
    }
}

TEST(SiteFile, DefaultSiteIsTheFirstRun)
{
    const Site site = defaultSite();
    EXPECT_TRUE(site.name.isEmpty());
    EXPECT_EQ(site.inputs.hStandText, "2");
    EXPECT_EQ(site.inputs.lText, "15");
    EXPECT_EQ(site.inputs.matrixIndex, 1);
    EXPECT_EQ(site.inputs.showCarCheck, 1);
    EXPECT_EQ(site.checks, SiteChecks{});
}

// A usable file with members left out: what was read, and what was named as ignored.
struct PartCase {
    const char* name;
    const char* json;
    std::string hStand;                 // inputs.H after reading
    int sensor;                         // choices.sensor after reading
    std::optional<double> fps;
    std::vector<std::string> ignored;   // parts of the ignored items, in order
};

void PrintTo(const PartCase& c, std::ostream* os)
{
    *os << c.name;
}

class SitePart : public ::testing::TestWithParam<PartCase> {};

TEST_P(SitePart, ReadsWhatItUnderstandsAndNamesTheRest)
{
    const PartCase& c = GetParam();
    const SiteReadResult read = readSite(QByteArray(c.json), fileName);
    ASSERT_TRUE(read.site) << read.error->text().toStdString();
    EXPECT_EQ(read.site->inputs.hStandText, c.hStand);
    EXPECT_EQ(read.site->inputs.matrixIndex, c.sensor);
    EXPECT_EQ(read.site->checks.fps, c.fps);
    ASSERT_EQ(read.ignored.size(), qsizetype(c.ignored.size())) << read.ignored.join(u'\n').toStdString();
    for (std::size_t i = 0; i < c.ignored.size(); ++i)
        EXPECT_NE(read.ignored[qsizetype(i)].indexOf(QString::fromStdString(c.ignored[i])), -1)
            << read.ignored[qsizetype(i)].toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SitePart,
    ::testing::Values(
        PartCase{"only_format_and_version", R"({"format": "kadrion-site", "version": 1})", "2", 1, {}, {}},
        PartCase{"newer_version_with_unknown_members",
                 R"({"format": "kadrion-site", "version": 3, "inputs": {"H": "4", "tilt": "5"},
                     "checks": {"fps": 50, "zoom": "x"}, "weather": {"rain": true}})",
                 "4", 1, 50.0,
                 // Members in name order, as the parser keeps them.
                 {"формат 3, эта понимает 1", "«checks.zoom»: неизвестный элемент",
                  "«inputs.tilt»: неизвестный элемент", "«weather»: неизвестный элемент"}},
        PartCase{"wrong_types_keep_the_defaults",
                 R"({"format": "kadrion-site", "version": 1, "name": 5, "inputs": {"H": 7},
                     "choices": {"sensor": 6}, "options": {"enlarged": 1}, "checks": {"fps": -25}})",
                 "2", 1, {},
                 {"«checks.fps»: нужно положительное число", "«choices.sensor»: нужно целое от -1 до 5",
                  "«inputs.H»: не текст", "«name»: не текст", "«options.enlarged»: нужно true или false"}},
        // The parser keeps the last of a key given twice: the earlier value is named as left out.
        PartCase{"duplicated_keys_are_named",
                 R"({"format": "kadrion-site", "version": 1, "name": "A", "name": "B",
                     "inputs": {"H": "3", "L": "20", "H": "4"}, "checks": {"fps": 25, "fps": 50}})",
                 "4", 1, 50.0,
                 {"«name»: задан больше одного раза", "«inputs.H»: задан больше одного раза",
                  "«checks.fps»: задан больше одного раза"}},
        PartCase{"duplicated_escaped_key_inside_a_list",
                 R"({"format": "kadrion-site", "version": 1, "weather": [{"a": 1, "a": 2}]})",
                 "2", 1, {}, {"«weather.a»: задан больше одного раза", "«weather»: неизвестный элемент"}},
        PartCase{"same_key_in_two_objects_is_no_duplicate",
                 R"({"format": "kadrion-site", "version": 1, "inputs": {"H": "5"}, "checks": {"H": 1}})",
                 "5", 1, {}, {"«checks.H»: неизвестный элемент"}},
        // A key from the file reaches a terminal only escaped.
        PartCase{"control_characters_in_a_key_are_escaped",
                 R"({"format": "kadrion-site", "version": 1, "inputs": {"[2J
": "1"}})",
                 "2", 1, {}, {"«inputs.\\x1b[2J\\n»: неизвестный элемент"}},
        PartCase{"installed_camera_values_that_cannot_be_used",
                 R"({"format": "kadrion-site", "version": 1,
                     "checks": {"fps": 50, "irOffset": -0.5, "lens": "12-2.8", "scan": "Interlaced"}})",
                 "2", 1, 50.0,
                 {"«checks.irOffset»: нужно неотрицательное число", "«checks.lens»: нужно фокусное расстояние в мм",
                  "«checks.scan»: нужно «progressive» или «interlaced»"}},
        PartCase{"section_not_an_object",
                 R"({"format": "kadrion-site", "version": 1, "inputs": ["H"], "choices": {"sensor": -1}})", "2",
                 -1, {}, {"«inputs»: не объект"}},
        PartCase{"fractional_index", R"({"format": "kadrion-site", "version": 1, "choices": {"sensor": 2.5}})",
                 "2", 1, {}, {"«choices.sensor»"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lens a site keeps: read as --lens takes it and written back as typed, to the millionth of a
// millimetre; a lens the file cannot keep is named.
struct LensCase {
    const char* name;
    const char* member;         // the value of "checks.lens" as JSON
    LensKind kind;
    double minMm;
    double maxMm;
    const char* written;        // "lens" as written back; empty: left out (the pass's own)
    bool ignored;
};

void PrintTo(const LensCase& c, std::ostream* os)
{
    *os << c.name;
}

class SiteLens : public ::testing::TestWithParam<LensCase> {};

TEST_P(SiteLens, IsReadAsTheOptionTakesItAndWrittenBackTheSame)
{
    const LensCase& c = GetParam();
    const QByteArray json = QByteArray(R"({"format": "kadrion-site", "version": 1, "checks": {"lens": )") + c.member
                            + "}}";
    const SiteReadResult read = readSite(json, fileName);
    ASSERT_TRUE(read.site) << read.error->text().toStdString();
    EXPECT_EQ(read.ignored.size(), c.ignored ? 1 : 0) << read.ignored.join(u'\n').toStdString();
    if (c.ignored) {
        EXPECT_NE(read.ignored.value(0).indexOf(QStringLiteral("«checks.lens»")), -1);
    }
    const LensChoice& lens = read.site->checks.lens;
    EXPECT_EQ(lens.kind, c.kind);
    EXPECT_NEAR(lens.minM * 1000, c.minMm, 1e-9);
    EXPECT_NEAR(lens.maxM * 1000, c.maxMm, 1e-9);

    const QByteArray written = writeSite(*read.site);
    const QByteArray member = QByteArray("\"lens\": \"") + c.written + '"';
    EXPECT_EQ(written.contains(member), *c.written != 0) << written.toStdString();
    EXPECT_EQ(written.contains("\"lens\""), *c.written != 0) << written.toStdString();
    const SiteReadResult again = readSite(written, fileName);
    ASSERT_TRUE(again.site);
    EXPECT_TRUE(again.ignored.isEmpty());
    EXPECT_EQ(again.site->checks.lens, lens);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteLens,
    ::testing::Values(LensCase{"fixed", R"("12")", LensKind::fixed, 12, 12, "12", false},
                      LensCase{"range_with_comma_and_en_dash", R"("2,8–12")", LensKind::varifocal, 2.8, 12, "2.8-12",
                               false},
                      LensCase{"kept_as_typed", R"("2.856")", LensKind::fixed, 2.856, 2.856, "2.856", false},
                      LensCase{"empty_is_the_pass_s_own", R"("")", LensKind::plan, 0, 0, "", false},
                      LensCase{"in_words_is_the_pass_s_own", R"("по расчёту")", LensKind::plan, 0, 0, "", false},
                      LensCase{"reversed_range", R"("12-2.8")", LensKind::plan, 0, 0, "", true},
                      LensCase{"a_number_not_a_text", "12", LensKind::plan, 0, 0, "", true},
                      LensCase{"too_short_to_keep", R"("0.0000001")", LensKind::plan, 0, 0, "", true},
                      LensCase{"zero", R"("0")", LensKind::plan, 0, 0, "", true},
                      LensCase{"two_metres", R"("2000")", LensKind::fixed, 2000, 2000, "2000", false},
                      LensCase{"longer_than_two_metres", R"("99999")", LensKind::plan, 0, 0, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A check setting beyond the limits kadrion-calc's options keep is a slip: the value is left out
// and named with what it needed, as the option would say; one at the limit is taken.
struct CheckLimitCase {
    const char* name;
    const char* member;     // one member of "checks", as JSON
    const char* ignored;    // the whole notice; empty: taken
};

void PrintTo(const CheckLimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class SiteCheckLimit : public ::testing::TestWithParam<CheckLimitCase> {};

TEST_P(SiteCheckLimit, KeepsTheOptionsLimits)
{
    const CheckLimitCase& c = GetParam();
    const QByteArray json =
        QByteArray(R"({"format": "kadrion-site", "version": 1, "checks": {)") + c.member + "}}";
    const SiteReadResult read = readSite(json, fileName);
    ASSERT_TRUE(read.site) << read.error->text().toStdString();
    if (*c.ignored) {
        ASSERT_EQ(read.ignored.size(), 1);
        EXPECT_EQ(read.ignored[0].toStdString(), c.ignored);
        EXPECT_EQ(read.site->checks, SiteChecks{});
    } else {
        EXPECT_TRUE(read.ignored.isEmpty()) << read.ignored.join(u'\n').toStdString();
        EXPECT_FALSE(read.site->checks == SiteChecks{});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteCheckLimit,
    ::testing::Values(
        CheckLimitCase{"fps_1e308", R"("fps": 1e308)", "«checks.fps»: нужно положительное число не больше 1000, например 2.8"},
        CheckLimitCase{"fps_100000", R"("fps": 100000)", "«checks.fps»: нужно положительное число не больше 1000, например 2.8"},
        CheckLimitCase{"fps_negative", R"("fps": -25)", "«checks.fps»: нужно положительное число не больше 1000, например 2.8"},
        CheckLimitCase{"fps_1000", R"("fps": 1000)", ""},
        CheckLimitCase{"shutter_50_s", R"("shutter": 50)",
                       "«checks.shutter»: нужно 1/1000 или секунды, например 0.002; от 1/1000000 до 1 с"},
        CheckLimitCase{"shutter_1e_minus_300", R"("shutter": 1e-300)",
                       "«checks.shutter»: нужно 1/1000 или секунды, например 0.002; от 1/1000000 до 1 с"},
        CheckLimitCase{"shutter_a_microsecond", R"("shutter": 0.000001)", ""},
        CheckLimitCase{"shutter_a_second", R"("shutter": 1)", ""},
        // The notice offers "1/1000": a file that takes the offer is read.
        CheckLimitCase{"shutter_as_a_fraction", R"("shutter": "1/1000")", ""},
        CheckLimitCase{"shutter_fraction_too_long", R"("shutter": "2/1")",
                       "«checks.shutter»: нужно 1/1000 или секунды, например 0.002; от 1/1000000 до 1 с"},
        CheckLimitCase{"shutter_no_time", R"("shutter": "fast")",
                       "«checks.shutter»: нужно 1/1000 или секунды, например 0.002; от 1/1000000 до 1 с"},
        CheckLimitCase{"aperture_1e308", R"("aperture": 1e308)",
                       "«checks.aperture»: нужно положительное число не больше 64, например 2.8"},
        CheckLimitCase{"lens_99999", R"("lens": "99999")",
                       "«checks.lens»: нужно фокусное расстояние в мм, например 12, или диапазон 2.8-12; не больше 2000 мм"},
        CheckLimitCase{"lens_range_to_99999", R"("lens": "2.8-99999")",
                       "«checks.lens»: нужно фокусное расстояние в мм, например 12, или диапазон 2.8-12; не больше 2000 мм"},
        CheckLimitCase{"focus_1e308", R"("focus": 1e308)",
                       "«checks.focus»: нужно положительное число не больше 10000, например 2.8"},
        CheckLimitCase{"coc_1e308", R"("cocPx": 1e308)",
                       "«checks.cocPx»: нужно положительное число не больше 100, например 2.8"},
        CheckLimitCase{"ir_range_1e308", R"("irRange": 1e308)",
                       "«checks.irRange»: нужно неотрицательное число не больше 10000, например 2.8"},
        CheckLimitCase{"ir_range_zero", R"("irRange": 0)", ""},
        CheckLimitCase{"ir_offset_100", R"("irOffset": 100)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that is no usable site: refused with the place and what is wrong.
struct BadCase {
    const char* name;
    const char* bytes;
    int line;
    int column;
    const char* whatPart;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class SiteBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(SiteBad, IsRefusedWithWhereAndWhy)
{
    const BadCase& c = GetParam();
    const SiteReadResult read = readSite(QByteArray(c.bytes), fileName);
    EXPECT_FALSE(read.site);
    EXPECT_TRUE(read.ignored.isEmpty());
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->file, fileName);
    EXPECT_EQ(read.error->line, c.line);
    EXPECT_EQ(read.error->column, c.column);
    EXPECT_NE(read.error->what.indexOf(QString::fromUtf8(c.whatPart)), -1) << read.error->what.toStdString();
    EXPECT_NE(read.error->text().indexOf(fileName), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteBad,
    ::testing::Values(
        // Qt reads a missing comma between members as an object left open, one character past
        // the name that follows.
        BadCase{"missing_comma", "{\n    \"format\": \"kadrion-site\"\n    \"version\": 1\n}\n", 3, 6,
                "не закрыт объект"},
        BadCase{"cut_short", "{\n  \"format\": \"kadrion-site\",\n  \"name\": \"Ул", 3, 14, "не закрыта строка"},
        BadCase{"empty", " \n", 0, 0, "файл пуст"},
        BadCase{"a_list", "[1, 2]", 0, 0, "ожидался объект"},
        BadCase{"no_format", R"({"version": 1})", 0, 0, "нет «format»"},
        BadCase{"another_format", R"({"format": "kadrion-profiles", "version": 1})", 0, 0, "«kadrion-profiles»"},
        BadCase{"no_version", R"({"format": "kadrion-site"})", 0, 0, "версия"},
        BadCase{"version_zero", R"({"format": "kadrion-site", "version": 0})", 0, 0, "версия"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SiteFile, SaveAndReadTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Площадка 1.kadrion"));
    QString error;
    ASSERT_TRUE(saveSiteFile(sampleSite(), path, error)) << error.toStdString();
    const SiteReadResult read = readSiteFile(path);
    ASSERT_TRUE(read.site);
    EXPECT_TRUE(sameSite(*read.site, sampleSite()));
}

TEST(SiteFile, AFailedSaveLeavesTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    // Tests run as root, who may write anywhere: a folder that is a regular file fails for anyone.
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    {
        QFile f(notAFolder);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    QString error;
    EXPECT_FALSE(saveSiteFile(sampleSite(), notAFolder + QStringLiteral("/site.kadrion"), error));
    EXPECT_NE(error.indexOf(QStringLiteral("не записан")), -1);
    EXPECT_NE(error.indexOf(QStringLiteral("site.kadrion")), -1);

    // Replacing an existing file that cannot be replaced: the old bytes stay.
    const QString existing = dir.filePath(QStringLiteral("old.kadrion"));
    ASSERT_TRUE(saveSiteFile(defaultSite(), existing, error));
    const QByteArray before = [&] { QFile f(existing); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_FALSE(saveSiteFile(sampleSite(), dir.filePath(QStringLiteral("sub")), error));
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(SiteFile, UnreadableFilesAreNamed)
{
    QTemporaryDir dir;
    const SiteReadResult missing = readSiteFile(dir.filePath(QStringLiteral("нет.kadrion")));
    ASSERT_TRUE(missing.error);
    EXPECT_NE(missing.error->text().indexOf(QStringLiteral("нет.kadrion")), -1);
    const SiteReadResult folder = readSiteFile(dir.path());
    ASSERT_TRUE(folder.error);
    EXPECT_NE(folder.error->what.indexOf(QStringLiteral("папка")), -1);

    const QString big = dir.filePath(QStringLiteral("big.kadrion"));
    QFile f(big);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(maxSiteFileBytes + 1, ' '));
    f.close();
    const SiteReadResult tooBig = readSiteFile(big);
    ASSERT_TRUE(tooBig.error);
    EXPECT_NE(tooBig.error->what.indexOf(QStringLiteral("велик")), -1);
}

// ---- the frame check kept with a site ----

Site siteWithFrame()
{
    Site site = defaultSite();
    SiteFrame frame;
    frame.image = QStringLiteral("/home/u/кадры/въезд 1.jpg");
    frame.imageWidth = 3840;
    frame.imageRows = 2160;
    frame.corners = {{1800.5, 1000}, {2040.25, 1001}, {2040, 1052.75}, {1800, 1052}};
    SiteFrameResult r;
    r.platePx = 120.0125;
    r.charPx = 6.7;
    r.slant = 20.39;
    r.heightAbovePlate = 0.74;
    r.along = 20.12;
    r.offset = -3.25;
    r.verticalDeg = 2.1;
    r.horizontalDeg = -9.2;
    r.tiltDeg = -0.6;
    r.rollDeg = 0.08;
    r.ambiguous = true;
    r.status = CheckStatus::fail;
    frame.result = r;
    site.frame = frame;
    return site;
}

TEST(SiteFrame, WrittenAfterTheChecksAndReadBackExactly)
{
    const std::string text = writeSite(siteWithFrame()).toStdString();
    const char* want = R"(    "frame": {
        "image": "/home/u/кадры/въезд 1.jpg",
        "imageSize": "3840x2160",
        "corners": "1800.5,1000;2040.25,1001;2040,1052.75;1800,1052",
        "result": {
            "platePx": 120.0125,
            "charPx": 6.7,
            "slant": 20.39,
            "heightAbovePlate": 0.74,
            "along": 20.12,
            "offset": -3.25,
            "verticalDeg": 2.1,
            "horizontalDeg": -9.2,
            "tiltDeg": -0.6,
            "rollDeg": 0.08,
            "ambiguous": true,
            "status": "fail"
        }
    }
}
)";
    ASSERT_GE(text.size(), std::string(want).size());
    EXPECT_EQ(text.substr(text.size() - std::string(want).size()), want);

    const SiteReadResult read = readSite(QByteArray::fromStdString(text), fileName);
    ASSERT_TRUE(read.site);
    EXPECT_TRUE(read.ignored.isEmpty()) << read.ignored.join(u'\n').toStdString();
    ASSERT_TRUE(read.site->frame);
    EXPECT_TRUE(*read.site->frame == *siteWithFrame().frame);
    EXPECT_TRUE(sameSite(*read.site, siteWithFrame()));

    // A frame without a result (corners that gave no pose) and of the camera's own size.
    Site bare = siteWithFrame();
    bare.frame->result.reset();
    bare.frame->imageWidth = bare.frame->imageRows = 0;
    const SiteReadResult again = readSite(writeSite(bare), fileName);
    ASSERT_TRUE(again.site && again.site->frame);
    EXPECT_FALSE(again.site->frame->result);
    EXPECT_TRUE(sameSite(*again.site, bare));
    EXPECT_EQ(writeSite(bare).indexOf("imageSize"), -1);
}

TEST(SiteFrame, ASiteWithoutOneIsAsBeforeAndAnotherCornerIsAChange)
{
    const SiteReadResult read = readSite(writeSite(sampleSite()), fileName);
    ASSERT_TRUE(read.site);
    EXPECT_FALSE(read.site->frame);
    EXPECT_EQ(writeSite(sampleSite()).indexOf("frame"), -1);
    EXPECT_FALSE(sameSite(sampleSite(), siteWithFrame()));
    Site moved = siteWithFrame();
    moved.frame->corners[2].y += 0.25;
    EXPECT_FALSE(sameSite(moved, siteWithFrame()));
}

// A frame member that cannot be used: the rest of the site is read, the frame check is left out
// whole and its fault named.
struct FrameFaultCase {
    const char* name;
    const char* frame;      // the value of "frame" as JSON
    const char* named;      // in the one ignored item
};

void PrintTo(const FrameFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class SiteFrameFault : public ::testing::TestWithParam<FrameFaultCase> {};

TEST_P(SiteFrameFault, LeavesTheFrameOutAndNamesWhy)
{
    const FrameFaultCase& c = GetParam();
    const QByteArray json = QByteArray(R"({"format": "kadrion-site", "version": 1, "inputs": {"H": "4"}, "frame": )")
                            + c.frame + "}";
    const SiteReadResult read = readSite(json, fileName);
    ASSERT_TRUE(read.site) << read.error->text().toStdString();
    EXPECT_EQ(read.site->inputs.hStandText, "4");
    EXPECT_FALSE(read.site->frame);
    ASSERT_EQ(read.ignored.size(), 1) << read.ignored.join(u'\n').toStdString();
    EXPECT_NE(read.ignored.first().indexOf(QString::fromUtf8(c.named)), -1) << read.ignored.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteFrameFault,
    ::testing::Values(
        FrameFaultCase{"not_an_object", R"("a.jpg")", "«frame»: не объект"},
        FrameFaultCase{"no_image", R"({"corners": "0,0;10,0;10,5;0,5"})", "«frame.image»: нужен путь к кадру"},
        FrameFaultCase{"three_corners", R"({"image": "a.jpg", "corners": "0,0;10,0;10,5"})",
                       "«frame.corners»: "},
        FrameFaultCase{"corners_as_a_list", R"({"image": "a.jpg", "corners": [0, 0]})",
                       "«frame.corners»: нужны четыре угла"},
        FrameFaultCase{"size_without_x", R"({"image": "a.jpg", "imageSize": "1920", "corners": "0,0;10,0;10,5;0,5"})",
                       "«frame.imageSize»: нужен размер кадра"},
        FrameFaultCase{"result_number_as_text",
                       R"({"image": "a.jpg", "corners": "0,0;10,0;10,5;0,5", "result": {"platePx": "120"}})",
                       "«frame.result.platePx»: нужно число; проверка по кадру не прочитана"},
        FrameFaultCase{"result_unknown_status",
                       R"({"image": "a.jpg", "corners": "0,0;10,0;10,5;0,5", "result": {"platePx": 1,
                           "charPx": 1, "slant": 1, "heightAbovePlate": 1, "along": 1, "offset": 0,
                           "verticalDeg": 1, "horizontalDeg": 0, "tiltDeg": 1, "rollDeg": 0,
                           "ambiguous": false, "status": "good"}})",
                       "«frame.result.status»"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SiteFrame, AnUnknownMemberIsNamedAndTheFrameKept)
{
    const SiteReadResult read = readSite(
        R"({"format": "kadrion-site", "version": 1,
            "frame": {"image": "a.jpg", "corners": "0,0;10,0;10,5;0,5", "zoom": 2}})",
        fileName);
    ASSERT_TRUE(read.site && read.site->frame);
    EXPECT_EQ(read.site->frame->corners.size(), 4u);
    ASSERT_EQ(read.ignored.size(), 1);
    EXPECT_NE(read.ignored.first().indexOf(QStringLiteral("«frame.zoom»: неизвестный элемент")), -1);
}

// The lanes part of the checks: written inside "checks" only when set, read back exactly; a site
// that never set them (or set them back) writes the bytes it always did.
TEST(SiteLanes, WrittenInTheChecksOnlyWhenSetAndReadBackExactly)
{
    Site site = defaultSite();
    site.checks.fps = 50;
    const QByteArray without = writeSite(site);
    EXPECT_FALSE(without.contains("lanes"));
    site.checks.lanes = SiteLanes{3, -1.25, 0.45, QStringLiteral("truck")};
    const QByteArray with = writeSite(site);
    EXPECT_TRUE(with.contains(R"(    "checks": {
        "fps": 50,
        "lanes": {
            "count": 3,
            "roadEdge": -1.25,
            "plateHeight": 0.45,
            "vehicle": "truck"
        }
    }
})")) << with.toStdString();
    const SiteReadResult read = readSite(with, fileName);
    ASSERT_TRUE(read.site);
    EXPECT_TRUE(read.ignored.isEmpty()) << read.ignored.join(u'\n').toStdString();
    EXPECT_EQ(read.site->checks.lanes, site.checks.lanes);
    EXPECT_TRUE(sameSite(*read.site, site));
    EXPECT_EQ(writeSite(*read.site), with);
    // Only the count: the rest stays the default.
    site.checks.lanes = SiteLanes{2, {}, {}, {}};
    EXPECT_TRUE(writeSite(site).contains("\"lanes\": {\n            \"count\": 2\n        }"));
    // A change of lanes is a change of the site; lanes back at their defaults are none at all.
    Site other = site;
    other.checks.lanes.plateHeightM = 0.6;
    EXPECT_FALSE(sameSite(site, other));
    other.checks.lanes = SiteLanes{};
    EXPECT_EQ(writeSite(other), without);
}

// The plate read is kept only when chosen, after the camera's settings; a wrong one is named and
// the front plate stays.
TEST(SitePlateSide, WrittenOnlyWhenChosenAndReadBackExactly)
{
    Site site = defaultSite();
    site.checks.fps = 50;
    const QByteArray without = writeSite(site);
    EXPECT_FALSE(without.contains("plateSide"));
    site.checks.plateSide = PlateSide::rear;
    const QByteArray with = writeSite(site);
    EXPECT_TRUE(with.contains("    \"checks\": {\n        \"fps\": 50,\n        \"plateSide\": \"rear\"\n    }\n"))
        << with.toStdString();
    const SiteReadResult read = readSite(with, fileName);
    ASSERT_TRUE(read.site);
    EXPECT_TRUE(read.ignored.isEmpty()) << read.ignored.join(u'\n').toStdString();
    EXPECT_EQ(read.site->checks.plateSide, PlateSide::rear);
    EXPECT_TRUE(sameSite(*read.site, site));
    EXPECT_EQ(writeSite(*read.site), with);
    Site front = site;
    front.checks.plateSide = PlateSide::front;
    EXPECT_FALSE(sameSite(site, front));
    EXPECT_TRUE(writeSite(front).contains("\"plateSide\": \"front\""));

    for (const char* wrong : {R"("Rear")", R"("сзади")", "1", "null", R"(["rear"])"}) {
        const QByteArray json = QByteArray(R"({"format": "kadrion-site", "version": 1, "checks": {"fps": 30, "plateSide": )")
                                + wrong + "}}";
        const SiteReadResult bad = readSite(json, fileName);
        ASSERT_TRUE(bad.site) << wrong;
        EXPECT_EQ(bad.site->checks.fps, 30.0) << wrong;
        EXPECT_EQ(bad.site->checks.plateSide, std::nullopt) << wrong;
        ASSERT_EQ(bad.ignored.size(), 1) << wrong;
        EXPECT_EQ(bad.ignored[0].toStdString(), "«checks.plateSide»: нужно front или rear") << wrong;
    }
}

// A wrong lanes value is named with its key and left at its default; the others are read.
struct LanesFaultCase {
    const char* name;
    const char* lanes;          // the value of "checks.lanes" as JSON
    SiteLanes read;             // what was taken
    const char* ignored;        // the whole notice; empty: none
};

void PrintTo(const LanesFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class SiteLanesFault : public ::testing::TestWithParam<LanesFaultCase> {};

TEST_P(SiteLanesFault, NamesTheKeyAndReadsTheRest)
{
    const LanesFaultCase& c = GetParam();
    const QByteArray json = QByteArray(R"({"format": "kadrion-site", "version": 1, "checks": {"fps": 30, "lanes": )")
                            + c.lanes + "}}";
    const SiteReadResult read = readSite(json, fileName);
    ASSERT_TRUE(read.site) << read.error->text().toStdString();
    EXPECT_EQ(read.site->checks.fps, 30.0);
    EXPECT_EQ(read.site->checks.lanes, c.read);
    if (*c.ignored) {
        ASSERT_EQ(read.ignored.size(), 1) << read.ignored.join(u'\n').toStdString();
        EXPECT_EQ(read.ignored[0].toStdString(), c.ignored);
    } else {
        EXPECT_TRUE(read.ignored.isEmpty()) << read.ignored.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SiteLanesFault,
    ::testing::Values(
        LanesFaultCase{"all_good", R"({"count": 6, "roadEdge": 100, "plateHeight": 0, "vehicle": " van "})",
                       SiteLanes{6, 100.0, 0.0, QStringLiteral("van")}, ""},
        LanesFaultCase{"seven_lanes", R"({"count": 7, "vehicle": "car"})", SiteLanes{1, {}, {}, QStringLiteral("car")},
                       "«checks.lanes.count»: нужно целое от 1 до 6"},
        LanesFaultCase{"no_lanes", R"({"count": 0, "plateHeight": 0.6})", SiteLanes{1, {}, 0.6, {}},
                       "«checks.lanes.count»: нужно целое от 1 до 6"},
        LanesFaultCase{"half_a_lane", R"({"count": 2.5})", SiteLanes{}, "«checks.lanes.count»: нужно целое от 1 до 6"},
        LanesFaultCase{"count_as_text", R"({"count": "3"})", SiteLanes{}, "«checks.lanes.count»: нужно целое от 1 до 6"},
        LanesFaultCase{"edge_beyond_100", R"({"count": 2, "roadEdge": -100.5})", SiteLanes{2, {}, {}, {}},
                       "«checks.lanes.roadEdge»: нужно число метров от −100 до 100"},
        LanesFaultCase{"edge_as_text", R"({"roadEdge": "0,5"})", SiteLanes{},
                       "«checks.lanes.roadEdge»: нужно число метров от −100 до 100"},
        LanesFaultCase{"plate_below_the_road", R"({"plateHeight": -0.1})", SiteLanes{},
                       "«checks.lanes.plateHeight»: нужно число метров от 0 до 5"},
        LanesFaultCase{"plate_too_high", R"({"plateHeight": 5.01, "roadEdge": 1})", SiteLanes{1, 1.0, {}, {}},
                       "«checks.lanes.plateHeight»: нужно число метров от 0 до 5"},
        LanesFaultCase{"vehicle_as_number", R"({"count": 2, "vehicle": 3})", SiteLanes{2, {}, {}, {}},
                       "«checks.lanes.vehicle»: нужен код класса машины текстом, например «truck»"},
        LanesFaultCase{"vehicle_empty", R"({"vehicle": "  "})", SiteLanes{},
                       "«checks.lanes.vehicle»: нужен код класса машины текстом, например «truck»"},
        LanesFaultCase{"unknown_key", R"({"count": 2, "width": 3.5})", SiteLanes{2, {}, {}, {}},
                       "«checks.lanes.width»: неизвестный элемент"},
        LanesFaultCase{"not_an_object", R"([2])", SiteLanes{}, "«checks.lanes»: не объект"}),
    [](const auto& info) { return std::string(info.param.name); });

// A class the site names that this computer lacks: said as for a missing profile.
TEST(SiteLanes, AMissingVehicleIsNamed)
{
    VehicleData data;
    data.classes = {{"car", "легковой", 1.5, 1.8, 4.5}, {"truck", "грузовик", 3.5, 2.5, 12}};
    QString notice = QStringLiteral("old");
    EXPECT_EQ(siteVehicle(data, QStringLiteral("truck"), notice), &data.classes[1]);
    EXPECT_TRUE(notice.isEmpty());
    EXPECT_EQ(siteVehicle(data, QStringLiteral("легковой"), notice), &data.classes[0]);
    EXPECT_EQ(siteVehicle(data, QString(), notice), nullptr);
    EXPECT_TRUE(notice.isEmpty());
    EXPECT_EQ(siteVehicle(data, QStringLiteral("bus\n"), notice), nullptr);
    EXPECT_EQ(notice, QStringLiteral("класс машины «bus\\n» не найден, взяты все классы"));
}

}  // namespace
}  // namespace kadrion::data

namespace kadrion::data {
namespace {

// ---- the site's place ----

TEST(SitePlace, WrittenLastOnlyWhenSetAndReadBackExactly)
{
    Site site = defaultSite();
    const QByteArray without = writeSite(site);
    EXPECT_FALSE(without.contains("place"));
    site.place.point = GeoPoint{55.7522, 37.6156};
    site.place.elevationM = 150.5;
    site.place.timeZone = QStringLiteral("Europe/Moscow");
    site.place.headingDeg = 92.5;
    site.place.poleSide = PoleSide::left;
    const QByteArray with = writeSite(site);
    EXPECT_TRUE(with.endsWith(R"(    "checks": {},
    "place": {
        "latitude": 55.7522,
        "longitude": 37.6156,
        "elevation": 150.5,
        "timeZone": "Europe/Moscow",
        "heading": 92.5,
        "poleSide": "left"
    }
}
)")) << with.toStdString();
    const SiteReadResult read = readSite(with, fileName);
    ASSERT_TRUE(read.site);
    EXPECT_TRUE(read.ignored.isEmpty()) << read.ignored.join(u'\n').toStdString();
    EXPECT_EQ(read.site->place, site.place);
    EXPECT_TRUE(sameSite(*read.site, site));
    EXPECT_EQ(writeSite(*read.site), with);
    // Another heading is another site; a place emptied again writes the old bytes.
    Site other = site;
    other.place.headingDeg.reset();
    other.place.roadHeadingDeg = 180;
    EXPECT_FALSE(sameSite(site, other));
    EXPECT_TRUE(writeSite(other).contains("\"roadHeading\": 180"));
    other.place = SitePlace{};
    EXPECT_EQ(writeSite(other), without);
}

struct PlaceFaultCase {
    const char* name;
    const char* place;          // the value of "place" as JSON
    SitePlace read;
    const char* ignored;        // the whole notice; empty: none
};
void PrintTo(const PlaceFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class SitePlaceFault : public ::testing::TestWithParam<PlaceFaultCase> {};

TEST_P(SitePlaceFault, NamesTheKeyAndReadsTheRest)
{
    const PlaceFaultCase& c = GetParam();
    const QByteArray json = QByteArray(R"({"format": "kadrion-site", "version": 1, "place": )") + c.place + "}";
    const SiteReadResult read = readSite(json, fileName);
    ASSERT_TRUE(read.site) << read.error->text().toStdString();
    EXPECT_EQ(read.site->place, c.read);
    if (*c.ignored) {
        ASSERT_EQ(read.ignored.size(), 1) << read.ignored.join(u'\n').toStdString();
        EXPECT_EQ(read.ignored[0].toStdString(), c.ignored);
    } else {
        EXPECT_TRUE(read.ignored.isEmpty()) << read.ignored.join(u'\n').toStdString();
    }
}

SitePlace placeAt(double lat, double lon)
{
    SitePlace p;
    p.point = GeoPoint{lat, lon};
    return p;
}

SitePlace withHeading(SitePlace p, double heading)
{
    p.headingDeg = heading;
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SitePlaceFault,
    ::testing::Values(
        PlaceFaultCase{"all_good", R"({"latitude": -33.5, "longitude": -70.25, "heading": 360})",
                       withHeading(placeAt(-33.5, -70.25), 360), ""},
        PlaceFaultCase{"latitude_beyond_the_pole", R"({"latitude": 91, "longitude": 37})", SitePlace{},
                       "«place.latitude»: нужно число градусов от −90 до 90"},
        PlaceFaultCase{"longitude_as_text", R"({"latitude": 55, "longitude": "37,6"})", SitePlace{},
                       "«place.longitude»: нужно число градусов от −180 до 180"},
        PlaceFaultCase{"latitude_alone", R"({"latitude": 55})", SitePlace{},
                       "«place»: широта без долготы или долгота без широты, место не взято"},
        PlaceFaultCase{"heading_negative", R"({"latitude": 55, "longitude": 37, "heading": -1})", placeAt(55, 37),
                       "«place.heading»: нужно число градусов от 0 до 360"},
        PlaceFaultCase{"elevation_in_space", R"({"latitude": 55, "longitude": 37, "elevation": 12000})",
                       placeAt(55, 37), "«place.elevation»: нужно число метров от −500 до 9000"},
        PlaceFaultCase{"no_such_zone", R"({"latitude": 55, "longitude": 37, "timeZone": "Mars/Olympus"})",
                       placeAt(55, 37), "«place.timeZone»: нет такого часового пояса, взят системный"},
        PlaceFaultCase{"pole_in_the_middle", R"({"latitude": 55, "longitude": 37, "poleSide": "middle"})",
                       placeAt(55, 37), "«place.poleSide»: нужно «left» или «right»"},
        PlaceFaultCase{"unknown_key", R"({"latitude": 55, "longitude": 37, "altitude": 3})", placeAt(55, 37),
                       "«place.altitude»: неизвестный элемент"},
        PlaceFaultCase{"not_an_object", R"("55, 37")", SitePlace{}, "«place»: не объект"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadrion::data
