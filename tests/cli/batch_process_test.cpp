// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-calc --batch as a process: the report files' names as the file system has them, and
// spreadsheets saved as UTF-16 read as such.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

#include "calc_process.h"

namespace {

using kadrion::test::CalcRun;

// A private configuration folder and no display.
class BatchProcess : public ::testing::Test {
protected:
    CalcRun run(const QStringList& args) const
    {
        return kadrion::test::runCalc(args, {.environment = kadrion::test::calcEnvironment({
                                                 .configHome = config.path(),
                                                 .runtimeDir = runtime.path(),
                                                 .platform = kadrion::test::CalcEnvironment::Platform::Offscreen,
                                             }),
                                             .workingDirectory = work.path(),
                                             .finishTimeoutMs = 60000});
    }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(work.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    QTemporaryDir config;
    QTemporaryDir runtime;
    QTemporaryDir work;
};

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST_F(BatchProcess, ReportFilesAreNamedByWholeCharactersWithoutControls)
{
    const std::string grin = "\xF0\x9F\x98\x80";
    // Forty emoji after a letter are 81 UTF-16 units: a cut at 80 units split the last one.
    write(QStringLiteral("sites.csv"),
          QByteArray::fromStdString("name,H\na" + repeated(grin, 40) + ",3\nexe.\xE2\x80\xAEtxt\x7F,3\n"));
    const CalcRun r = run({QStringLiteral("--batch"), QStringLiteral("sites.csv"), QStringLiteral("--out"),
                           QStringLiteral("results.csv"), QStringLiteral("--report-dir"), QStringLiteral("reports")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    QStringList names = QDir(work.filePath(QStringLiteral("reports"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names, (QStringList{QString::fromStdString("2-a" + repeated(grin, 40) + ".pdf"),
                                  QStringLiteral("3-exe.txt.pdf")}));
}

// A batch that ends with 1 says why on standard error, in one line, whatever the output; one
// whose rows all plan says nothing.
TEST_F(BatchProcess, InvalidRowsAreCountedInOneLine)
{
    write(QStringLiteral("sites.csv"), "name,H,L\na,3,20\nb,-,20\nc,30,5\nd,4,20\n");
    for (const QStringList& output : {QStringList{}, QStringList{QStringLiteral("--json")},
                                      QStringList{QStringLiteral("--out"), QStringLiteral("results.csv")}}) {
        const CalcRun r = run(QStringList{QStringLiteral("--batch"), QStringLiteral("sites.csv")} + output);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err, "kadrion-calc: строк с неверными параметрами: 2 из 4 (почему — в столбце message)\n")
            << output.join(u' ').toStdString();
    }
    write(QStringLiteral("good.csv"), "name,H\na,3\n");
    const CalcRun good = run({QStringLiteral("--batch"), QStringLiteral("good.csv")});
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_EQ(good.err, "");
}

TEST_F(BatchProcess, Utf16SpreadsheetIsRead)
{
    // As a spreadsheet's "Unicode text" saves it: a byte order mark, little endian, tabs.
    const QString text = QStringLiteral("name\tH\r\nСевер\t3\r\n");
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    write(QStringLiteral("sites.txt"), bytes);
    const CalcRun r = run({QStringLiteral("--batch"), QStringLiteral("sites.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(kadrion::test::contains(r.out, "\r\nСевер\t3\t")) << r.out;
}

}  // namespace
