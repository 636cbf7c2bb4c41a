// SPDX-License-Identifier: GPL-3.0-or-later
// Files the program reads that are not regular files: a FIFO (which would block until a writer
// comes), a symlink to one, a device and a folder, given as a site file or lying in the user's
// profiles folder as *.json. Each is refused with the file and why, never read or waited on;
// a site or a profile naming a profile or plate that is not there gets the first one, said so.
#include "check_data.h"
#include "input_file.h"
#include "site_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kadrion::data {
namespace {

enum class Kind { fifo, symlinkToFifo, device, folder };

struct OddFileCase {
    const char* name;
    Kind kind;
    const char* reason;     // the reason given
    bool listed;            // a *.json of this kind is among the profiles folder's files
};

void PrintTo(const OddFileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Makes `path` the kind of file asked for; a FIFO made goes to fifoPath (where a stuck reader
// is released from).
bool makeOdd(Kind kind, const QString& path, QString& fifoPath)
{
    switch (kind) {
    case Kind::fifo:
        fifoPath = path;
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Kind::symlinkToFifo:
        fifoPath = path + QStringLiteral(".fifo");
        return ::mkfifo(QFile::encodeName(fifoPath).constData(), 0600) == 0 && QFile::link(fifoPath, path);
    case Kind::device:
        return QFile::link(QStringLiteral("/dev/zero"), path);
    case Kind::folder:
        return QDir().mkdir(path);
    }
    return false;
}

// Runs read; a reader stuck on the FIFO fails the test and is released by a writer that opens
// and closes it, so the suite goes on.
void withinSeconds(const std::function<void()>& read, const QString& fifoPath)
{
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
        ADD_FAILURE() << "the reader waits on the FIFO";
        const int fd = ::open(QFile::encodeName(fifoPath).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    done.wait();
}

class OddFile : public ::testing::TestWithParam<OddFileCase> {};

TEST_P(OddFile, AsASiteIsRefusedWithTheFileAndWhy)
{
    const OddFileCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("площадка.kadrion"));
    QString fifoPath;
    ASSERT_TRUE(makeOdd(c.kind, path, fifoPath));
    SiteReadResult read;
    withinSeconds([&] { read = readSiteFile(path); }, fifoPath);
    ASSERT_FALSE(read.site);
    ASSERT_TRUE(read.error);
    EXPECT_EQ(read.error->file, QDir::toNativeSeparators(path));
    EXPECT_EQ(read.error->what, QString::fromUtf8(c.reason)) << read.error->text().toStdString();
}

TEST_P(OddFile, InTheProfilesFolderIsSkippedWithTheFileAndWhy)
{
    const OddFileCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("мой.json"));
    QString fifoPath;
    ASSERT_TRUE(makeOdd(c.kind, path, fifoPath));
    {
        QFile good(dir.filePath(QStringLiteral("n.json")));
        ASSERT_TRUE(good.open(QIODevice::WriteOnly));
        good.write(R"({"profiles": [{"id": "mine", "name": "Мой", "rules": {}}]})");
    }
    CheckData data;
    withinSeconds([&] { data = loadCheckData(dir.path()); }, fifoPath);
    // The built-in four, the user's one, then the standards' 13 levels.
    ASSERT_EQ(data.profiles.size(), 18u);
    EXPECT_EQ(data.profiles[4].id, "mine");
    // The folder's listing takes only files and links to them: the rest pass without a word.
    if (!c.listed) {
        EXPECT_TRUE(data.problems.empty());
        return;
    }
    ASSERT_EQ(data.problems.size(), 1u);
    EXPECT_EQ(data.problems[0].file, path);
    EXPECT_EQ(data.problems[0].what, QString::fromUtf8(c.reason) + QStringLiteral("; файл пропущен"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OddFile,
    ::testing::Values(OddFileCase{"fifo", Kind::fifo, "это именованный канал (FIFO), а не файл", false},
                      OddFileCase{"symlink_to_fifo", Kind::symlinkToFifo, "это именованный канал (FIFO), а не файл",
                                  true},
                      OddFileCase{"device", Kind::device, "это устройство, а не файл", true},
                      OddFileCase{"folder", Kind::folder, "это папка, а не файл", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputFile, OpensARegularFileAndTheResourcesAndNamesAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.kadrion"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    QFile file;
    QString reason;
    ASSERT_TRUE(openInputFile(file, path, reason)) << reason.toStdString();
    EXPECT_EQ(file.readAll(), QByteArray("abc"));
    EXPECT_TRUE(notRegularFileReason(path).isEmpty());

    QFile missing;
    EXPECT_FALSE(openInputFile(missing, dir.filePath(QStringLiteral("нет.kadrion")), reason));
    EXPECT_EQ(reason, QStringLiteral("Файл не найден"));
}

// ---- a profile or plate the site names that this computer lacks ----

struct SubstituteCase {
    const char* name;
    const char* profile;
    const char* plate;
    const char* profileId;      // what is used
    const char* plateId;
    const char* profileNotice;  // "" none
    const char* plateNotice;
};

void PrintTo(const SubstituteCase& c, std::ostream* os)
{
    *os << c.name;
}

class Substitute : public ::testing::TestWithParam<SubstituteCase> {};

TEST_P(Substitute, FirstOneStandsInAndIsNamed)
{
    const SubstituteCase& c = GetParam();
    const CheckData data = loadCheckData(QString());
    QString profileNotice;
    QString plateNotice;
    const RecognizerProfile* profile = siteProfile(data, QString::fromUtf8(c.profile), profileNotice);
    const PlateStandard* plate = sitePlate(data, QString::fromUtf8(c.plate), plateNotice);
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(profile->id, c.profileId);
    EXPECT_EQ(plate->id, c.plateId);
    EXPECT_EQ(profileNotice, QString::fromUtf8(c.profileNotice));
    EXPECT_EQ(plateNotice, QString::fromUtf8(c.plateNotice));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Substitute,
    ::testing::Values(
        SubstituteCase{"both_there", "strict", "eu", "strict", "eu", "", ""},
        SubstituteCase{"none_named", "", "", "basic", "ru", "", ""},
        SubstituteCase{"profile_missing", "fast", "eu", "basic", "eu",
                       "профиль «fast» не найден, взят «Типовой: символ от 15 пикс, углы до 30°» (basic)", ""},
        SubstituteCase{"plate_missing", "strict", "us", "strict", "ru", "",
                       "стандарт номера «us» не найден, взят «Российский (520 × 112 мм)» (ru)"},
        SubstituteCase{"missing_name_with_an_escape", "\x1b[31mmine", "", "basic", "ru",
                       "профиль «\\x1b[31mmine» не найден, взят «Типовой: символ от 15 пикс, углы до 30°» (basic)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EscapedText, ControlCharactersBecomeVisible)
{
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"Перекрёсток 1", u"Перекрёсток 1"},
        {u"a\nb\tc\rd", u"a\\nb\\tc\\rd"},
        {u"\x1b[2Jred", u"\\x1b[2Jred"},
        {u"del\x7f", u"del\\x7f"},
        {u"c1\x9b", u"c1\\x9b"},
        {u"line\u2028sep", u"line\\u2028sep"},
        {u"\\x1b stays", u"\\x1b stays"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escapedText(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
}

}  // namespace
}  // namespace kadrion::data
