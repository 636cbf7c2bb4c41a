// SPDX-License-Identifier: GPL-3.0-or-later
// Writing files so that nothing is lost: every writer of this library against a full disk, a
// device that is always full, the null device, a FIFO, and the Russian reasons it gives.
#include "safe_write.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>

#include "full_disk.h"
#include "lonely_fifo.h"
#include "site_file.h"

namespace kadrion::data {
namespace {

using test::Device;
using test::FullDisk;

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

struct Writer {
    const char* name;
    std::function<bool(const QString& path, QString& error)> write;
    std::function<QByteArray()> expected;  // what a good write leaves
};

void PrintTo(const Writer& writer, std::ostream* os)
{
    *os << writer.name;
}

const Writer kWriters[] = {
    {"bytes", [](const QString& p, QString& e) { return writeFileSafely(p, QByteArray("new bytes"), e); },
     [] { return QByteArray("new bytes"); }},
    // Small pieces, as the batch and the image writers send them: each is checked, not only the last.
    {"pieces",
     [](const QString& p, QString& e) {
         return writeFileSafely(
             p,
             [](QIODevice& d) {
                 for (const char* piece : {"a,b\n", "1,2\n", "3,4\n"})
                     if (d.write(piece) != qint64(qstrlen(piece)))
                         return false;
                 return true;
             },
             e);
     },
     [] { return QByteArray("a,b\n1,2\n3,4\n"); }},
    {"site", [](const QString& p, QString& e) { return saveSiteFile(defaultSite(), p, e); },
     [] { return writeSite(defaultSite()); }},
};

class EveryWriter : public ::testing::TestWithParam<Writer> {};

// On a full disk the old file keeps its bytes, no temporary file is left and the reason is said.
TEST_P(EveryWriter, AFullDiskKeepsTheOldFile)
{
    FullDisk disk(QStringLiteral("old.kadrion"), QByteArray("old bytes"));
    QString error;
    EXPECT_FALSE(disk.whileFull([&] { return GetParam().write(disk.oldPath(), error); }));
    EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: %2").arg(disk.oldPath(), disk.expectedReason()));
    EXPECT_EQ(fileBytes(disk.oldPath()), QByteArray("old bytes"));
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("old.kadrion")});

    // A new file on the full disk is not left behind empty.
    const QString fresh = QDir(disk.dir()).filePath(QStringLiteral("new.kadrion"));
    EXPECT_FALSE(disk.whileFull([&] { return GetParam().write(fresh, error); }));
    EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: %2").arg(fresh, disk.expectedReason()));
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("old.kadrion")});
}

TEST_P(EveryWriter, AnAlwaysFullDeviceFailsAndStaysADevice)
{
    QTemporaryDir dir;
    const QString full = test::deviceNode(dir.path(), Device::Full);
    if (full.isEmpty())
        GTEST_SKIP() << "no device node can be made here";
    QString error;
    EXPECT_FALSE(GetParam().write(full, error));
    EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: Нет места на диске").arg(full));
    EXPECT_TRUE(test::isCharacterDevice(full));
}

TEST_P(EveryWriter, TheNullDeviceTakesTheBytesAndStaysADevice)
{
    QTemporaryDir dir;
    const QString null = test::deviceNode(dir.path(), Device::Null);
    if (null.isEmpty())
        GTEST_SKIP() << "no device node can be made here";
    QString error;
    EXPECT_TRUE(GetParam().write(null, error)) << error.toStdString();
    EXPECT_TRUE(test::isCharacterDevice(null));
}

TEST_P(EveryWriter, AFifoWithAReaderGetsEveryByte)
{
    QTemporaryDir dir;
    test::FifoReader reader(dir.path(), QStringLiteral("pipe"));
    ASSERT_TRUE(reader.made());
    QString error;
    EXPECT_TRUE(GetParam().write(reader.path(), error)) << error.toStdString();
    EXPECT_EQ(reader.take(), GetParam().expected());
    EXPECT_FALSE(QFileInfo(reader.path()).isFile());
}

// No reader: refused at once with the reason, not waited on, and the FIFO stays a FIFO.
TEST_P(EveryWriter, AFifoWithNoReaderIsRefused)
{
    QTemporaryDir dir;
    test::LonelyFifo fifo(dir.path(), QStringLiteral("pipe"));
    ASSERT_TRUE(fifo.made());
    QString error;
    EXPECT_FALSE(GetParam().write(fifo.path(), error));
    EXPECT_FALSE(fifo.writerWaited());
    EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: Канал никто не читает").arg(fifo.path()));
    EXPECT_FALSE(QFileInfo(fifo.path()).isFile());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
              QStringList{QStringLiteral("pipe")});
}

// Links that lead round in a circle name no file: refused, and the links stay links.
TEST_P(EveryWriter, ASymlinkLoopIsRefusedAndStaysALink)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.kadrion"));
    const QString b = dir.filePath(QStringLiteral("b.kadrion"));
    ASSERT_TRUE(QFile::link(b, a));
    ASSERT_TRUE(QFile::link(a, b));
    QString error;
    EXPECT_FALSE(GetParam().write(a, error));
    EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: Слишком много символических ссылок").arg(a));
    EXPECT_TRUE(QFileInfo(a).isSymLink());
    EXPECT_EQ(QFileInfo(a).symLinkTarget(), b);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
              (QStringList{QStringLiteral("a.kadrion"), QStringLiteral("b.kadrion")}));
}

TEST_P(EveryWriter, AGoodWriteReplacesTheFileAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.kadrion"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old bytes, longer than some of the new ones");
    old.close();
    QString error;
    EXPECT_TRUE(GetParam().write(path, error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(fileBytes(path), GetParam().expected());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("a.kadrion")});
}

TEST_P(EveryWriter, PathsThatCannotBeAFileSayWhy)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString missing = dir.filePath(QStringLiteral("нет/a.kadrion"));
    const QString folder = dir.filePath(QStringLiteral("sub"));
    QString error;
    EXPECT_FALSE(GetParam().write(missing, error));
    EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: Папка не найдена").arg(missing));
    EXPECT_FALSE(GetParam().write(folder, error));
    EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: Это папка, а не файл").arg(folder));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

INSTANTIATE_TEST_SUITE_P(Writers, EveryWriter, ::testing::ValuesIn(kWriters),
                         [](const auto& info) { return std::string(info.param.name); });

// A writer that gives up with no device error (an image it cannot encode) says its own reason.
TEST(SafeWrite, AWriterThatGivesUpKeepsTheOldFileWithItsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("map.png"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old picture");
    old.close();
    QString error;
    EXPECT_FALSE(writeFileSafely(
        path, [](QIODevice& d) { return d.write("half") == 4 && false; }, error,
        WriteOptions{false, [] { return QStringLiteral("не удалось закодировать PNG"); }}));
    EXPECT_EQ(error, QStringLiteral("Файл «%1» не записан: не удалось закодировать PNG").arg(path));
    EXPECT_EQ(fileBytes(path), QByteArray("old picture"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("map.png")});
}

// "-" is a file of that name unless the caller lets it mean standard output.
TEST(SafeWrite, ADashIsAFileNameByDefault)
{
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QString error;
    const bool ok = writeFileSafely(QStringLiteral("-"), QByteArray("x"), error);
    QDir::setCurrent(before);
    EXPECT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(fileBytes(dir.filePath(QStringLiteral("-"))), QByteArray("x"));
}

struct ReasonCase {
    int number;
    const char* reason;
};

void PrintTo(const ReasonCase& c, std::ostream* os)
{
    *os << "errno " << c.number;
}

class OsReasons : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(OsReasons, AreRussian)
{
    EXPECT_EQ(osErrorReason(GetParam().number), QString::fromUtf8(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(Table, OsReasons,
                         ::testing::Values(ReasonCase{ENOSPC, "Нет места на диске"},
                                           ReasonCase{EDQUOT, "Нет места на диске"},
                                           ReasonCase{EACCES, "Нет доступа"}, ReasonCase{EPERM, "Нет доступа"},
                                           ReasonCase{EROFS, "Файловая система только для чтения"},
                                           ReasonCase{ENOENT, "Файл не найден"},
                                           ReasonCase{EISDIR, "Это папка, а не файл"},
                                           ReasonCase{EFBIG, "Файл слишком велик"},
                                           ReasonCase{EIO, "Ошибка ввода-вывода"},
                                           ReasonCase{EXDEV, "Системная ошибка (код 18)"}));

// Readers get the same reasons: a missing file, a missing folder, a folder opened as a file.
TEST(FileErrorReason, ForReaders)
{
    QTemporaryDir dir;
    QFile missing(dir.filePath(QStringLiteral("none.csv")));
    EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileErrorReason(missing), QStringLiteral("Файл не найден"));

    QFile noFolder(dir.filePath(QStringLiteral("нет/none.csv")));
    EXPECT_FALSE(noFolder.open(QIODevice::ReadOnly));
    EXPECT_EQ(fileErrorReason(noFolder), QStringLiteral("Папка не найдена"));

    // Qt's own text for a failure that is not the OS's: the saved error number decides.
    QFile unopened(dir.filePath(QStringLiteral("x")));
    EXPECT_EQ(fileErrorReason(unopened, EACCES), QStringLiteral("Нет доступа"));
}

}  // namespace
}  // namespace kadrion::data
