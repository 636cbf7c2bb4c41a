// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file when it is not an ordinary file, and when it cannot be written on closing.
// A device, a FIFO, a folder or a link that leads nowhere is refused: the window runs with its
// defaults, says which file and why, and leaves the path exactly as it was (a FIFO never makes
// the program wait). A save that fails on a full or read-only folder is said on closing, and the
// old file keeps its bytes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <ostream>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "calc_process.h"
#include "full_disk.h"
#include "kadrion_dlg.h"
#include "notice_popup.h"
#include "settings_store.h"

using namespace kadrion;

namespace {

// Where the program keeps its settings under the test's private XDG_CONFIG_HOME.
QString userSettingsPath()
{
    return QDir(qEnvironmentVariable("XDG_CONFIG_HOME")).filePath(QStringLiteral("Orbelin/Lumvero_Kadrion1.4.conf"));
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t linkMode(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// Frees whoever blocks on opening the FIFO for reading if that takes longer than a window's start
// may: the test then fails instead of hanging.
class FifoWatch {
public:
    explicit FifoWatch(const QString& fifo) : fifo_(QFile::encodeName(fifo))
    {
        thread_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            if (done_.wait_for(lock, std::chrono::seconds(15), [this] { return finished_; }))
                return;
            blocked_ = true;
            const int fd = ::open(fifo_.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~FifoWatch() { stop(); }
    // True when something had opened the FIFO and waited on it.
    bool stop()
    {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                finished_ = true;
            }
            done_.notify_all();
            thread_.join();
        }
        return blocked_;
    }

private:
    QByteArray fifo_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::atomic<bool> blocked_{false};
    std::thread thread_;
};

enum class Kind { DeviceLink, Fifo, Socket, Folder, DanglingLink, LoopingLink };

struct KindCase {
    const char* name;
    Kind kind;
    const char* reason;  // as the notice words it
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Makes the settings path one of the kinds; elsewhere() is a folder of the test's own for what
// the path points at.
class SettingsPathKinds : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(elsewhere_.isValid());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile::remove(path);
        QDir(path).removeRecursively();
        const QByteArray at = QFile::encodeName(path);
        switch (GetParam().kind) {
        case Kind::DeviceLink:
            device_ = test::deviceNode(elsewhere_.path(), test::Device::Null);
            ASSERT_FALSE(device_.isEmpty());
            ASSERT_TRUE(QFile::link(device_, path));
            break;
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(at.constData(), 0600), 0);
            break;
        case Kind::Socket: {
            socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ASSERT_LT(std::size_t(at.size()), sizeof address.sun_path);
            std::memcpy(address.sun_path, at.constData(), std::size_t(at.size()));
            ASSERT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
            break;
        }
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        case Kind::DanglingLink:
            ASSERT_TRUE(QFile::link(QDir(elsewhere_.path()).filePath(QStringLiteral("gone.conf")), path));
            break;
        case Kind::LoopingLink: {
            const QString other = QDir(elsewhere_.path()).filePath(QStringLiteral("other.conf"));
            ASSERT_TRUE(QFile::link(other, path));
            ASSERT_TRUE(QFile::link(path, other));
            break;
        }
        }
    }
    void TearDown() override
    {
        if (socket_ >= 0)
            ::close(socket_);
        QFile::remove(path);
        QDir(path).removeRecursively();
        QFile::remove(path + QStringLiteral(".lock"));
    }

    // The path is still what the case made of it, and nothing was written beside it.
    void expectUntouched() const
    {
        const mode_t mode = linkMode(path);
        switch (GetParam().kind) {
        case Kind::DeviceLink:
            EXPECT_TRUE(S_ISLNK(mode));
            EXPECT_EQ(QFileInfo(path).symLinkTarget(), device_);
            EXPECT_TRUE(test::isCharacterDevice(device_));
            break;
        case Kind::Fifo: EXPECT_TRUE(S_ISFIFO(mode)); break;
        case Kind::Socket: EXPECT_TRUE(S_ISSOCK(mode)); break;
        case Kind::Folder:
            EXPECT_TRUE(S_ISDIR(mode));
            EXPECT_TRUE(QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
            break;
        case Kind::DanglingLink:
            EXPECT_TRUE(S_ISLNK(mode));
            EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere_.path()).filePath(QStringLiteral("gone.conf"))));
            break;
        case Kind::LoopingLink:
            EXPECT_TRUE(S_ISLNK(mode));
            EXPECT_TRUE(S_ISLNK(linkMode(QDir(elsewhere_.path()).filePath(QStringLiteral("other.conf")))));
            break;
        }
        EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
    }

    const QString path = userSettingsPath();

private:
    QTemporaryDir elsewhere_;
    QString device_;
    int socket_ = -1;
};

// The window on its own store (the user's file): it starts with the defaults and says why the
// file is not used; Esc says the settings were not saved; the path is left as it was.
TEST_P(SettingsPathKinds, TheWindowRunsOnDefaultsAndSaysWhy)
{
    const KindCase& c = GetParam();
    const QString shown = QDir::toNativeSeparators(path);
    FifoWatch watch(path);
    auto dlg = std::make_unique<CKadrionDlg>();
    dlg->show();
    QSignalSpy spy(dlg.get(), &CKadrionDlg::recalculated);
    EXPECT_TRUE(spy.wait(3000));
    EXPECT_FALSE(watch.stop()) << "the window waited on the FIFO";
    EXPECT_EQ(dlg->noticePopup()->noticeText().toStdString(),
              QStringLiteral("Файл настроек «%1» не открыт: %2. Взяты значения по умолчанию, настройки не сохраняются.")
                  .arg(shown, QString::fromUtf8(c.reason))
                  .toStdString());
    // The defaults: the height of the stand as the empty settings give it.
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("2"));

    dlg->controls().hStand->setText(QStringLiteral("3"));
    dlg->accept();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->noticePopup()->noticeText().toStdString(),
              QStringLiteral("Настройки не сохранены! Файл «%1» не записан: %2").arg(shown, QString::fromUtf8(c.reason)).toStdString());
    dlg.reset();
    expectUntouched();
}

const KindCase kindCases[] = {
    {"device_link", Kind::DeviceLink, "Это устройство, а не файл"},
    {"fifo", Kind::Fifo, "Это канал (FIFO), а не файл"},
    {"socket", Kind::Socket, "Это сокет, а не файл"},
    {"folder", Kind::Folder, "Это папка, а не файл"},
    {"dangling_link", Kind::DanglingLink, "Ссылка ведёт к файлу, которого нет"},
    {"looping_link", Kind::LoopingLink, "Слишком много символических ссылок"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SettingsPathKinds, ::testing::ValuesIn(kindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program's start as a user makes it, with a FIFO where the settings are: version, help and a
// slip answer at once, and the FIFO stays one.
struct StartCase {
    const char* name;
    QStringList args;
    int exitCode;
    std::string firstLine;  // of stdout for 0, of stderr otherwise
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class FifoSettingsStart : public ::testing::TestWithParam<StartCase> {};

TEST_P(FifoSettingsStart, AnswersWithoutWaiting)
{
    const StartCase& c = GetParam();
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("Orbelin")));
    const QString fifo = config.filePath(QStringLiteral("Orbelin/Lumvero_Kadrion1.4.conf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    test::CalcEnvironment wanted;
    wanted.configHome = config.path();
    wanted.runtimeDir = config.path();
    wanted.removeDisplay = true;
    wanted.removeWayland = true;
    wanted.platform = test::CalcEnvironment::Platform::Offscreen;
    test::CalcCall call;
    call.environment = test::calcEnvironment(wanted);
    call.environment.remove(QStringLiteral("LANGUAGE"));
    call.finishTimeoutMs = 20000;
    const test::CalcRun run = test::runProgram(QStringLiteral(KADRION_WINDOW_PATH), c.args, call);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    const std::string& answer = c.exitCode == 0 ? run.out : run.err;
    EXPECT_EQ(answer.substr(0, answer.find('\n')), c.firstLine) << answer;
    EXPECT_TRUE(S_ISFIFO(linkMode(fifo)));
}

const StartCase startCases[] = {
    {"version", {"--version"}, 0, std::string("kadrion " KADRION_PROJECT_VERSION " (Qt ") + qVersion() + ")"},
    {"help", {"--help"}, 0, "Использование: kadrion [ФАЙЛ.kadrion]"},
    {"unknown_option", {"--bogus"}, 2, "kadrion: неизвестный параметр: --bogus (см. kadrion --help)"},
};

INSTANTIATE_TEST_SUITE_P(Window, FifoSettingsStart, ::testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings file reached through a symbolic link is an ordinary file: it is read and saved, and
// the link stays a link.
TEST(SettingsThroughALink, IsReadAndSavedAndTheLinkStays)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString path = userSettingsPath();
    const QString target = elsewhere.filePath(QStringLiteral("kept.conf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile::remove(path);
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[General]\nHStand=4.5\n");
    }
    ASSERT_TRUE(QFile::link(target, path));
    auto dlg = std::make_unique<CKadrionDlg>();
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("4.5"));
    EXPECT_EQ(dlg->noticePopup()->noticeText().toStdString(), "");
    dlg->controls().hStand->setText(QStringLiteral("6"));
    dlg->accept();
    EXPECT_EQ(dlg->noticePopup()->noticeText().toStdString(), "");
    dlg.reset();
    EXPECT_TRUE(S_ISLNK(linkMode(path)));
    EXPECT_EQ(QFileInfo(path).symLinkTarget(), target);
    EXPECT_TRUE(fileBytes(target).contains("\nHStand=6\n")) << fileBytes(target).toStdString();
    QFile::remove(path);
}

// Closing with the settings folder full or read-only: the notice names the file and the reason,
// the window closes, the old file keeps its bytes and no temporary file is left.
enum class Folder { Full, FullButTheLock, ReadOnly };

struct SaveCase {
    const char* name;
    Folder folder;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class FailedSaveOnClose : public ::testing::TestWithParam<SaveCase> {};

const QByteArray oldSettings = "[General]\nHStand=4.5\nh=3\n";

// A folder holding the old settings that cannot be written: mounted read-only as root (where
// permissions stop no one), else taken the write permission from.
class ReadOnlyFolder {
public:
    ReadOnlyFolder()
    {
        QFile old(oldPath());
        if (old.open(QIODevice::WriteOnly))
            old.write(oldSettings);
        old.close();
        const QByteArray where = QFile::encodeName(dir_.path());
        mounted_ = ::mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (mounted_ && ::mount(nullptr, where.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            ::umount2(where.constData(), MNT_DETACH);
            mounted_ = false;
        }
        if (!mounted_)
            QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
        else
            QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString dir() const { return dir_.path(); }
    QString oldPath() const { return dir_.filePath(QStringLiteral("Lumvero_Kadrion1.4.conf")); }
    QString expectedReason() const
    {
        return mounted_ ? QStringLiteral("Файловая система только для чтения") : QStringLiteral("Нет доступа");
    }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

QStringList namesIn(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST_P(FailedSaveOnClose, SaysSoNamingTheFile)
{
    const SaveCase& c = GetParam();
    std::unique_ptr<test::FullDisk> disk;
    std::unique_ptr<ReadOnlyFolder> readOnly;
    QString path;
    QString reason;
    QString dir;
    if (c.folder == Folder::ReadOnly) {
        readOnly = std::make_unique<ReadOnlyFolder>();
        path = readOnly->oldPath();
        reason = readOnly->expectedReason();
        dir = readOnly->dir();
    } else {
        disk = std::make_unique<test::FullDisk>(QStringLiteral("Lumvero_Kadrion1.4.conf"), oldSettings);
        path = disk->oldPath();
        reason = disk->expectedReason();
        dir = disk->dir();
        if (c.folder == Folder::FullButTheLock) {
            if (!disk->mounted())
                GTEST_SKIP() << "needs a full tmpfs (root)";
            // One page free: QSettings' lock file gets in, the settings' bytes do not.
            QFile filler(QDir(dir).filePath(QStringLiteral("filler")));
            ASSERT_TRUE(filler.resize(filler.size() - 4096));
        }
    }
    auto dlg = std::make_unique<CKadrionDlg>(std::make_unique<SettingsStore>(path));
    dlg->show();
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("4.5"));
    dlg->controls().hStand->setText(QStringLiteral("6"));
    if (disk)
        disk->whileFull([&] { dlg->accept(); });
    else
        dlg->accept();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->noticePopup()->noticeText().toStdString(),
              QStringLiteral("Настройки не сохранены! Файл «%1» не записан: %2").arg(QDir::toNativeSeparators(path), reason).toStdString());
    dlg.reset();
    EXPECT_EQ(fileBytes(path), oldSettings);
    QStringList names = namesIn(dir);
    names.removeAll(QStringLiteral("filler"));
    EXPECT_EQ(names, QStringList{QStringLiteral("Lumvero_Kadrion1.4.conf")});
}

INSTANTIATE_TEST_SUITE_P(Folders, FailedSaveOnClose,
                         ::testing::Values(SaveCase{"full", Folder::Full},
                                           SaveCase{"full_but_the_lock", Folder::FullButTheLock},
                                           SaveCase{"read_only", Folder::ReadOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

// Qt keeps a settings object's first error for good: once the disk has room again, the next save
// goes through and says so.
TEST(SettingsAfterAFailedSave, TheNextSaveCountsAgain)
{
    test::FullDisk disk(QStringLiteral("Lumvero_Kadrion1.4.conf"), oldSettings);
    SettingsStore store(disk.oldPath());
    CalcRecord record = defaultRecord();
    record.HStand = 6;
    EXPECT_FALSE(disk.whileFull([&] { return store.save(ViewFlags{}, record); }));
    EXPECT_EQ(fileBytes(disk.oldPath()), oldSettings);
    if (disk.mounted()) {
        ASSERT_TRUE(QFile::remove(QDir(disk.dir()).filePath(QStringLiteral("filler"))));
    }
    EXPECT_TRUE(store.save(ViewFlags{}, record)) << store.writeError().toStdString();
    EXPECT_TRUE(fileBytes(disk.oldPath()).contains("\nHStand=6\n"));
}

}  // namespace
