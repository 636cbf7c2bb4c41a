// SPDX-License-Identifier: GPL-3.0-or-later
// The report's sun page: the place and heading it was reckoned for, the calendar in the kinds'
// colours, the periods (the longest lists cut with a count) and the hours; none without a sun.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "report_pdf.h"
#include "sun_calendar.h"
#include "validation.h"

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

// A year with 30 one-day sun-in-frame periods, a week apart, at 8:00-8:30.
GlareYear weeklyYear()
{
    GlareYear y;
    y.year = 2026;
    y.days = 365;
    y.slotsPerDay = 288;
    y.valid = true;
    y.cells.assign(365 * 288, 0);
    for (int k = 0; k < 30; ++k) {
        const int day = 7 * k;
        for (int s = 96; s < 102; ++s)
            y.cells[day * 288 + s] = glareBit(GlareKind::inFrame);
        y.periods.push_back({GlareKind::inFrame, civilFromDays(daysFromCivil(2026, 1, 1) + day),
                             civilFromDays(daysFromCivil(2026, 1, 1) + day), 8 * 60, 8 * 60 + 30});
    }
    y.hours[0] = 15;
    return y;
}

TEST(ReportSun, PageWithTheCalendarPeriodsAndHours)
{
    for (const char* tool : {"pdftoppm", "pdftotext"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    ReportContent c;
    c.siteName = QStringLiteral("Восток");
    c.time = QDateTime(QDate(2026, 3, 15), QTime(9, 41));
    c.input.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
    c.result = recalculate(c.input);
    ASSERT_TRUE(c.result.ok);
    const QString without = dir.filePath(QStringLiteral("without.pdf"));
    QString error;
    ASSERT_TRUE(writeReportPdf(c, without, &error)) << error.toStdString();
    EXPECT_FALSE(runTool(QStringLiteral("pdftotext"), {without, QStringLiteral("-")}).contains(QStringLiteral("Солнце против камеры")));

    c.sun = ReportSun{weeklyYear(), QStringLiteral("55.752200, 37.615600"), QStringLiteral("Europe/Moscow"),
                      QStringLiteral("камера смотрит на азимут 90°")};
    const QString pdf = dir.filePath(QStringLiteral("sun.pdf"));
    ASSERT_TRUE(writeReportPdf(c, pdf, &error)) << error.toStdString();
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    for (const QString& part :
         {QStringLiteral("Солнце против камеры в 2026 году"),
          QStringLiteral("Место: 55.752200, 37.615600; время: Europe/Moscow; камера смотрит на азимут 90°."),
          QStringLiteral("1 января, 8:00–8:30: солнце в кадре"), QStringLiteral("и ещё периодов: 6"),
          QStringLiteral("Часов в год: солнце в кадре 15, солнце у края кадра 0")})
        EXPECT_TRUE(text.contains(part)) << "missing: " << part.toStdString();
    // The 25th period is cut: only 24 are listed.
    EXPECT_FALSE(text.contains(QStringLiteral("25 июня, 8:00")));

    // The calendar's red shows on the page that has the title.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-png"), pdf, prefix});
    int red = 0;
    const QColor inFrame = glareLook(GlareKind::inFrame).colour;
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("page*.png")})) {
        const QImage page(dir.filePath(name));
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor p = page.pixelColor(x, y);
                red += std::abs(p.red() - inFrame.red()) < 40 && p.green() < 60 && p.blue() < 60;
            }
    }
    EXPECT_GT(red, 10);
}

}  // namespace
}  // namespace kadrion
