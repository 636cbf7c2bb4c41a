// SPDX-License-Identifier: GPL-3.0-or-later
// Camera models as the installed camera, and the catalogue ranked against a site. The plan is an
// IP camera, 1920 x 1080 on a 1/3" sensor, H 4 m, L 20 m, 60 km/h: its lens is F = 17.418 mm.
#include "cameras.h"

#include "compute.h"
#include "default_inputs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kadrion {
namespace {

RecalcInput plan()
{
    RecalcInput in;
    in.inputs = test::defaultInputs();
    in.inputs.cameraTypeIndex = 1;
    in.inputs.cameraWText = "1920";
    in.inputs.cameraHText = "1080";
    in.inputs.hStandText = "4";
    in.inputs.lText = "20";
    in.inputs.vText = "60";
    return in;
}

CheckSettings basic()
{
    CheckSettings s;
    s.profile.id = "basic";
    s.profile.setRule(RuleId::minCharPx, RuleLimit{15, std::nullopt});
    s.profile.setRule(RuleId::minStrokePx, RuleLimit{2, std::nullopt});
    s.profile.setRule(RuleId::maxVerticalDeg, RuleLimit{30, std::nullopt});
    s.profile.setRule(RuleId::maxHorizontalDeg, RuleLimit{30, std::nullopt});
    s.profile.setRule(RuleId::maxBlurPx, RuleLimit{2, std::nullopt});
    s.profile.setRule(RuleId::minFrames, RuleLimit{3, std::nullopt});
    s.plate = PlateStandard{"ru", "Российский", 0.520, 0.112, 0.058, 0.009, 30.0};
    return s;
}

CameraModel model(const char* id, int w, int h, double pixelUm, LensChoice lens, double fps = 25)
{
    CameraModel m;
    m.id = id;
    m.name = id;
    m.width = w;
    m.height = h;
    m.pixelM = std::array<double, 2>{pixelUm * 1e-6, pixelUm * 1e-6};
    m.lens = lens;
    m.maxFps = fps;
    return m;
}

// On a sensor of its own the plan's lens is the one that keeps the plan's field: the 1/3" format
// at 16:9 is 6 mm x 16 / sqrt(16^2 + 9^2) = 5.2295 mm across; 1920 pixels of 2.9 um are 5.568 mm,
// so 17.418 mm becomes 17.418 x 5.568 / 5.2295 = 18.545 mm.
TEST(InstalledSensor, ThePlansLensKeepsItsFieldOnTheCamerasOwnSensor)
{
    const RecalcResult pass = recalculate(plan());
    ASSERT_TRUE(pass.ok);
    EXPECT_NEAR(pass.record.F, 17.41756e-3, 1e-8);
    CheckSettings s = basic();
    s.pixelM = std::array<double, 2>{2.9e-6, 2.9e-6};
    const std::optional<InstalledCamera> cam = installedCamera(pass.record, pass.dialogRecord, s);
    ASSERT_TRUE(cam);
    EXPECT_TRUE(cam->ownSensor);
    EXPECT_NEAR(cam->sensorWidth, 5.568e-3, 1e-12);
    EXPECT_NEAR(cam->sensorHeight, 3.132e-3, 1e-12);
    EXPECT_NEAR(cam->focalPlan, 18.5451e-3, 1e-7);
    EXPECT_NEAR(cam->focalLength, 18.5451e-3, 1e-7);
    // An active area stands for the pixel size; the pixel size wins when both are given.
    s.pixelM.reset();
    s.sensorM = std::array<double, 2>{5.229453e-3 * 2, 2.941567e-3 * 2};
    const std::optional<InstalledCamera> twice = installedCamera(pass.record, pass.dialogRecord, s);
    ASSERT_TRUE(twice);
    EXPECT_NEAR(twice->focalPlan, 2 * 17.41756e-3, 1e-7);
    EXPECT_NEAR(twice->pitchH, 5.229453e-3 * 2 / 1920, 1e-15);
    // The plan's own sensor: its lens as it is.
    const std::optional<InstalledCamera> own = installedCamera(pass.record, pass.dialogRecord, basic());
    ASSERT_TRUE(own);
    EXPECT_FALSE(own->ownSensor);
    EXPECT_NEAR(own->focalPlan, 17.41756e-3, 1e-8);
}

TEST(CameraModels, AZoomsApertureFollowsItsFocalLength)
{
    CameraModel zoom = model("z", 1920, 1080, 2.9, LensChoice::varifocal(2.7e-3, 13.5e-3));
    zoom.aperture = {1.6, 3.0};
    EXPECT_DOUBLE_EQ(apertureAt(zoom, 2.7e-3), 1.6);
    EXPECT_DOUBLE_EQ(apertureAt(zoom, 13.5e-3), 3.0);
    EXPECT_NEAR(apertureAt(zoom, 8.1e-3), 2.3, 1e-12);
    EXPECT_DOUBLE_EQ(apertureAt(zoom, 50e-3), 3.0);
    CameraModel fixed = model("f", 1920, 1080, 2.9, LensChoice::fixed(8e-3));
    fixed.aperture = {1.2, 1.2};
    EXPECT_DOUBLE_EQ(apertureAt(fixed, 8e-3), 1.2);

    zoom.shutter = ShutterKind::rolling;
    zoom.readoutS = 0.025;
    zoom.shortestShutterS = 1e-4;
    zoom.irRangeM = 30.0;
    const CheckSettings s = withCamera(basic(), zoom);
    EXPECT_EQ(s.resolution, (std::array<int, 2>{1920, 1080}));
    EXPECT_EQ(s.lens, LensChoice::varifocal(2.7e-3, 13.5e-3));
    EXPECT_EQ(s.fps, 25.0);
    EXPECT_EQ(s.readoutS, 0.025);
    EXPECT_EQ(s.shortestShutterS, 1e-4);
    EXPECT_EQ(s.illuminatorRangeM, 30.0);
    EXPECT_FALSE(s.illuminatorOffsetM);
    EXPECT_EQ(s.aperture, 1.6);
    // The checks take the zoom's f-number where the lens is set.
    EXPECT_EQ(s.apertureLongEnd, 3.0);
    EXPECT_NEAR(apertureFor(s, 8.1e-3), 2.3, 1e-12);
    EXPECT_DOUBLE_EQ(apertureFor(s, 13.5e-3), 3.0);
    // A global shutter has no readout; a fixed lens has one f-number.
    EXPECT_FALSE(withCamera(basic(), fixed).readoutS);
    EXPECT_FALSE(withCamera(basic(), fixed).apertureLongEnd);
    EXPECT_DOUBLE_EQ(apertureFor(withCamera(basic(), fixed), 8e-3), 1.2);
}

// Three cameras for the plan: a 4 MP zoom sets itself where it reads with the most images, the
// 2 MP fixed 8 mm lens sees the plate too small, and an analog 960H one reads nowhere either;
// those that do not read follow by how close they come.
TEST(CameraRanking, ReadingCamerasFirstByTheirImagesThenTheRestByHowCloseTheyCome)
{
    const std::vector<CameraModel> catalogue{
        model("wide2mp", 1920, 1080, 2.9, LensChoice::fixed(8e-3)),
        model("zoom4mp", 2560, 1440, 2.9, LensChoice::varifocal(8e-3, 32e-3)),
        [] {
            CameraModel m = model("analog", 960, 576, 5.0, LensChoice::fixed(8e-3));
            m.scan = ScanMode::interlaced;
            return m;
        }(),
    };
    const std::vector<CameraRank> ranked = rankCameras(plan(), basic(), catalogue);
    ASSERT_EQ(ranked.size(), 3u);
    std::vector<std::string> ids;
    for (const CameraRank& r : ranked)
        ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"zoom4mp", "wide2mp", "analog"}));
    EXPECT_TRUE(ranked[0].answer.reads);
    EXPECT_FALSE(ranked[1].answer.reads);
    EXPECT_FALSE(ranked[2].answer.reads);
    // The zoom reads best at its 23.67 mm sample: 25 images over 17.0 m.
    EXPECT_EQ(ranked[0].answer.frames, 25);
    EXPECT_NEAR(ranked[0].focalM, 23.6738e-3, 1e-7);
    EXPECT_NEAR(ranked[0].readableM, 16.989, 1e-3);
    // Neither of the others sees the characters big enough anywhere: 7.7 px and 2.2 px of 15 at
    // the optimum point (8 mm over 2.9 um and 5 um pixels, a field read by rows).
    EXPECT_STREQ(answerCauseKey(ranked[1].answer), "minCharPx");
    EXPECT_NEAR(ranked[1].closeness, 0.5128, 1e-4);
    EXPECT_NEAR(ranked[2].closeness, 0.1487, 1e-4);
    // A pass that fails ranks nothing.
    RecalcInput bad = plan();
    bad.inputs.hStandText = "x";
    EXPECT_TRUE(rankCameras(bad, basic(), catalogue).empty());
}

}  // namespace
}  // namespace kadrion
