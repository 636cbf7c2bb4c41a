// SPDX-License-Identifier: GPL-3.0-or-later
// Every file kadrion-calc writes, against a full disk, a device that is always full, the null
// device, a FIFO and /dev/stdout into a pipe: a failed write exits with 3 and leaves the old
// file as it was; a device or a FIFO is written, never replaced by a regular file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include "calc_process.h"
#include "full_disk.h"
#include "lonely_fifo.h"

namespace {

using kadrion::test::Device;
using kadrion::test::FullDisk;

const QString calcPath = QStringLiteral(KADRION_CALC_PATH);

using kadrion::test::CalcRun;

QTemporaryDir& scratchDir()
{
    static QTemporaryDir dir;
    return dir;
}

QProcessEnvironment environment()
{
    return kadrion::test::calcEnvironment({
        .configHome = scratchDir().filePath(QStringLiteral("config")),
        .runtimeDir = scratchDir().path(),
        .removeDisplay = true,
        .platform = kadrion::test::CalcEnvironment::Platform::Unset,
    });
}

// `command` is kadrion-calc or a wrapper that starts it (see FullDisk::command).
CalcRun run(const QStringList& command)
{
    return kadrion::test::runProgram(command.front(), command.mid(1), {.environment = environment()});
}

CalcRun runCalc(const QStringList& args)
{
    return run(QStringList{calcPath} + args);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

QString batchInput()
{
    const QString path = scratchDir().filePath(QStringLiteral("sites.csv"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("name,H,L\nA,3,20\nB,4,25\n");
    return path;
}

// Where a picture drawn beside the file under test goes: a null device, so that on a full disk
// (or under the file-size limit) only the file under test fails.
QString sidePicture()
{
    static const QString null = [] {
        const QString made = kadrion::test::deviceNode(scratchDir().path(), Device::Null);
        return made.isEmpty() ? QStringLiteral("/dev/null") : made;
    }();
    return null;
}

// One writer: its options with the target path in place of {}, and how its good output begins.
struct Writer {
    const char* name;
    QStringList args;
    QByteArray begins;
};

void PrintTo(const Writer& writer, std::ostream* os)
{
    *os << writer.name;
}

QStringList withTarget(const Writer& writer, const QString& target)
{
    QStringList args;
    for (const QString& arg : writer.args)
        args << (arg == QLatin1String("{}") ? target
                 : arg == QLatin1String("{csv}") ? batchInput()
                 : arg == QLatin1String("{png}") ? sidePicture()
                                                 : arg);
    return args;
}

const Writer kWriters[] = {
    {"SaveSite", {QStringLiteral("--H"), QStringLiteral("5"), QStringLiteral("--save-site"), QStringLiteral("{}")},
     QByteArray("{")},
    {"BatchOut", {QStringLiteral("--batch"), QStringLiteral("{csv}"), QStringLiteral("--out"), QStringLiteral("{}")},
     QByteArray("name,")},
    {"BatchJsonOut",
     {QStringLiteral("--batch"), QStringLiteral("{csv}"), QStringLiteral("--json"), QStringLiteral("--out"),
      QStringLiteral("{}")},
     QByteArray("{")},
    {"RenderScheme", {QStringLiteral("--render-scheme"), QStringLiteral("{}")}, QByteArray("\x89PNG")},
    {"RenderCamera", {QStringLiteral("--render-camera"), QStringLiteral("{}")}, QByteArray("\x89PNG")},
    {"TextBoxes",
     {QStringLiteral("--render-table"), QStringLiteral("{png}"), QStringLiteral("--text-boxes"), QStringLiteral("{}")},
     QByteArray("{")},
    {"Report", {QStringLiteral("--report"), QStringLiteral("{}")}, QByteArray("%PDF")},
    {"Map", {QStringLiteral("--map"), QStringLiteral("{}"), QStringLiteral("--map-grid"), QStringLiteral("4x3")},
     QByteArray("\x89PNG")},
};

class EveryCalcWriter : public ::testing::TestWithParam<Writer> {};

TEST_P(EveryCalcWriter, AFullDiskExitsWithThreeAndKeepsTheOldFile)
{
    FullDisk disk(QStringLiteral("old.out"), QByteArray("old bytes"));
    const CalcRun result = run(disk.command(calcPath, withTarget(GetParam(), disk.oldPath())));
    EXPECT_EQ(result.exitCode, 3) << result.err;
    const std::string said = QStringLiteral("kadrion-calc: Файл «%1» не записан: %2\n")
                                 .arg(disk.oldPath(), disk.expectedReason())
                                 .toStdString();
    // One line, in Russian: no library's own English report beside it.
    EXPECT_EQ(result.err, said);
    EXPECT_EQ(fileBytes(disk.oldPath()), QByteArray("old bytes"));
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("old.out")});
}

TEST_P(EveryCalcWriter, AnAlwaysFullDeviceExitsWithThreeAndStaysADevice)
{
    QTemporaryDir dir;
    const QString full = kadrion::test::deviceNode(dir.path(), Device::Full);
    if (full.isEmpty())
        GTEST_SKIP() << "no device node can be made here";
    const CalcRun result = runCalc(withTarget(GetParam(), full));
    EXPECT_EQ(result.exitCode, 3) << result.err;
    const std::string said = QStringLiteral("kadrion-calc: Файл «%1» не записан: Нет места на диске\n")
                                 .arg(full)
                                 .toStdString();
    EXPECT_EQ(result.err, said);
    EXPECT_TRUE(kadrion::test::isCharacterDevice(full));
}

TEST_P(EveryCalcWriter, TheNullDeviceStaysADevice)
{
    QTemporaryDir dir;
    const QString null = kadrion::test::deviceNode(dir.path(), Device::Null);
    if (null.isEmpty())
        GTEST_SKIP() << "no device node can be made here";
    const CalcRun result = runCalc(withTarget(GetParam(), null));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(kadrion::test::isCharacterDevice(null));
}

TEST_P(EveryCalcWriter, AFifoWithAReaderGetsTheWholeOutput)
{
    QTemporaryDir dir;
    kadrion::test::FifoReader reader(dir.path(), QStringLiteral("pipe"));
    ASSERT_TRUE(reader.made());
    const CalcRun result = runCalc(withTarget(GetParam(), reader.path()));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const QByteArray got = reader.take();
    EXPECT_TRUE(got.startsWith(GetParam().begins)) << got.left(40).toStdString();
    EXPECT_FALSE(QFileInfo(reader.path()).isFile());
}

// /dev/stdout is the pipe QProcess reads: the output arrives there, after anything printed first.
TEST_P(EveryCalcWriter, DevStdoutIntoAPipeWorks)
{
    const CalcRun result = runCalc(withTarget(GetParam(), QStringLiteral("/dev/stdout")));
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const QByteArray out = QByteArray::fromStdString(result.out);
    EXPECT_NE(out.indexOf(GetParam().begins), -1) << out.left(80).toStdString();
    EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/stdout")).isSymLink() || !QFileInfo(QStringLiteral("/dev/stdout")).isFile());
}

// No reader: refused with the reason at once, not waited on; the FIFO stays a FIFO.
TEST_P(EveryCalcWriter, AFifoWithNoReaderIsRefused)
{
    QTemporaryDir dir;
    kadrion::test::LonelyFifo fifo(dir.path(), QStringLiteral("pipe"));
    ASSERT_TRUE(fifo.made());
    const CalcRun result = runCalc(withTarget(GetParam(), fifo.path()));
    EXPECT_FALSE(fifo.writerWaited());
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_EQ(result.err, QStringLiteral("kadrion-calc: Файл «%1» не записан: Канал никто не читает\n")
                              .arg(fifo.path())
                              .toStdString());
    EXPECT_FALSE(QFileInfo(fifo.path()).isFile());
}

TEST_P(EveryCalcWriter, ASymlinkLoopIsRefusedAndStaysALink)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.out"));
    const QString b = dir.filePath(QStringLiteral("b.out"));
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    const CalcRun result = runCalc(withTarget(GetParam(), a));
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_EQ(result.err, QStringLiteral("kadrion-calc: Файл «%1» не записан: Слишком много символических ссылок\n")
                              .arg(a)
                              .toStdString());
    EXPECT_TRUE(QFileInfo(a).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{QStringLiteral("a.out"), QStringLiteral("b.out")}));
}

// A path is shown as the other texts from outside are: an ESC in it must not reach the terminal.
TEST_P(EveryCalcWriter, AControlCharacterInThePathIsShownEscaped)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("\x1b[31mнет\tпапки/out"));
    const CalcRun result = runCalc(withTarget(GetParam(), target));
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_EQ(result.err, QStringLiteral("kadrion-calc: Файл «%1/\\x1b[31mнет\\tпапки/out» не записан: Папка не найдена\n")
                              .arg(dir.path())
                              .toStdString());
}

// "-" is standard output: the file arrives there alone (the pass's text gives way), and no file
// named "-" appears.
TEST_P(EveryCalcWriter, TheDashIsStandardOutput)
{
    QTemporaryDir dir;
    const CalcRun result = kadrion::test::runProgram(calcPath, withTarget(GetParam(), QStringLiteral("-")),
                                                     {.environment = environment(), .workingDirectory = dir.path()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(QByteArray::fromStdString(result.out).startsWith(GetParam().begins)) << result.out.substr(0, 80);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

// A terminal as standard output: a PNG or a PDF is refused in one line before anything is
// computed, and nothing reaches the terminal; a text file is written there.
TEST_P(EveryCalcWriter, ABinaryFileIsRefusedOnATerminal)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
        GTEST_SKIP() << "no terminal can be opened here";
    const QString terminal = QString::fromLocal8Bit(::ptsname(master));
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setStandardOutputFile(terminal);
    process.start(calcPath, withTarget(GetParam(), QStringLiteral("-")));
    ASSERT_TRUE(process.waitForFinished(60000));
    const std::string err = process.readAllStandardError().toStdString();
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    std::string shown;
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        shown.append(buffer, std::size_t(n));
    ::close(master);
    const bool binary = GetParam().begins.startsWith("\x89PNG") || GetParam().begins.startsWith("%PDF");
    if (binary) {
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_EQ(err, "kadrion-calc: --" + GetParam().args.at(GetParam().args.indexOf(QStringLiteral("{}")) - 1).mid(2).toStdString()
                           + " -: двоичный файл не выводится в терминал; направьте стандартный вывод в файл или в "
                             "канал (см. kadrion-calc --help)\n");
        EXPECT_EQ(shown, "");
    } else {
        EXPECT_EQ(process.exitCode(), 0) << err;
        EXPECT_TRUE(kadrion::test::contains(shown, GetParam().begins.toStdString())) << shown.substr(0, 80);
    }
}

INSTANTIATE_TEST_SUITE_P(Writers, EveryCalcWriter, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// The batch's results replace the old file only once every row is written; a bad header (a
// usage error) leaves it alone too and is not reported as a write failure.
TEST(BatchOut, AnUnusableInputLeavesTheOldResults)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("results.csv"));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old results");
    f.close();
    const QString input = dir.filePath(QStringLiteral("bad.csv"));
    QFile in(input);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("name,nonsense\nA,1\n");
    in.close();
    const CalcRun result = runCalc({QStringLiteral("--batch"), input, QStringLiteral("--out"), out});
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_EQ(result.err.find("не записан"), std::string::npos) << result.err;
    EXPECT_EQ(fileBytes(out), QByteArray("old results"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("bad.csv"), QStringLiteral("results.csv")}));
}

}  // namespace
