// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc's frame check run as a process: the JSON member verify against the same check run
// in process over the same pass, a frame of another size given by file or by its size, the plain
// table, corners that give no pose, and the options' slips as usage errors.
#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "calc_process.h"
#include "check_data.h"
#include "checks.h"
#include "default_inputs.h"
#include "plate_pose.h"
#include "recalc.h"
#include "site_file.h"
#include "verify_report.h"

namespace {

using namespace kadrion;

using test::CalcRun;

// The C locale and a private configuration folder, so this machine's own profiles do not count.
CalcRun runCalc(const QStringList& args)
{
    static QTemporaryDir config;
    return test::runCalc(args, {.environment = test::calcEnvironment({.configHome = config.path()})});
}

QJsonObject verifyMember(const CalcRun& run)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(run.out));
    EXPECT_TRUE(doc.isObject()) << run.out;
    return doc.object().value(QLatin1String("verify")).toObject();
}

// The first run's pass, as the tool makes it without options.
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

// A plate a little right of the centre of the first run's 768 x 576 frame, 120 px wide.
const std::vector<FramePixel> plateCorners{{330, 280}, {450, 280}, {450, 306}, {330, 306}};
const QString plateText = QStringLiteral("330,280;450,280;450,306;330,306");

TEST(VerifyCli, JsonMemberEqualsTheInProcessCheck)
{
    ASSERT_TRUE(firstPass().ok);
    const CalcRun run = runCalc({QStringLiteral("--json"), QStringLiteral("--verify-corners"), plateText});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const FrameVerification v =
        verifyFrame(firstPass().record, firstPass().dialogRecord, defaultSettings(), plateCorners);
    ASSERT_TRUE(v.ok()) << v.pose.error;
    // Both sides go through the same JSON writer: every double must survive the trip exactly.
    EXPECT_EQ(verifyMember(run), cli::verifyToJson(v));
    // And a few numbers as the table shows them, so that a wrong camera would not pass unseen.
    EXPECT_NEAR(verifyMember(run).value(QLatin1String("platePx")).toDouble(), 120.0, 0.05);
    EXPECT_TRUE(verifyMember(run).value(QLatin1String("plan")).isObject());
}

// The same corners on a frame twice the camera's size, named by file or by size, give the same
// plate: only the scale and its note differ.
TEST(VerifyCli, FrameOfAnotherSizeByFileOrBySizeIsScaledAlike)
{
    const int w = firstPass().record.cameraW;
    const int rows = firstPass().record.cameraH;
    ASSERT_GT(w, 0);
    QTemporaryDir dir;
    const QString frame = dir.filePath(QStringLiteral("frame.png"));
    QImage image(2 * w, 2 * rows, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    ASSERT_TRUE(image.save(frame));
    const QString doubled = QStringLiteral("660,560;900,560;900,612;660,612");

    const CalcRun byFile = runCalc({QStringLiteral("--json"), QStringLiteral("--verify-corners"), doubled,
                                    QStringLiteral("--verify-image"), frame});
    const CalcRun bySize = runCalc({QStringLiteral("--json"), QStringLiteral("--verify-corners"), doubled,
                                    QStringLiteral("--image-size"), QStringLiteral("%1x%2").arg(2 * w).arg(2 * rows)});
    const CalcRun same = runCalc({QStringLiteral("--json"), QStringLiteral("--verify-corners"), plateText});
    ASSERT_EQ(byFile.exitCode, 0) << byFile.err;
    ASSERT_EQ(bySize.exitCode, 0) << bySize.err;
    EXPECT_EQ(verifyMember(byFile), verifyMember(bySize));
    const QJsonObject scaled = verifyMember(byFile);
    const QJsonObject plain = verifyMember(same);
    for (const char* key : {"platePx", "charPx", "slant", "verticalDeg", "tiltDeg"})
        EXPECT_NEAR(scaled.value(QLatin1String(key)).toDouble(), plain.value(QLatin1String(key)).toDouble(), 1e-6)
            << key;
    // Every value the table may mark carries its 2-sigma, whatever the frame's size.
    for (const char* key : {"verticalUncertaintyDeg", "horizontalUncertaintyDeg", "slantUncertainty",
                            "heightUncertainty", "alongUncertainty", "offsetUncertainty", "tiltUncertaintyDeg",
                            "rollUncertaintyDeg"}) {
        ASSERT_TRUE(plain.contains(QLatin1String(key))) << key;
        EXPECT_GT(plain.value(QLatin1String(key)).toDouble(), 0) << key;
        EXPECT_NEAR(scaled.value(QLatin1String(key)).toDouble(), plain.value(QLatin1String(key)).toDouble(), 1e-6)
            << key;
    }
    EXPECT_FALSE(scaled.value(QLatin1String("notes")).toArray().isEmpty());
    EXPECT_TRUE(plain.value(QLatin1String("notes")).toArray().isEmpty());
}

// A site keeps a frame check: read with the site and checked again as if its corners were given;
// corners given with --save-site are kept in the site written.
TEST(VerifyCli, TheSitesFrameCheckIsReadAndCornersGivenAreSaved)
{
    QTemporaryDir dir;
    const QString site = dir.filePath(QStringLiteral("въезд.kadrion"));
    data::Site kept = data::defaultSite();
    kept.frame = data::SiteFrame{QStringLiteral("нет такого.png"), 3840, 2160,
                                 {{660, 560}, {900, 560}, {900, 612}, {660, 612}}, std::nullopt};
    QString error;
    ASSERT_TRUE(data::saveSiteFile(kept, site, error)) << error.toStdString();
    const CalcRun run = runCalc({QStringLiteral("--json"), QStringLiteral("--site"), site});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const FrameVerification v = verifyFrame(firstPass().record, firstPass().dialogRecord, defaultSettings(),
                                            kept.frame->corners, 3840, 2160);
    EXPECT_EQ(verifyMember(run), cli::verifyToJson(v));
    // Corners given replace the site's.
    const CalcRun given =
        runCalc({QStringLiteral("--json"), QStringLiteral("--site"), site, QStringLiteral("--verify-corners"), plateText});
    EXPECT_EQ(verifyMember(given).value(QLatin1String("platePx")), verifyMember(runCalc({QStringLiteral("--json"),
                                                                                         QStringLiteral("--verify-corners"),
                                                                                         plateText}))
                                                                       .value(QLatin1String("platePx")));

    const QString saved = dir.filePath(QStringLiteral("новая.kadrion"));
    const CalcRun save = runCalc({QStringLiteral("--verify-corners"), plateText, QStringLiteral("--image-size"),
                                  QStringLiteral("1536x1152"), QStringLiteral("--save-site"), saved});
    EXPECT_EQ(save.exitCode, 0) << save.err;
    const data::SiteReadResult read = data::readSiteFile(saved);
    ASSERT_TRUE(read.site && read.site->frame);
    EXPECT_EQ(read.site->frame->imageWidth, 1536);
    EXPECT_EQ(read.site->frame->imageRows, 1152);
    ASSERT_EQ(read.site->frame->corners.size(), 4u);
    EXPECT_EQ(read.site->frame->corners[1].x, 450);
    EXPECT_EQ(read.site->frame->corners[2].y, 306);
    EXPECT_TRUE(read.site->frame->image.isEmpty());
}

TEST(VerifyCli, PlainOutputEndsWithTheTable)
{
    const CalcRun run = runCalc({QStringLiteral("--verify-corners"), plateText});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const FrameVerification v =
        verifyFrame(firstPass().record, firstPass().dialogRecord, defaultSettings(), plateCorners);
    const std::string table = cli::plainVerify(v);
    ASSERT_GE(run.out.size(), table.size());
    EXPECT_EQ(run.out.substr(run.out.size() - table.size()), table);
    EXPECT_NE(table.find("Ширина номера"), std::string::npos);
    // Without the option the output has no such table.
    EXPECT_EQ(runCalc({}).out.find(cli::verifyHeading), std::string::npos);
}

// Corners that are well formed but give no pose: the pass is printed, the fault named in the
// verify member, and the status is 1.
TEST(VerifyCli, CornersWithoutAPoseNameTheFaultWithStatusOne)
{
    const CalcRun run = runCalc({QStringLiteral("--json"), QStringLiteral("--verify-corners"),
                                 QStringLiteral("330,280;450,306;450,280;330,306")});
    EXPECT_EQ(run.exitCode, 1);
    const QString error = verifyMember(run).value(QLatin1String("error")).toString();
    EXPECT_FALSE(error.isEmpty()) << run.out;
    EXPECT_FALSE(verifyMember(run).contains(QLatin1String("platePx")));
}

// Corners off the frame they were clicked on, whichever way its size is given (the camera's own,
// --image-size or the file): refused, the corner named, the status 1.
TEST(VerifyCli, CornersOffTheFrameAreNamedNotRated)
{
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("small.png"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(90, 90, 90));
    ASSERT_TRUE(image.save(small));
    const QString offCamera = QStringLiteral("330,280;450,280;450,306;330,580");
    const std::vector<std::pair<QStringList, std::string>> cases{
        {{QStringLiteral("--verify-corners"), offCamera},
         "Угол «левый нижний» (330, 580) лежит вне кадра 768×576: углы отмечаются на самом кадре"},
        {{QStringLiteral("--verify-corners"), plateText, QStringLiteral("--image-size"), QStringLiteral("1x1")},
         "Угол «левый верхний» (330, 280) лежит вне кадра 1×1: углы отмечаются на самом кадре"},
        {{QStringLiteral("--verify-corners"), plateText, QStringLiteral("--verify-image"), small},
         "Угол «правый верхний» (450, 280) лежит вне кадра 400×300: углы отмечаются на самом кадре"},
    };
    for (const auto& [args, message] : cases) {
        const CalcRun run = runCalc(QStringList{QStringLiteral("--json")} + args);
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_EQ(verifyMember(run).value(QLatin1String("error")).toString().toStdString(), message);
        EXPECT_FALSE(verifyMember(run).contains(QLatin1String("platePx")));
        const CalcRun plain = runCalc(args);
        EXPECT_NE(plain.out.find("  " + message + "\n"), std::string::npos) << plain.out;
    }
}

// A JPEG cut short decodes with only the decoder's warning: the frame is checked on its size, and
// both outputs say it was read with errors; a whole one says nothing of the kind.
TEST(VerifyCli, AFrameReadWithErrorsIsSaidSoInBothOutputs)
{
    QTemporaryDir dir;
    QImage image(768, 576, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "JPG", 90));
    const QString whole = dir.filePath(QStringLiteral("whole.jpg"));
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    for (const auto& [path, bytes] : {std::pair{whole, jpeg}, std::pair{cut, jpeg.left(jpeg.size() / 2)}}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    const QStringList args{QStringLiteral("--verify-corners"), plateText, QStringLiteral("--verify-image")};
    const CalcRun json = runCalc(QStringList{QStringLiteral("--json")} + args + QStringList{cut});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    const QJsonObject member = verifyMember(json);
    const QString warning = member.value(QLatin1String("frameWarning")).toString();
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Кадр «%1» прочитан с ошибками (Corrupt JPEG data").arg(cut)))
        << warning.toStdString();
    const FrameVerification v =
        verifyFrame(firstPass().record, firstPass().dialogRecord, defaultSettings(), plateCorners, 768, 576);
    ASSERT_TRUE(v.ok()) << v.pose.error;
    EXPECT_EQ(member, cli::verifyToJson(v, warning));
    const CalcRun plain = runCalc(args + QStringList{cut});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    const std::string table = cli::plainVerify(v, warning);
    ASSERT_GE(plain.out.size(), table.size());
    EXPECT_EQ(plain.out.substr(plain.out.size() - table.size()), table);
    EXPECT_NE(table.find("\n  " + warning.toStdString() + "\n"), std::string::npos) << table;

    // Decoder warnings switched off by the user's logging rules are still heard.
    static QTemporaryDir config;
    QProcessEnvironment quiet = test::calcEnvironment({.configHome = config.path()});
    quiet.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.gui.imageio*=false"));
    const CalcRun silenced =
        test::runCalc(QStringList{QStringLiteral("--json")} + args + QStringList{cut}, {.environment = quiet});
    EXPECT_EQ(verifyMember(silenced).value(QLatin1String("frameWarning")).toString(), warning);

    const CalcRun clean = runCalc(QStringList{QStringLiteral("--json")} + args + QStringList{whole});
    EXPECT_EQ(clean.exitCode, 0) << clean.err;
    EXPECT_TRUE(verifyMember(clean).value(QLatin1String("frameWarning")).isNull());
    EXPECT_EQ(runCalc(args + QStringList{whole}).out.find("прочитан с ошибками"), std::string::npos);
}

struct SlipCase {
    const char* name;
    QStringList args;
    const char* part;       // in the one line on standard error
};

void PrintTo(const SlipCase& c, std::ostream* os)
{
    *os << c.name;
}

class VerifySlip : public testing::TestWithParam<SlipCase> {};

TEST_P(VerifySlip, ExitTwoWithOneLineNamingTheOption)
{
    const SlipCase& c = GetParam();
    const CalcRun run = runCalc(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.part), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    VerifyCli, VerifySlip,
    testing::Values(
        SlipCase{"size_without_corners", {"--image-size", "1920x1080"},
                 "--image-size задаётся только вместе с --verify-corners"},
        SlipCase{"three_corners", {"--verify-corners", "1,1;5,1;5,5"}, "--verify-corners"},
        SlipCase{"file_and_size", {"--verify-corners", "1,1;9,1;9,5;1,5", "--verify-image", "x.png", "--image-size",
                                   "10x10"},
                 "--verify-image и --image-size вместе не задаются"},
        SlipCase{"zero_size", {"--verify-corners", "1,1;9,1;9,5;1,5", "--image-size", "0x10"}, "--image-size 0x10"},
        SlipCase{"missing_frame", {"--verify-corners", "1,1;9,1;9,5;1,5", "--verify-image", "/nonexistent/frame.png"},
                 "кадр --verify-image «/nonexistent/frame.png» не открыть"},
        SlipCase{"with_batch", {"--batch", "-", "--verify-corners", "1,1;9,1;9,5;1,5"},
                 "--verify-corners не действует вместе с --batch"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
