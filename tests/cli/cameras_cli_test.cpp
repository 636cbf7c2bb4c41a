// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc's installed camera exactly (pixel size, active area, optical format, resolution)
// and its camera catalogue (--camera, --list-cameras, --rank-cameras), run as a user runs it.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc_process.h"

namespace kadrion::test {
namespace {

class CamerasCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config.isValid());
        call.environment = calcEnvironment(CalcEnvironment{.configHome = config.path()});
    }
    CalcRun run(const QStringList& args) { return runCalc(args, call); }
    QJsonObject json(const QStringList& args)
    {
        const CalcRun r = run(args + QStringList{QStringLiteral("--json")});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    }
    QTemporaryDir config;
    CalcCall call;
};

TEST_F(CamerasCli, PixelSizeGivesThePinholePixelsAtTheOptimumPoint)
{
    // The first-run site puts the optimum point 15.1327 m from the lens along its axis. With a
    // 12 mm lens and 2.9 µm pixels: ppm = F / (pitch z) = 0.012 / (2.9e-6 * 15.1327) = 273.44;
    // the 520 mm plate seen 7.662° off square: 273.44 * 0.52 * cos 7.662° = 140.9 px; the 58 mm
    // character 7.595° below: 273.44 * 0.058 * cos 7.595° = 15.7 px.
    const QJsonObject checks =
        json({"--lens", "12", "--pixel-um", "2.9", "--resolution", "1920x1080"}).value("checks").toObject();
    const QJsonObject optimum = checks.value("points").toArray().at(1).toObject();
    EXPECT_NEAR(optimum.value("depth").toDouble(), 15.1327, 1e-3);
    EXPECT_NEAR(optimum.value("ppm").toDouble(), 273.44, 0.05);
    EXPECT_NEAR(optimum.value("platePx").toDouble(), 140.9, 0.1);
    EXPECT_NEAR(optimum.value("charPx").toDouble(), 15.7, 0.05);
    const QJsonObject camera = checks.value("camera").toObject();
    EXPECT_EQ(camera.value("width").toInt(), 1920);
    EXPECT_NEAR(camera.value("sensorWidth").toDouble(), 0.005568, 1e-9);
    // The same sensor by its area, or by its optical format, gives the same pixels.
    for (const QStringList& sensor : {QStringList{"--sensor-mm", "5.568х3.132"}, QStringList{"--sensor-format", "1/2.8"}}) {
        const QJsonObject same = json(QStringList{"--lens", "12", "--resolution", "1920×1080"} + sensor)
                                     .value("checks").toObject().value("points").toArray().at(1).toObject();
        EXPECT_NEAR(same.value("platePx").toDouble(), 140.9, 0.2) << sensor.join(' ').toStdString();
    }
}

TEST_F(CamerasCli, SensorOptionsRefuseWhatIsNoSensor)
{
    struct Case {
        QStringList args;
        const char* message;
    };
    for (const Case& c : {
             Case{{"--sensor", "1/2.8"}, "неизвестный формат матрицы: 1/2.8 (допустимы 1/4, 1/3, 1/2.7, 1/2.5, 1/2.3, 1/2); "
                                         "матрица установленной камеры задаётся --sensor-format, --sensor-mm или --pixel-um"},
             Case{{"--pixel-um", "0.2"}, "неверное значение --pixel-um 0.2 (нужен размер пикселя в мкм, например 2.9 или "
                                         "2.9x2.9; от 0.5 до 30 мкм)"},
             Case{{"--pixel-um", "2.9x"}, "неверное значение --pixel-um 2.9x"},
             Case{{"--sensor-mm", "5.57"}, "неверное значение --sensor-mm 5.57 (нужна активная область ШИРИНАxВЫСОТА в мм"},
             Case{{"--sensor-mm", "200x3"}, "от 0.5 до 100 мм"},
             Case{{"--sensor-format", "1/9"}, "неизвестный оптический формат --sensor-format 1/9 (допустимы 1/4, 1/3.6"},
             Case{{"--sensor-format", "1/2.8@4:3"}, "неизвестный оптический формат --sensor-format 1/2.8@4:3"},
             Case{{"--resolution", "8x8"}, "неверное значение --resolution 8x8 (нужно ШИРИНАxВЫСОТА в пикселях, например "
                                           "1920x1080; от 16 до 100000)"},
             Case{{"--camera", "nope"}, "нет камеры nope (есть: ip2mp, ip4mp, ip8mp, analog960h, lpr2mp)"},
         }) {
        const CalcRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    }
}

TEST_F(CamerasCli, UserCataloguesRankInTheirWorkedOrder)
{
    ASSERT_TRUE(QDir().mkpath(config.filePath("Orbelin/cameras")));
    QFile file(config.filePath("Orbelin/cameras/mine.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // At the first-run site (optimum 15.1 m away) with a fixed 12 mm lens: a 1.45 µm pixel puts
    // twice the pixels of a 2.9 µm one on the plate, a 960-wide 6 µm one a quarter as many,
    // under the 15 px characters the first profile asks for.
    file.write(R"({"format": "kadrion-cameras", "version": 1, "cameras": [
        {"id": "coarse", "name": "Крупный пиксель", "width": 960, "height": 540, "pixelUm": 6, "lens": 12, "maxFps": 25},
        {"id": "mid", "name": "Средний", "width": 1920, "height": 1080, "pixelUm": 2.9, "lens": 12, "maxFps": 25},
        {"id": "fine", "name": "Мелкий", "width": 3840, "height": 2160, "pixelUm": 1.45, "lens": 12, "maxFps": 25}]})");
    file.close();
    const CalcRun list = run({"--list-cameras"});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_TRUE(contains(list.out, "  coarse  Крупный пиксель\n  mid  Средний\n  fine  Мелкий\n")) << list.out;

    const QJsonArray ranking = json({"--rank-cameras"}).value("ranking").toArray();
    std::vector<std::string> mine;
    for (const QJsonValue& v : ranking) {
        const std::string id = v.toObject().value("camera").toString().toStdString();
        if (id == "coarse" || id == "mid" || id == "fine")
            mine.push_back(id);
    }
    EXPECT_EQ(mine, (std::vector<std::string>{"fine", "mid", "coarse"}));
    for (const QJsonValue& v : ranking) {
        const QJsonObject o = v.toObject();
        if (o.value("camera").toString() == "coarse") {
            EXPECT_FALSE(o.value("reads").toBool());
            EXPECT_EQ(o.value("cause").toString().toStdString(), "minCharPx");
            EXPECT_DOUBLE_EQ(o.value("focal").toDouble(), 0.012);
        }
    }
    const CalcRun plain = run({"--rank-cameras"});
    EXPECT_TRUE(contains(plain.out, "Подбор камеры:\n")) << plain.out;
    EXPECT_TRUE(contains(plain.out, "  coarse  Крупный пиксель: Номера не читаются")) << plain.out;
}

TEST_F(CamerasCli, SiteNamingAMissingCameraOpensWithItsValues)
{
    const QString site = config.filePath("s.kadrion");
    ASSERT_EQ(run({"--camera", "ip2mp", "--save-site", site}).exitCode, 0);
    QFile file(site);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    ASSERT_NE(bytes.indexOf("\"id\": \"ip2mp\""), -1) << bytes.toStdString();
    bytes.replace("\"id\": \"ip2mp\"", "\"id\": \"retired\"");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    const CalcRun r = run({"--site", site, "--json"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(contains(r.err, "камера «retired» не найдена в каталоге, взяты значения из файла площадки")) << r.err;
    const QJsonObject camera = QJsonDocument::fromJson(QByteArray::fromStdString(r.out))
                                   .object().value("checks").toObject().value("camera").toObject();
    EXPECT_EQ(camera.value("model").toString().toStdString(), "retired");
    EXPECT_EQ(camera.value("width").toInt(), 1920);
    EXPECT_EQ(camera.value("lens").toString().toStdString(), "2.7-13.5");
}

}  // namespace
}  // namespace kadrion::test
