// SPDX-License-Identifier: GPL-3.0-or-later
// The outputs in English: the report's own texts (headings, table heads, the checks' and lanes'
// sections, the page footer, the closing note), the proposed names and the save notices. The
// texts the report takes from the core (labels, warnings) are the core's to translate and are
// not asserted here.
#include "report_pdf.h"
#include "test_support.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "checks.h"
#include "input_fields.h"
#include "language.h"
#include "lanes.h"

namespace kadrion::test {
namespace {

const QDateTime kMarch15(QDate(2026, 3, 15), QTime(9, 41, 0));

QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

class EnglishOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(i18n::setLanguage(i18n::Language::english).isEmpty());
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { i18n::setLanguage(i18n::Language::russian); }

    // A good first-run pass with checks against a profile and plate named here, and two lanes.
    ReportContent content(const QString& site) const
    {
        ReportContent c;
        c.siteName = site;
        c.time = kMarch15;
        c.input.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
        c.result = recalculate(c.input);
        RecognizerProfile profile;
        profile.id = "test";
        profile.name = "Test profile";
        profile.setRule(RuleId::minPlatePx, RuleLimit{1000, std::nullopt});   // fails
        c.checkSettings.profile = profile;
        c.checkSettings.plate = PlateStandard{"ru", "Test plate", 0.52, 0.112, 0.058, 0.009, 30.0};
        c.checks = runInstallerChecks(c.result.record, c.result.dialogRecord, c.checkSettings);
        const std::vector<VehicleClass> classes{{"car", "car", 1.5, 1.8, 4.5}};
        c.lanes = analyseLanes(c.result.record, c.result.dialogRecord, c.checkSettings, *c.checks,
                               LaneSettings{2, {}, {}}, classes);
        return c;
    }

    QTemporaryDir dir;
};

TEST_F(EnglishOutput, ReportSpeaksEnglishInItsOwnTexts)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    const ReportContent report = content(QStringLiteral("North gate"));
    ASSERT_TRUE(report.result.ok);
    const QString pdf = dir.filePath(QStringLiteral("en.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(report, pdf, &error)) << error.toStdString();
    const QString text = pdfText(pdf);
    for (const char* part :
         {"Licence-plate recognition camera installation", "Site: North gate", "Date: 15.03.2026 09:41",
          "Inputs Parameter Value", "Warnings and advice", "No calculation warnings.",
          "Details are in the \"Installation check\" section.", "Camera image and installation sketch",
          "Installation check", "Recognition profile: \"Test profile\"; plate standard: \"Test plate\"; shutter 1/74.",
          "Rule", "Limit Rating", "What to change:", "Lanes and obstructions",
          "Road edge 0.75 m from the pole, plate 0.50 m above the road.", "Lane Readable stretch Frames State",
          "1 (planned)", "Vehicle ahead Gap at the optimum, m In traffic In a queue", "Lumvero Kadrion · page 1",
          "The calculation assumes a level road", "the path dL is measured on a 621 × 368 px road scheme",
          "The installation check follows the rules of profile \"Test profile\" for \"Test plate\" plates"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << "missing: " << part << "\nin: " << text.toStdString();
    for (const char* russian : {"Площадка", "Исходные данные", "Что изменить", "страница", "Полосы и помехи"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(russian))) << russian;
}

TEST_F(EnglishOutput, ProposedNamesAndNoticesAreEnglish)
{
    EXPECT_EQ(proposedReportName(QString(), kMarch15), QStringLiteral("Lumvero-Kadrion[15.03.2026_09-41-00].pdf"));
    EXPECT_EQ(proposedSiteReportName(QString(), kMarch15), QStringLiteral("Site — 15.03.2026.pdf"));
    EXPECT_EQ(proposedSnapshotName(QStringLiteral("South"), kMarch15), QStringLiteral("Lumvero-Kadrion[South].jpg"));

    NoticeLog notices;
    const QString target = dir.filePath(QStringLiteral("site.pdf"));
    FakeFileChooser chooser(target);
    EXPECT_EQ(saveReportPdf(content(QStringLiteral("South")), nullptr, chooser, [] { return kMarch15; },
                            notices.sink()),
              SaveResult::Saved);
    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Report saved: ") + QDir::toNativeSeparators(target)});

    notices.texts.clear();
    const QString unwritable = dir.filePath(QStringLiteral("site.pdf/x.pdf"));
    FakeFileChooser bad(unwritable);
    EXPECT_EQ(saveReportPdf(content(QString()), nullptr, bad, [] { return kMarch15; }, notices.sink()),
              SaveResult::Failed);
    ASSERT_EQ(notices.texts.size(), 1);
    EXPECT_TRUE(notices.texts[0].startsWith(QStringLiteral("Report not saved! "))) << notices.texts[0].toStdString();
    EXPECT_TRUE(notices.texts[0].contains(QDir::toNativeSeparators(unwritable)));

    notices.texts.clear();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString jpeg = dir.filePath(QStringLiteral("shot.jpg"));
    FakeFileChooser jpegChooser(jpeg);
    EXPECT_EQ(saveSnapshotJpeg(picture, nullptr, QString(), jpegChooser, [] { return kMarch15; }, notices.sink()),
              SaveResult::Saved);
    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Snapshot saved: ") + QDir::toNativeSeparators(jpeg)});
    EXPECT_EQ(writeSnapshotJpeg(QImage(), jpeg).error.left(6), QStringLiteral("File \""));
}

// Back in Russian, the same calls give the Russian texts: the language is not left behind.
TEST_F(EnglishOutput, RussianAgainAfterSwitchingBack)
{
    i18n::setLanguage(i18n::Language::russian);
    EXPECT_EQ(proposedReportName(QString(), kMarch15), QStringLiteral("Lumvero-Кадрион[15.03.2026_09-41-00].pdf"));
    EXPECT_EQ(proposedSiteReportName(QString(), kMarch15), QStringLiteral("Площадка — 15.03.2026.pdf"));
}

}  // namespace
}  // namespace kadrion::test
