// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the picture: the proposed name, JPEG data whatever the name, the notices, and that a
// failed save never replaces or damages a file.
#include "save_jpeg.h"
#include "test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <sys/resource.h>

namespace kadrion::test {
namespace {

// ---- proposed name

struct NameCase {
    const char* label;
    QString comment;
    QDateTime time;
    QString expected;
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.label;
}

const QDateTime kJuly9(QDate(2021, 7, 9), QTime(14, 5, 9));

class ProposedNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ProposedNameTest, IsBuiltFromTheCommentOrTheLocalTime)
{
    EXPECT_EQ(proposedSnapshotName(GetParam().comment, GetParam().time), GetParam().expected);
}

const QString k200 = [] {
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QChar(u'А' + i % 32);
    return text;
}();

INSTANTIATE_TEST_SUITE_P(
    Names, ProposedNameTest,
    ::testing::Values(
        NameCase{"empty comment: day, month, year, hour, minute, second", QString(), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[09.07.2021_14-05-09].jpg")},
        NameCase{"midnight on the first of January", QString(),
                 QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)),
                 QStringLiteral("Lumvero-Кадрион[01.01.2000_00-00-00].jpg")},
        NameCase{"evening on a two-digit day and month", QString(),
                 QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58)),
                 QStringLiteral("Lumvero-Кадрион[31.12.2024_23-59-58].jpg")},
        NameCase{"comment", QStringLiteral("Перекресток 1"), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[Перекресток 1].jpg")},
        // "Lumvero-Кадрион[" takes 23 bytes and "].jpg" 5, which leaves 227 bytes for the
        // comment: 113 Cyrillic letters of two bytes each.
        NameCase{"Cyrillic comment of 200 characters keeps 113 within 255 bytes", k200, kJuly9,
                 QStringLiteral("Lumvero-Кадрион[") + k200.left(113) + QStringLiteral("].jpg")},
        NameCase{"Cyrillic comment of exactly 128 characters keeps 113", k200.left(128), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[") + k200.left(113) + QStringLiteral("].jpg")},
        NameCase{"Cyrillic comment of 113 characters is whole", k200.left(113), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[") + k200.left(113) + QStringLiteral("].jpg")},
        NameCase{"Latin comment of 200 characters keeps its first 128", QString(200, u'q'), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[") + QString(128, u'q') + QStringLiteral("].jpg")},
        // 112 letters take 224 bytes: a three-byte sign still fits, a four-byte one does not.
        NameCase{"a three-byte character up to the byte limit stays",
                 k200.left(112) + QStringLiteral("€") + k200.left(10), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[") + k200.left(112) + QStringLiteral("€].jpg")},
        NameCase{"a four-byte character across the byte limit is left out whole",
                 k200.left(112) + QStringLiteral("\U0001F697") + k200.left(10), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[") + k200.left(112) + QStringLiteral("].jpg")},
        NameCase{"a letter keeps its accent or goes with it",
                 k200.left(112) + QStringLiteral("е\u0301") + k200.left(10), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[") + k200.left(112) + QStringLiteral("].jpg")},
        NameCase{"spaces only count as a comment", QStringLiteral("   "), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[   ].jpg")},
        NameCase{"dots, spaces and brackets stay", QStringLiteral(" a.b c [d] "), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[ a.b c [d] ].jpg")},
        NameCase{"an address with a slash", QStringLiteral("ул. Ленина 5/2"), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[ул. Ленина 5_2].jpg")},
        NameCase{"characters no file name may hold become underscores",
                 QStringLiteral("a/b\\c:d*e?f\"g<h>i|j") + QChar(u'\0') + QStringLiteral("k\tl"), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[a_b_c_d_e_f_g_h_i_j_k_l].jpg")},
        NameCase{"a broken surrogate pair becomes an underscore", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"),
                 kJuly9, QStringLiteral("Lumvero-Кадрион[a_b].jpg")},
        NameCase{"a surrogate pair across the limit is left out whole",
                 QString(127, u'x') + QStringLiteral("\U0001F697") + QStringLiteral("tail"), kJuly9,
                 QStringLiteral("Lumvero-Кадрион[") + QString(127, u'x') + QStringLiteral("].jpg")}));

// Every proposed name is one the file system takes: saved under it in a real folder.
TEST_P(ProposedNameTest, SavesUnderThatName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = proposedSnapshotName(GetParam().comment, GetParam().time);
    EXPECT_LE(name.toUtf8().size(), kFileNameMaxBytes);
    FakeFileChooser chooser(dir.filePath(name));
    NoticeLog notices;
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::white);
    EXPECT_EQ(saveSnapshotJpeg(picture, nullptr, GetParam().comment, chooser, [&] { return GetParam().time; },
                               notices.sink()),
              SaveResult::Saved)
        << notices.texts.join(u' ').toStdString();
    EXPECT_EQ(chooser.proposedNames, QStringList{name});
    EXPECT_EQ(folderEntries(dir.path()), QStringList{name});
}

// ---- saving

QImage samplePicture(QSize size = QSize(320, 200))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kDialogBackground);
    QPainter painter(&image);
    painter.fillRect(QRect(20, 20, 100, 80), kDiagramLeft);
    painter.fillRect(QRect(120, 20, 100, 80), kDiagramRight);
    return image;
}

// Noise does not compress, so its JPEG is large enough to hit a file size limit.
QImage noisePicture()
{
    QImage image(800, 600, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

bool isJpegData(const QString& path)
{
    if (!fileBytes(path).startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return false;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.format() == "jpeg";
}

class SaveJpegTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    SaveResult save(const QImage& image, FakeFileChooser& chooser)
    {
        return saveSnapshotJpeg(image, &owner, QString(), chooser, [] { return kJuly9; },
                                notices.sink());
    }
    void writeOldFile(const QString& file)
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kOldContent);
    }

    const QByteArray kOldContent = QByteArrayLiteral("the picture saved yesterday");
    QTemporaryDir dir;
    QWidget owner;
    NoticeLog notices;
};

TEST_F(SaveJpegTest, WritesJpegDataWhateverTheExtensionAndReportsTheFullPath)
{
    for (const QString& name : {QStringLiteral("plan.jpg"), QStringLiteral("plan.png"),
                               QStringLiteral("Перекресток 1.jpeg"), QStringLiteral("plan")}) {
        SCOPED_TRACE(name.toStdString());
        notices.texts.clear();
        FakeFileChooser chooser(path(name));
        const QImage picture = samplePicture();

        EXPECT_EQ(save(picture, chooser), SaveResult::Saved);

        EXPECT_EQ(chooser.proposedNames,
                  QStringList{QStringLiteral("Lumvero-Кадрион[09.07.2021_14-05-09].jpg")});
        EXPECT_EQ(chooser.owners.front(), &owner);
        EXPECT_EQ(notices.texts,
                  QStringList{QStringLiteral("Снимок сохранен: ") + QDir::toNativeSeparators(path(name))});
        EXPECT_TRUE(isJpegData(path(name)));
        QImageReader reader(path(name));
        reader.setDecideFormatFromContent(true);
        const QImage saved = reader.read();
        ASSERT_EQ(saved.size(), picture.size());
        EXPECT_TRUE(areaIs(saved, QRect(20, 20, 100, 80), kDiagramLeft, 24, 6));
        EXPECT_TRUE(areaIs(saved, QRect(120, 20, 100, 80), kDiagramRight, 24, 6));
    }
}

TEST_F(SaveJpegTest, ARelativePathIsReportedInFull)
{
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    FakeFileChooser chooser(QStringLiteral("relative.jpg"));
    const SaveResult result = save(samplePicture(), chooser);
    QDir::setCurrent(previous);

    EXPECT_EQ(result, SaveResult::Saved);
    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Снимок сохранен: ")
                                         + QDir::toNativeSeparators(path(QStringLiteral("relative.jpg")))});
}

TEST_F(SaveJpegTest, CancelWritesNothingAndShowsNothing)
{
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
        FakeFileChooser chooser(answer);
        EXPECT_EQ(save(samplePicture(), chooser), SaveResult::Cancelled);
        EXPECT_EQ(chooser.proposedNames.size(), 1);
    }
    EXPECT_TRUE(notices.texts.isEmpty());
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
}

TEST_F(SaveJpegTest, ReplacesAnExistingFileTheUserAgreedToOverwrite)
{
    writeOldFile(path(QStringLiteral("old.jpg")));
    FakeFileChooser chooser(path(QStringLiteral("old.jpg")));

    EXPECT_EQ(save(samplePicture(), chooser), SaveResult::Saved);

    EXPECT_TRUE(isJpegData(path(QStringLiteral("old.jpg"))));
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("old.jpg")});
}

// Paths that cannot be written even by root (the tests may run as root, which ignores
// permissions).
TEST_F(SaveJpegTest, AnUnwritablePlaceGivesTheFailureNoticeAndChangesNothing)
{
    writeOldFile(path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("notes.txt")), path(QStringLiteral("folder.jpg/inside.txt"))));
    const QStringList before = folderEntries(dir.path());

    // The notice keeps its old start and adds the file and why.
    const struct {
        const char* label;
        QString path;
        QString reason;
    } cases[] = {
        {"a folder that does not exist", path(QStringLiteral("vanished/plan.jpg")), QStringLiteral("Папка не найдена")},
        {"a folder that is a file", path(QStringLiteral("notes.txt/plan.jpg")), QStringLiteral("Папка не найдена")},
        {"a name taken by a folder", path(QStringLiteral("folder.jpg")), QStringLiteral("Это папка, а не файл")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        notices.texts.clear();
        FakeFileChooser chooser(c.path);

        EXPECT_EQ(save(samplePicture(), chooser), SaveResult::Failed);

        EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Снимок не сохранен! Файл «%1» не записан: %2")
                                                 .arg(QDir::toNativeSeparators(c.path), c.reason)});
        EXPECT_EQ(folderEntries(dir.path()), before);
        EXPECT_EQ(fileBytes(path(QStringLiteral("notes.txt"))), kOldContent);
        EXPECT_EQ(folderEntries(path(QStringLiteral("folder.jpg"))), QStringList{QStringLiteral("inside.txt")});
    }
}

// Lowers this process's file size limit, as a full disk would stop a write half-way; the
// limit applies to root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lowered = previous_;
        lowered.rlim_cur = bytes;
        active_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    bool active() const { return active_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
    bool active_ = false;
};

TEST_F(SaveJpegTest, AWriteFailingHalfWayLeavesTheExistingFileIntact)
{
    const QString target = path(QStringLiteral("plan.jpg"));
    writeOldFile(target);
    FakeFileChooser chooser(target);
    const QImage picture = noisePicture();

    SaveResult result;
    {
        FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.active());
        result = save(picture, chooser);
    }

    EXPECT_EQ(result, SaveResult::Failed);
    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Снимок не сохранен! Файл «%1» не записан: Файл слишком велик")
                                             .arg(QDir::toNativeSeparators(target))});
    EXPECT_EQ(fileBytes(target), kOldContent);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("plan.jpg")});

    // The same picture does fit without the limit, so the limit was what stopped it.
    notices.texts.clear();
    EXPECT_EQ(save(picture, chooser), SaveResult::Saved);
    EXPECT_GT(fileBytes(target).size(), 16 * 1024);
}

TEST_F(SaveJpegTest, ANullPictureFailsWithoutTouchingTheFile)
{
    const QString target = path(QStringLiteral("plan.jpg"));
    writeOldFile(target);
    FakeFileChooser chooser(target);

    EXPECT_EQ(save(QImage(), chooser), SaveResult::Failed);

    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Снимок не сохранен! Файл «%1» не записан: Нет изображения")
                                             .arg(QDir::toNativeSeparators(target))});
    EXPECT_EQ(fileBytes(target), kOldContent);
    EXPECT_EQ(folderEntries(dir.path()), QStringList{QStringLiteral("plan.jpg")});
}

// ---- the real save dialog, driven from a timer while it runs modally

// Calls handle with the active modal widget until it answers true; gives up after about five
// seconds by rejecting whatever is modal, so a broken dialog fails the test instead of hanging.
void onModal(std::function<bool(QWidget*)> handle)
{
    auto* timer = new QTimer;
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks, handle] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool done = modal && handle(modal);
        if (done || ++*ticks > 500) {
            timer->stop();
            timer->deleteLater();
            if (!done)
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
        }
    });
    timer->start(10);
}

// The save dialog once it shows `expected` as its file: the dialog lists its folder in the
// background and applies the initial selection as it goes, so acting earlier races with it.
QFileDialog* settledSaveDialog(QWidget* modal, const QString& expected)
{
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog || dialog->selectedFiles().value(0) != expected)
        return nullptr;
    return dialog;
}

// Presses the dialog's Save button; should the dialog not close, it is cancelled later so the
// test cannot hang.
void pressSave(QFileDialog* dialog)
{
    QTimer::singleShot(3000, dialog, &QDialog::reject);
    static_cast<QDialog*>(dialog)->accept();
}

class SaveDialogTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    QWidget owner;
    DialogSaveFileChooser chooser;
};

TEST_F(SaveDialogTest, OffersTheJpegFilterTheProposedNameAndIsModalToTheOwner)
{
    const QString proposed = dir.filePath(QStringLiteral("Lumvero-Кадрион[Перекресток 1].jpg"));
    QString filter, suffix;
    bool shown = false, overwriteAsked = false, saveMode = false, ownedByOwner = false;
    onModal([&](QWidget* modal) {
        QFileDialog* dialog = settledSaveDialog(modal, proposed);
        if (!dialog)
            return false;
        shown = true;
        filter = dialog->nameFilters().join(u';');
        suffix = dialog->defaultSuffix();
        overwriteAsked = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
        saveMode = dialog->acceptMode() == QFileDialog::AcceptSave;
        ownedByOwner = dialog->parentWidget() == &owner;
        dialog->reject();
        return true;
    });

    EXPECT_EQ(chooser.choose(&owner, proposed), std::nullopt);

    EXPECT_TRUE(shown) << "the proposed name never showed";
    EXPECT_EQ(filter, QStringLiteral("Jpeg (*.jpg)"));
    EXPECT_EQ(suffix, QStringLiteral("jpg"));
    EXPECT_TRUE(overwriteAsked);
    EXPECT_TRUE(saveMode);
    EXPECT_TRUE(ownedByOwner);
}

TEST_F(SaveDialogTest, ANameTypedWithoutExtensionGetsJpg)
{
    const QString expected = dir.filePath(QStringLiteral("typed.jpg"));
    onModal([&](QWidget* modal) {
        QFileDialog* dialog = settledSaveDialog(modal, expected);
        if (dialog)
            pressSave(dialog);
        return dialog != nullptr;
    });

    EXPECT_EQ(chooser.choose(&owner, dir.filePath(QStringLiteral("typed"))), std::optional<QString>(expected));
}

TEST_F(SaveDialogTest, AsksBeforeOverwritingAnExistingFile)
{
    const QString existing = dir.filePath(QStringLiteral("old.jpg"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "overwrite confirmed" : "overwrite refused");
        bool asked = false;
        onModal([&](QWidget* modal) {
            QFileDialog* dialog = settledSaveDialog(modal, existing);
            if (!dialog)
                return false;
            onModal([&, dialog](QWidget* box) {
                auto* question = qobject_cast<QMessageBox*>(box);
                if (!question)
                    return false;
                asked = true;
                question->button(confirm ? QMessageBox::Yes : QMessageBox::No)->click();
                // Refused: the save dialog stays open; the user then cancels it.
                if (!confirm)
                    QTimer::singleShot(0, dialog, &QDialog::reject);
                return true;
            });
            pressSave(dialog);
            return true;
        });

        const std::optional<QString> chosen = chooser.choose(&owner, existing);

        EXPECT_TRUE(asked);
        EXPECT_EQ(chosen, confirm ? std::optional<QString>(existing) : std::nullopt);
    }
}

}  // namespace
}  // namespace kadrion::test
