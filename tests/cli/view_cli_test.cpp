// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc's camera view as a user runs it: the frame at the camera's resolution with the
// plate where the checks' camera projects it, at the optimum point or a typed ground distance,
// the crop sheet, and the option and file faults with their exit codes.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>

#include "calc_process.h"
#include "checks.h"
#include "default_inputs.h"
#include "recalc.h"

namespace kadrion {
namespace {

using test::CalcRun;
using test::contains;

class ViewCli : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid() && runtime.isValid() && config.isValid()); }
    QString file(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    CalcRun run(QStringList args) const
    {
        const QProcessEnvironment env = test::calcEnvironment({.configHome = config.path(),
                                                               .runtimeDir = runtime.path(),
                                                               .removeDisplay = true,
                                                               .removeWayland = true,
                                                               .platform = test::CalcEnvironment::Platform::Unset});
        return test::runCalc(args, {.environment = env});
    }

    QTemporaryDir dir, runtime, config;
};

const QStringList site{"--ip", "--width", "1920", "--height", "1080", "--H", "6", "--L", "20", "--h", "2", "--V", "60"};

// The same pass in process, for the checks' own projection of a point of the plate's face.
struct Projected {
    CalcRecord record;
    InstalledCamera camera;
};

Projected projected()
{
    RecalcInput in;
    in.inputs = test::defaultInputs();
    in.inputs.cameraTypeIndex = 1;
    in.inputs.cameraWText = "1920";
    in.inputs.cameraHText = "1080";
    in.inputs.hStandText = "6";
    in.inputs.lText = "20";
    in.inputs.hText = "2";
    in.inputs.vText = "60";
    const RecalcResult pass = recalculate(in);
    CheckSettings settings;
    settings.plate = PlateStandard{"ru", "ru", 0.52, 0.112, 0.058, 0.009, 30.0};
    return {pass.record, installedCamera(pass.record, pass.dialogRecord, settings).value()};
}

TEST_F(ViewCli, FrameShowsThePlateWhereTheChecksProjectIt)
{
    const Projected p = projected();
    for (const auto& [label, d] : {std::pair{"optimum point", 20.0}, std::pair{"typed distance", 17.0}}) {
        SCOPED_TRACE(label);
        QStringList args = site;
        args << "--render-view" << file("frame.png") << "--view-crop" << file("crop.png");
        if (d != 20.0)
            args << "--view-at" << QString::number(d);
        const CalcRun r = run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const QImage frame(file("frame.png"));
        ASSERT_EQ(frame.size(), QSize(1920, 1080));
        ASSERT_TRUE(frame.isGrayscale());
        const double a = std::sqrt(d * d - 2.0 * 2.0);
        // Inside the plate's upper margin: the plate's white; a hand above it: the vehicle.
        const FramePixel margin = planFramePixel(p.record, p.camera, a, 2.0, 0.045).value();
        const FramePixel above = planFramePixel(p.record, p.camera, a, 2.0, 0.2).value();
        EXPECT_GT(qGray(frame.pixel(int(margin.x), int(margin.y))), 200);
        EXPECT_LT(qGray(frame.pixel(int(above.x), int(above.y))), 120);
        const QImage crop(file("crop.png"));
        EXPECT_GT(crop.width(), 2 * 100) << "magnified";
    }
}

struct FaultCase {
    const char* label;
    QStringList args;
    int exitCode;
    const char* message;
};
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

class ViewCliFaults : public ViewCli, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ViewCliFaults, AreNamedWithTheirExitCode)
{
    const FaultCase& c = GetParam();
    QStringList args = site;
    for (const QString& a : c.args)
        args << QString(a).replace(QStringLiteral("DIR"), dir.path());
    const CalcRun r = run(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Options, ViewCliFaults,
    ::testing::Values(
        FaultCase{"a distance without a picture", {"--view-at", "12"}, 2, "--view-at задаётся только вместе с --render-view"},
        FaultCase{"a distance that is no number", {"--render-view", "DIR/f.png", "--view-at", "двенадцать"}, 2,
                  "неверное расстояние --view-at двенадцать"},
        FaultCase{"no file name", {"--render-view="}, 2, "--render-view: нужно имя файла PNG"},
        FaultCase{"a place nearer the pole than the track", {"--render-view", "DIR/f.png", "--view-at", "1.5"}, 1,
                  "вид с камеры на 1.50 м не построен: на траектории номера нет такой точки"},
        FaultCase{"a folder that is not there", {"--view-crop", "DIR/none/c.png"}, 3, "none/c.png"}));

TEST_F(ViewCli, NotWithTheBatch)
{
    const CalcRun r = run({"--batch", file("rows.csv"), "--render-view", file("f.png")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(contains(r.err, "--render-view не действует вместе с --batch")) << r.err;
}

}  // namespace
}  // namespace kadrion
