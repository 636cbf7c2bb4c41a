// SPDX-License-Identifier: GPL-3.0-or-later
// The report's camera view: a section after the checks with the three rated points, their
// figures in words a reader finds, the frames and crops drawn as vectors (no embedded images), the
// plate bright where the page shows it; no section without checks.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "report_pdf.h"
#include "report_view.h"
#include "text_rules.h"
#include "view_plans.h"

namespace kadrion {
namespace {

QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ReportView : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"pdftoppm", "pdftotext", "pdfimages"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << "poppler-utils are not installed";
        ASSERT_TRUE(dir.isValid());
    }
    ReportContent content(bool withChecks) const
    {
        ReportContent c;
        c.siteName = QStringLiteral("Вид");
        c.time = QDateTime(QDate(2026, 3, 15), QTime(9, 41));
        c.input.inputs = test::defaultInputs();
        c.input.inputs.cameraTypeIndex = 1;
        c.input.inputs.cameraWText = "1920";
        c.input.inputs.cameraHText = "1080";
        c.input.inputs.hStandText = "6";
        c.input.inputs.lText = "20";
        c.input.inputs.vText = "60";
        c.result = recalculate(c.input);
        c.checkSettings.plate = test::ruPlate();
        c.checkSettings.shutterS = 1.0 / 400;
        if (withChecks)
            c.checks = runInstallerChecks(c.result.record, c.result.dialogRecord, c.checkSettings);
        return c;
    }
    QTemporaryDir dir;
};

TEST_F(ReportView, ThreePointsInWordsAndVectors)
{
    const ReportContent c = content(true);
    ASSERT_TRUE(c.checks);
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(c, pdf, &error)) << error.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    EXPECT_TRUE(text.contains(QStringLiteral("Вид с камеры")));
    for (CheckPointId p : {CheckPointId::near, CheckPointId::optimum, CheckPointId::far}) {
        ASSERT_TRUE(c.checks->point(p));
        const QString words = QStringLiteral("%1 точка, %2 м от опоры: символ %3 пикс")
                                  .arg(QString::fromUtf8(pointLabel(p)),
                                       QString::fromStdString(formatFixed(c.checks->point(p)->d, 1)),
                                       QString::fromStdString(formatFixed(c.checks->point(p)->charPx, 1)));
        EXPECT_TRUE(text.contains(words)) << "missing: " << words.toStdString();
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Как прочитает распознаватель")));
    EXPECT_TRUE(text.contains(QStringLiteral("Без смаза")));
    const QString images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_EQ(images.split(u'\n', Qt::SkipEmptyParts).size(), 2) << images.toStdString();
}

TEST_F(ReportView, NoSectionWithoutChecks)
{
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    ASSERT_TRUE(writeReportPdf(content(false), pdf));
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_FALSE(text.contains(QStringLiteral("Вид с камеры")));
}

// The plate's white shows on the page where the optimum point's crop is drawn.
TEST_F(ReportView, ThePlateShowsInTheCrop)
{
    const ReportContent c = content(true);
    const double width = 1000;
    QImage page(int(width), int(reportViewHeight(width)), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        drawReportView(p, QRectF(0, 0, page.width(), page.height()), c);
    }
    // The optimum row's right half, the upper crop: count the plate's light grey.
    const int top = page.height() / 3, bottom = 2 * page.height() / 3;
    int plate = 0;
    const int plateLevel = int(viewGrey::plate * 255);
    for (int y = top; y < bottom; ++y)
        for (int x = page.width() / 2; x < page.width(); ++x)
            if (std::abs(qGray(page.pixel(x, y)) - plateLevel) <= 3)
                ++plate;
    EXPECT_GT(plate, 2000);
}

}  // namespace
}  // namespace kadrion
