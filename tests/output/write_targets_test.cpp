// SPDX-License-Identifier: GPL-3.0-or-later
// The window's JPEG picture and the PDF report against a full disk, a device that is always full,
// the null device and a FIFO: a failed write keeps the old file, a device stays a device.
#include "report_pdf.h"
#include "save_jpeg.h"
#include "test_support.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "full_disk.h"
#include "lonely_fifo.h"
#include "validation.h"

namespace kadrion {
namespace {

using test::Device;
using test::FullDisk;
using test::FakeFileChooser;
using test::NoticeLog;
using test::fileBytes;

const QDateTime kNoon(QDate(2026, 3, 15), QTime(12, 0));

bool saveJpeg(const QString& path, QString* error)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    FakeFileChooser chooser(path);
    NoticeLog notices;
    const bool saved =
        saveSnapshotJpeg(image, nullptr, QString(), chooser, [] { return kNoon; }, notices.sink()) == SaveResult::Saved;
    if (error && !notices.texts.isEmpty())
        *error = notices.texts.front();
    return saved;
}

bool saveReport(const QString& path, QString* error)
{
    ReportContent c;
    c.siteName = QStringLiteral("Север");
    c.time = kNoon;
    c.input.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
    c.result = recalculate(c.input);
    return writeReportPdf(c, path, error);
}

struct Writer {
    const char* name;
    std::function<bool(const QString&, QString*)> write;
    QByteArray begins;
    bool saysTheReason;  // the window's snapshot notice stays the short one
};

void PrintTo(const Writer& writer, std::ostream* os)
{
    *os << writer.name;
}

const Writer kWriters[] = {
    {"Jpeg", saveJpeg, QByteArray("\xFF\xD8\xFF"), false},
    {"Pdf", saveReport, QByteArray("%PDF-"), true},
};

class OutputWriter : public ::testing::TestWithParam<Writer> {};

TEST_P(OutputWriter, AFullDiskKeepsTheOldFile)
{
    FullDisk disk(QStringLiteral("old.out"), QByteArray("old bytes"));
    QString error;
    EXPECT_FALSE(disk.whileFull([&] { return GetParam().write(disk.oldPath(), &error); }));
    if (GetParam().saysTheReason) {
        EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: %2").arg(disk.oldPath(), disk.expectedReason()));
    }
    EXPECT_EQ(fileBytes(disk.oldPath()), QByteArray("old bytes"));
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("old.out")});
}

TEST_P(OutputWriter, AnAlwaysFullDeviceFailsAndStaysADevice)
{
    QTemporaryDir dir;
    const QString full = test::deviceNode(dir.path(), Device::Full);
    if (full.isEmpty())
        GTEST_SKIP() << "no device node can be made here";
    QString error;
    EXPECT_FALSE(GetParam().write(full, &error));
    if (GetParam().saysTheReason) {
        EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: Нет места на диске").arg(full));
    }
    EXPECT_TRUE(test::isCharacterDevice(full));
}

TEST_P(OutputWriter, TheNullDeviceStaysADevice)
{
    QTemporaryDir dir;
    const QString null = test::deviceNode(dir.path(), Device::Null);
    if (null.isEmpty())
        GTEST_SKIP() << "no device node can be made here";
    QString error;
    EXPECT_TRUE(GetParam().write(null, &error)) << error.toStdString();
    EXPECT_TRUE(test::isCharacterDevice(null));
}

TEST_P(OutputWriter, AFifoWithAReaderGetsTheWholeFile)
{
    QTemporaryDir dir;
    test::FifoReader reader(dir.path(), QStringLiteral("pipe"));
    ASSERT_TRUE(reader.made());
    QString error;
    EXPECT_TRUE(GetParam().write(reader.path(), &error)) << error.toStdString();
    EXPECT_TRUE(reader.take().startsWith(GetParam().begins));
    EXPECT_FALSE(QFileInfo(reader.path()).isFile());
}

// No reader: refused at once, not waited on; the FIFO stays a FIFO.
TEST_P(OutputWriter, AFifoWithNoReaderIsRefused)
{
    QTemporaryDir dir;
    test::LonelyFifo fifo(dir.path(), QStringLiteral("pipe"));
    ASSERT_TRUE(fifo.made());
    QString error;
    EXPECT_FALSE(GetParam().write(fifo.path(), &error));
    EXPECT_FALSE(fifo.writerWaited());
    if (GetParam().saysTheReason) {
        EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: Канал никто не читает").arg(fifo.path()));
    }
    EXPECT_FALSE(QFileInfo(fifo.path()).isFile());
}

TEST_P(OutputWriter, ASymlinkLoopIsRefusedAndStaysALink)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.out"));
    const QString b = dir.filePath(QStringLiteral("b.out"));
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    QString error;
    EXPECT_FALSE(GetParam().write(a, &error));
    if (GetParam().saysTheReason) {
        EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: Слишком много символических ссылок").arg(a));
    }
    EXPECT_TRUE(QFileInfo(a).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{QStringLiteral("a.out"), QStringLiteral("b.out")}));
}

// Through the save flow on a full disk: the notice keeps its old start, names the file and says
// why, and the old file is still whole.
TEST(SaveNotice, AFullDiskIsNamedInTheNoticeAndTheOldFileStays)
{
    const struct {
        const char* label;
        QString failedStart;
        std::function<SaveResult(SaveFileChooser&, const NoticeSink&)> save;
    } cases[] = {
        {"jpeg", QStringLiteral("Снимок не сохранен!"),
         [](SaveFileChooser& chooser, const NoticeSink& sink) {
             QImage image(64, 48, QImage::Format_RGB32);
             image.fill(QColor(30, 120, 200));
             return saveSnapshotJpeg(image, nullptr, QString(), chooser, [] { return kNoon; }, sink);
         }},
        {"pdf", QStringLiteral("Отчёт не сохранен!"),
         [](SaveFileChooser& chooser, const NoticeSink& sink) {
             ReportContent c;
             c.input.inputs = inputsFromSettings(ViewFlags{}, defaultRecord());
             c.result = recalculate(c.input);
             return saveReportPdf(c, nullptr, chooser, [] { return kNoon; }, sink);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        FullDisk disk(QStringLiteral("old.out"), QByteArray("old bytes"));
        FakeFileChooser chooser(disk.oldPath());
        NoticeLog notices;
        EXPECT_EQ(disk.whileFull([&] { return c.save(chooser, notices.sink()); }), SaveResult::Failed);
        EXPECT_EQ(notices.texts, QStringList{c.failedStart + QStringLiteral(" Файл «%1» не записан: %2")
                                                                   .arg(disk.oldPath(), disk.expectedReason())});
        EXPECT_EQ(fileBytes(disk.oldPath()), QByteArray("old bytes"));
        EXPECT_EQ(disk.names(), QStringList{QStringLiteral("old.out")});
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, OutputWriter, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadrion
