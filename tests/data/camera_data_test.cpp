// SPDX-License-Identifier: GPL-3.0-or-later
// The camera catalogue and the optical formats' table: the built-in files, the reader's errors
// named with why, a site that keeps a whole model (and one whose model the catalogue lacks).
#include "camera_data.h"

#include <QByteArray>
#include <QDir>
#include <QJsonArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "site_file.h"

namespace kadrion::data {
namespace {

const QString fileName = QStringLiteral("/home/u/cameras/mine.json");

QByteArray catalogue(const char* entries)
{
    return QByteArray("{\"format\": \"kadrion-cameras\", \"version\": 1, \"cameras\": [") + entries + "]}";
}

constexpr const char* good = R"({"id": "a", "name": "A", "width": 1920, "height": 1080, "pixelUm": 2.9, "lens": 8})";

TEST(CameraCatalogue, BuiltInModelsAreReadWholeAndGeneric)
{
    const CameraData data = loadCameraData(QString());
    ASSERT_TRUE(data.problems.empty()) << data.problems.front().text().toStdString();
    std::vector<std::string> ids;
    for (const CameraModel& m : data.cameras) {
        ids.push_back(m.id);
        EXPECT_FALSE(m.nameEn.empty()) << m.id;
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"ip2mp", "ip4mp", "ip8mp", "analog960h", "lpr2mp"}));
    const CameraModel* two = data.find(QStringLiteral("ip2mp"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->width, 1920);
    ASSERT_TRUE(two->pixelM);
    EXPECT_DOUBLE_EQ((*two->pixelM)[0], 2.9e-6);
    EXPECT_EQ(two->shutter, ShutterKind::rolling);
    EXPECT_DOUBLE_EQ(two->readoutS, 0.025);
    EXPECT_EQ(two->lens, LensChoice::varifocal(0.0027, 0.0135));
    EXPECT_EQ(data.find(QStringLiteral("аналог 960H"))->scan, ScanMode::interlaced);
    EXPECT_EQ(data.find(QStringLiteral("analogue 960H"))->lens, LensChoice::fixed(0.008));
}

struct BadCase {
    const char* name;
    QByteArray bytes;
    const char* whatPart;   // UTF-8, in the one problem
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

class CameraFileFault : public ::testing::TestWithParam<BadCase> {};

TEST_P(CameraFileFault, IsNamedAndTheRestRead)
{
    std::vector<CameraModel> cameras;
    std::vector<DataProblem> problems;
    readCameras(GetParam().bytes, fileName, cameras, problems);
    ASSERT_EQ(problems.size(), 1u);
    const std::string text = problems.front().text().toStdString();
    EXPECT_NE(text.find(GetParam().whatPart), std::string::npos) << text;
    EXPECT_NE(text.find("mine.json"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFileFault,
    ::testing::Values(
        BadCase{"WrongFormat", R"({"format": "kadrion-profiles", "version": 1, "cameras": []})",
                "формат «kadrion-profiles» не тот (нужен «kadrion-cameras»); файл пропущен"},
        BadCase{"WrongVersion", R"({"format": "kadrion-cameras", "version": 7, "cameras": []})",
                "версия «7» не поддерживается (нужна 1)"},
        BadCase{"MissingWidth", catalogue(R"({"id": "a", "name": "A", "height": 1080, "pixelUm": 2.9, "lens": 8})"),
                "камера 1 («A»): «width» должно быть целым числом пикселей от 1 до 100000; пропущен"},
        BadCase{"BadLens", catalogue(R"({"id": "a", "name": "A", "width": 1920, "height": 1080, "pixelUm": 2.9,
                                         "lens": {"min": 12, "max": 2.8}})"),
                "«lens» должно быть фокусным расстоянием в мм"},
        BadCase{"PixelAndSensorBoth", catalogue(R"({"id": "a", "name": "A", "width": 1920, "height": 1080,
                                                    "pixelUm": 2.9, "sensorMm": [5.57, 3.13], "lens": 8})"),
                "нужен ровно один из «pixelUm» (размер пикселя) и «sensorMm» (активная область)"},
        BadCase{"PixelAndSensorNeither", catalogue(R"({"id": "a", "name": "A", "width": 1920, "height": 1080, "lens": 8})"),
                "нужен ровно один из «pixelUm»"},
        BadCase{"SensorSingleNumber", catalogue(R"({"id": "a", "name": "A", "width": 1920, "height": 1080,
                                                    "sensorMm": 5.57, "lens": 8})"),
                "«sensorMm» должно быть парой [ширина, высота] от 0.5 до 100 мм"},
        BadCase{"DuplicateId", catalogue((std::string(good) + ", " + good).c_str()), "камера 2 («A»): код «a» уже занят"},
        BadCase{"EnglishNameNotText", catalogue(R"({"id": "a", "name": "A", "nameEn": 5, "width": 1920, "height": 1080,
                                                    "pixelUm": 2.9, "lens": 8})"),
                "английское название («nameEn») должно быть текстом"},
        BadCase{"UnknownShutter", catalogue(R"({"id": "a", "name": "A", "width": 1920, "height": 1080, "pixelUm": 2.9,
                                                "lens": 8, "shutter": "leaf"})"),
                "«shutter» должно быть «global» или «rolling»"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(CameraCatalogue, PairsAndRangesReadInTheirUnits)
{
    std::vector<CameraModel> cameras;
    std::vector<DataProblem> problems;
    readCameras(catalogue(R"({"id": "b", "name": "B", "width": 960, "height": 576, "sensorMm": [4.9, 3.7],
                              "scan": "interlaced", "maxFps": 25, "shutter": "rolling", "readoutMs": 20,
                              "shortestShutter": 0.0001, "lens": {"min": 2.8, "max": 12}, "aperture": [1.4, 2.8],
                              "irRangeM": 25, "irOffsetM": 0.05})"),
                fileName, cameras, problems);
    ASSERT_TRUE(problems.empty()) << problems.front().text().toStdString();
    ASSERT_EQ(cameras.size(), 1u);
    const CameraModel& m = cameras.front();
    EXPECT_FALSE(m.pixelM);
    ASSERT_TRUE(m.sensorM);
    EXPECT_DOUBLE_EQ((*m.sensorM)[0], 0.0049);
    EXPECT_DOUBLE_EQ((*m.sensorM)[1], 0.0037);
    EXPECT_DOUBLE_EQ(m.readoutS, 0.02);
    EXPECT_EQ(m.aperture, (std::array<double, 2>{1.4, 2.8}));
    EXPECT_EQ(m.irRangeM, 25.0);
    // Written back with the same keys, read again to the same model.
    QString error;
    const std::optional<CameraModel> again = readCamera(cameraToJson(m), error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_TRUE(*again == m);
    EXPECT_EQ(cameraToJson(m).value(QStringLiteral("sensorMm")).toArray().at(0).toDouble(), 4.9);
}

TEST(CameraCatalogue, UserFolderFollowsTheBuiltInOnes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("mine.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(catalogue(good));
    file.close();
    const CameraData data = loadCameraData(dir.path());
    EXPECT_TRUE(data.problems.empty());
    ASSERT_EQ(data.cameras.size(), 6u);
    EXPECT_EQ(data.cameras.back().id, "a");
}

TEST(SensorTable, FormatsGiveTheirTypicalAreas)
{
    const SensorData& table = builtInSensors();
    EXPECT_TRUE(table.problems.empty());
    EXPECT_EQ(sensorFormatNameList(table.formats),
              "1/4, 1/3.6, 1/3.2, 1/3, 1/2.9, 1/2.8, 1/2.7, 1/2.5, 1/2.3, 1/2, 1/1.8, 1/1.7, 1/1.2, 2/3, 1\"");
    EXPECT_FALSE(table.source.isEmpty());
    const auto wide = sensorFormatArea(table.formats, "1/2.8");
    ASSERT_TRUE(wide);
    EXPECT_DOUBLE_EQ((*wide)[0], 0.00557);
    EXPECT_DOUBLE_EQ((*wide)[1], 0.00313);
    const auto square = sensorFormatArea(table.formats, "1/3@4:3");
    ASSERT_TRUE(square);
    EXPECT_DOUBLE_EQ((*square)[1], 0.0036);
    EXPECT_TRUE(sensorFormatArea(table.formats, "1/2,8"));      // a decimal comma
    EXPECT_TRUE(sensorFormatArea(table.formats, "1\""));
    EXPECT_FALSE(sensorFormatArea(table.formats, "1/2.8@4:3"));  // no 4:3 one of it
    EXPECT_FALSE(sensorFormatArea(table.formats, "1/9"));
    EXPECT_FALSE(sensorFormatArea(table.formats, "1/3@5:4"));
}

TEST(SiteCamera, KeepsTheWholeModelAndOpensWithoutTheCatalogue)
{
    const CameraData builtIn = loadCameraData(QString());
    Site site = defaultSite();
    CameraModel mine = *builtIn.find(QStringLiteral("ip4mp"));
    mine.id = "gone";
    mine.name = "Снятая с продажи";
    site.checks.camera = mine;
    // As --pixel-um 2.9x3.1 reads them: micrometres divided by a million.
    site.checks.pixelM = std::array<double, 2>{2.9 / 1e6, 3.1 / 1e6};
    // As the sensor-format option sets them.
    site.checks.sensorM = sensorFormatArea(builtInSensors().formats, "1/2.8");
    site.checks.sensorFormat = "1/2.8";
    site.checks.resolution = std::array<int, 2>{1280, 720};
    const QByteArray bytes = writeSite(site);
    EXPECT_NE(bytes.indexOf("\"sensorFormat\": \"1/2.8\""), -1) << bytes.toStdString();
    EXPECT_NE(bytes.indexOf("\"pixelUm\": [2.9,3.1]"), -1) << bytes.toStdString();
    EXPECT_NE(bytes.indexOf("\"resolution\": \"1280x720\""), -1) << bytes.toStdString();
    const SiteReadResult read = readSite(bytes, QStringLiteral("s.kadrion"));
    ASSERT_TRUE(read.site);
    EXPECT_TRUE(read.ignored.isEmpty()) << read.ignored.join(u'\n').toStdString();
    EXPECT_TRUE(sameSite(*read.site, site));

    QString notice;
    const CameraModel taken = siteCamera(builtIn, *read.site->checks.camera, notice);
    EXPECT_EQ(notice.toStdString(), "камера «gone» не найдена в каталоге, взяты значения из файла площадки");
    EXPECT_TRUE(taken == mine);
    const CameraModel found = siteCamera(builtIn, *builtIn.find(QStringLiteral("ip2mp")), notice);
    EXPECT_TRUE(notice.isEmpty());
    EXPECT_EQ(found.id, "ip2mp");
}

TEST(SiteCamera, WrongSensorValuesAreNamedAndLeftOut)
{
    const QByteArray bytes = R"({"format": "kadrion-site", "version": 1, "checks": {
        "sensorFormat": "1/9", "pixelUm": 99, "resolution": "1920", "camera": {"id": "x"}}})";
    const SiteReadResult read = readSite(bytes, QStringLiteral("s.kadrion"));
    ASSERT_TRUE(read.site);
    EXPECT_EQ(read.ignored.size(), 4) << read.ignored.join(u'\n').toStdString();
    EXPECT_FALSE(read.site->checks.sensorM);
    EXPECT_FALSE(read.site->checks.pixelM);
    EXPECT_FALSE(read.site->checks.resolution);
    EXPECT_FALSE(read.site->checks.camera);
}

}  // namespace
}  // namespace kadrion::data
