// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's site commands: save and open round trip, the title and its change mark,
// malformed and newer files, the unsaved-changes question on closing, a failed save, the recent
// list beside (never instead of) the 19 stored values. The dialogs are answered through the seam.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QPushButton>
#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "full_disk.h"
#include "checks_window.h"
#include "kadrion_dlg.h"
#include "site_document.h"
#include "report_action.h"
#include "checks_companion.h"
#include "lanes_panel.h"
#include "notice_popup.h"
#include "settings_store.h"
#include "site_dialogs.h"
#include "site_file.h"

using namespace kadrion;

namespace {

struct Message {
    QString text;
    bool warning;
};

// Answers from queues the test fills; records what was asked and shown.
struct Answers {
    std::deque<std::optional<QString>> paths;
    std::deque<UnsavedAnswer> unsaved;
    std::vector<Message> messages;
    std::vector<QString> proposed;
    int unsavedAsked = 0;
};

class FakeSiteDialogs final : public SiteDialogs {
public:
    explicit FakeSiteDialogs(Answers& a) : a_(a) {}
    std::optional<QString> openPath(QWidget*, const QString&) override { return next(); }
    std::optional<QString> savePath(QWidget*, const QString& proposed) override
    {
        a_.proposed.push_back(proposed);
        return next();
    }
    UnsavedAnswer askUnsaved(QWidget*, const QString&) override
    {
        ++a_.unsavedAsked;
        if (a_.unsaved.empty())
            return UnsavedAnswer::cancel;
        const UnsavedAnswer answer = a_.unsaved.front();
        a_.unsaved.pop_front();
        return answer;
    }
    void showMessage(QWidget*, const QString& text, bool warning) override { a_.messages.push_back({text, warning}); }

private:
    std::optional<QString> next()
    {
        if (a_.paths.empty())
            return std::nullopt;
        std::optional<QString> p = a_.paths.front();
        a_.paths.pop_front();
        return p;
    }
    Answers& a_;
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class SiteWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Answers answers;

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    QString iniPath(int n = 1) const { return dir.filePath(QStringLiteral("settings%1.ini").arg(n)); }

    std::unique_ptr<CKadrionDlg> open(int settingsFile = 1)
    {
        auto dlg = std::make_unique<CKadrionDlg>(
            std::make_unique<SettingsStore>(std::make_unique<QSettings>(iniPath(settingsFile), QSettings::IniFormat)));
        dlg->sites().setDialogs(std::make_unique<FakeSiteDialogs>(answers));
        dlg->show();
        QSignalSpy spy(dlg.get(), &CKadrionDlg::recalculated);
        EXPECT_TRUE(spy.wait(2000));
        return dlg;
    }

    // A site other than the first run in every kind of member.
    static void change(CKadrionDlg& dlg)
    {
        const MainDialogControls& c = dlg.controls();
        c.hStand->setText(QStringLiteral("6,5"));
        c.l->setText(QStringLiteral("22"));
        c.matrix->button(4)->click();
        c.enlargedZone->click();
        c.showPath->click();
        c.comment->setText(QStringLiteral("Перекрёсток Северный"));
        data::SiteChecks checks;
        checks.profile = QStringLiteral("strict");
        checks.fps = 50;
        dlg.document()->setCheckChoices(checks);
    }
};

TEST_F(SiteWindow, SaveThenOpenInAnotherWindowGivesTheSameSite)
{
    const QString file = path("Северный.kadrion");
    data::Site saved;
    {
        auto dlg = open();
        const QString plainTitle = dlg->windowTitle();
        change(*dlg);
        EXPECT_EQ(dlg->windowTitle(), plainTitle) << "no site open: the title stays";
        answers.paths.push_back(file);
        dlg->sites().saveAction()->trigger();  // Ctrl+S with no site open asks where
        ASSERT_EQ(answers.proposed.size(), 1u);
        EXPECT_TRUE(answers.proposed[0].endsWith(QStringLiteral("/Перекрёсток Северный.kadrion")))
            << answers.proposed[0].toStdString();
        EXPECT_TRUE(answers.messages.empty());
        EXPECT_EQ(dlg->document()->path(), file);
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Перекрёсток Северный[*] — ") + plainTitle);
        EXPECT_FALSE(dlg->isWindowModified());
        saved = dlg->currentSite();
        EXPECT_EQ(dlg->sites().recentSites(), QStringList{file});
    }
    auto other = open(2);
    ASSERT_TRUE(other->sites().openSite(file));
    EXPECT_TRUE(data::sameSite(other->currentSite(), saved));
    const MainDialogControls& c = other->controls();
    EXPECT_EQ(c.hStand->text(), QStringLiteral("6,5"));
    EXPECT_EQ(c.matrix->checkedId(), 4);
    EXPECT_TRUE(c.enlargedZone->isChecked());
    EXPECT_FALSE(c.showPath->isChecked());
    EXPECT_EQ(other->document()->checkChoices().fps, 50.0);
    EXPECT_EQ(other->document()->checkChoices().profile, QStringLiteral("strict"));
    // The opened values ran a pass: the table shows the site's L.
    EXPECT_DOUBLE_EQ(other->document()->record().L, 22.0);
    EXPECT_FALSE(other->isWindowModified());
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(SiteWindow, TheChangeMarkFollowsTheValues)
{
    const QString file = path("a.kadrion");
    ASSERT_TRUE([&] { QString e; return data::saveSiteFile(data::defaultSite(), file, e); }());
    auto dlg = open();
    ASSERT_TRUE(dlg->sites().openSite(file));
    EXPECT_FALSE(dlg->isWindowModified());
    dlg->controls().l->setText(QStringLiteral("16"));
    EXPECT_TRUE(dlg->isWindowModified());
    dlg->controls().l->setText(QStringLiteral("15"));
    EXPECT_FALSE(dlg->isWindowModified()) << "back to the file's values";
    dlg->controls().showInfo->click();
    EXPECT_TRUE(dlg->isWindowModified());
    ASSERT_TRUE(dlg->sites().save());
    EXPECT_FALSE(dlg->isWindowModified());
    EXPECT_TRUE(fileBytes(file).contains("\"showInfo\": false"));
}

TEST_F(SiteWindow, AMalformedFileChangesNothingAndNamesTheFileAndPlace)
{
    const QString file = path("сломан.kadrion");
    writeBytes(file, "{\n  \"format\": \"kadrion-site\",\n  \"version\": 1,\n  \"inputs\": {\"H\": 4,}\n}\n");
    auto dlg = open();
    dlg->controls().l->setText(QStringLiteral("17"));
    const data::Site before = dlg->currentSite();
    const QString title = dlg->windowTitle();
    answers.paths.push_back(file);
    dlg->sites().openAction()->trigger();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].warning);
    EXPECT_NE(answers.messages[0].text.indexOf(QStringLiteral("сломан.kadrion")), -1);
    EXPECT_NE(answers.messages[0].text.indexOf(QStringLiteral("строка 4")), -1) << answers.messages[0].text.toStdString();
    EXPECT_TRUE(data::sameSite(dlg->currentSite(), before));
    EXPECT_TRUE(dlg->document()->path().isEmpty());
    EXPECT_EQ(dlg->windowTitle(), title);
    EXPECT_TRUE(dlg->sites().recentSites().isEmpty());
}

TEST_F(SiteWindow, ANewerFileOpensWhatItUnderstandsAndSaysWhatWasLeft)
{
    const QString file = path("new.kadrion");
    writeBytes(file, R"({"format": "kadrion-site", "version": 2, "name": "Мост",
                         "inputs": {"H": "5", "lens": "12-50"}})");
    auto dlg = open();
    ASSERT_TRUE(dlg->sites().openSite(file));
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("5"));
    EXPECT_EQ(dlg->controls().comment->text(), QStringLiteral("Мост"));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_FALSE(answers.messages[0].warning);
    EXPECT_NE(answers.messages[0].text.indexOf(QStringLiteral("«inputs.lens»")), -1);
    EXPECT_NE(answers.messages[0].text.indexOf(QStringLiteral("формат 2")), -1);
}

TEST_F(SiteWindow, ClosingWithUnsavedChangesAsks)
{
    const QString file = path("site.kadrion");
    ASSERT_TRUE([&] { QString e; return data::saveSiteFile(data::defaultSite(), file, e); }());
    const QByteArray original = fileBytes(file);
    auto dlg = open();
    ASSERT_TRUE(dlg->sites().openSite(file));
    dlg->controls().h->setText(QStringLiteral("3"));

    answers.unsaved = {UnsavedAnswer::cancel};
    dlg->reject();  // Esc or the close box
    EXPECT_EQ(answers.unsavedAsked, 1);
    EXPECT_TRUE(dlg->isVisible()) << "cancel stays";
    EXPECT_EQ(fileBytes(file), original);

    answers.unsaved = {UnsavedAnswer::save};
    dlg->accept();  // "Выход"
    EXPECT_EQ(answers.unsavedAsked, 2);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(fileBytes(file).contains("\"h\": \"3\""));
}

TEST_F(SiteWindow, DiscardingClosesAndLeavesTheFile)
{
    const QString file = path("site.kadrion");
    ASSERT_TRUE([&] { QString e; return data::saveSiteFile(data::defaultSite(), file, e); }());
    const QByteArray original = fileBytes(file);
    auto dlg = open();
    ASSERT_TRUE(dlg->sites().openSite(file));
    dlg->controls().h->setText(QStringLiteral("3"));
    answers.unsaved = {UnsavedAnswer::discard};
    dlg->reject();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(fileBytes(file), original);
}

TEST_F(SiteWindow, WithoutAnOpenSiteClosingAsksNothing)
{
    auto dlg = open();
    dlg->controls().h->setText(QStringLiteral("3"));
    dlg->reject();
    EXPECT_EQ(answers.unsavedAsked, 0);
    EXPECT_FALSE(dlg->isVisible());
}

// Ctrl+S of an open site on a full disk: the reason is said, the file on disk keeps its old
// bytes and no temporary file is left; the window keeps its changes to save elsewhere.
TEST_F(SiteWindow, CtrlSOnAFullDiskSaysWhyAndKeepsTheOldFile)
{
    const QByteArray old = data::writeSite(data::defaultSite());
    test::FullDisk disk(QStringLiteral("site.kadrion"), old);
    auto dlg = open();
    ASSERT_TRUE(dlg->sites().openSite(disk.oldPath()));
    dlg->controls().h->setText(QStringLiteral("3"));
    disk.whileFull([&] { dlg->sites().saveAction()->trigger(); });
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].warning);
    EXPECT_EQ(answers.messages[0].text, QStringLiteral("Площадка не сохранена.\nФайл «%1» не записан: %2\n"
                                                       "Прежний файл, если он был, не изменён.")
                                            .arg(disk.oldPath(), disk.expectedReason()));
    EXPECT_EQ(fileBytes(disk.oldPath()), old);
    EXPECT_EQ(disk.names(), QStringList{QStringLiteral("site.kadrion")});
    EXPECT_TRUE(dlg->isWindowModified());
}

TEST_F(SiteWindow, AFailedSaveSaysSoAndKeepsTheOpenSite)
{
    const QString file = path("site.kadrion");
    ASSERT_TRUE([&] { QString e; return data::saveSiteFile(data::defaultSite(), file, e); }());
    const QString plain = path("plain");
    writeBytes(plain, "x");
    auto dlg = open();
    ASSERT_TRUE(dlg->sites().openSite(file));
    dlg->controls().h->setText(QStringLiteral("3"));
    // Tests run as root: a folder that is a regular file fails for anyone.
    answers.paths.push_back(plain + QStringLiteral("/site.kadrion"));
    EXPECT_FALSE(dlg->sites().saveAs());
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_TRUE(answers.messages[0].warning);
    EXPECT_NE(answers.messages[0].text.indexOf(QStringLiteral("Площадка не сохранена")), -1);
    EXPECT_NE(answers.messages[0].text.indexOf(QStringLiteral("plain/site.kadrion")), -1);
    EXPECT_EQ(dlg->document()->path(), file);
    EXPECT_TRUE(dlg->isWindowModified());

    // Closing: "save" fails the same way, so the window stays with its changes.
    QFile::remove(file);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("site.kadrion")));  // the file's place is taken by a folder
    answers.unsaved = {UnsavedAnswer::save};
    dlg->reject();
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(SiteWindow, RecentSitesKeepEightBesideTheStoredValues)
{
    auto dlg = open();
    for (int i = 0; i < 10; ++i) {
        const QString file = path("s%1.kadrion").arg(i);
        answers.paths.push_back(file);
        ASSERT_TRUE(dlg->sites().saveAs());
    }
    const QStringList recent = dlg->sites().recentSites();
    ASSERT_EQ(recent.size(), 8);
    EXPECT_EQ(recent.front(), path("s9.kadrion"));
    EXPECT_EQ(recent.back(), path("s2.kadrion"));
    // The list lives in its own group; none of the 19 values (all at the top level) is written
    // while the window is open.
    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_TRUE(ini.allKeys().contains(QStringLiteral("Sites/recent")));
    EXPECT_TRUE(ini.childKeys().isEmpty()) << ini.childKeys().join(u' ').toStdString();

    // The menu offers them, most recent first, beside the commands.
    QMenu menu;
    dlg->sites().fillMenu(menu);
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << a->text();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Открыть площадку…"), QStringLiteral("Сохранить площадку"),
                                  QStringLiteral("Сохранить площадку как…"), QStringLiteral("Отчёт PDF…"),
                                  QStringLiteral("Последние площадки")}));
    QMenu* recentMenu = menu.actions().back()->menu();
    ASSERT_NE(recentMenu, nullptr);
    ASSERT_EQ(recentMenu->actions().size(), 8);
    EXPECT_TRUE(recentMenu->actions()[0]->text().endsWith(QStringLiteral("s9.kadrion")));
    recentMenu->actions()[3]->trigger();
    EXPECT_EQ(dlg->document()->path(), path("s6.kadrion"));
}

TEST_F(SiteWindow, CommandsHaveTheirKeysAndAVisibleButton)
{
    auto dlg = open();
    EXPECT_EQ(dlg->sites().openAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(dlg->sites().saveAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(dlg->sites().saveAsAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QToolButton* button = dlg->sites().button();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus);
    EXPECT_NE(button->menu(), nullptr);
    // Between the sketch and the cell left of "Выход" (the checks window's button), touching nothing.
    const MainDialogControls& c = dlg->controls();
    EXPECT_EQ(button->geometry(), QRect(787, 88, 29, 29));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Площадка"));
    for (QWidget* w : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != button && w->isVisible()) {
            EXPECT_FALSE(button->geometry().intersects(w->geometry())) << w->metaObject()->className();
        }
    // The stretching layout keeps it left of "Выход".
    dlg->resize(1201, 748);
    QApplication::processEvents();
    EXPECT_EQ(c.exit->pos(), QPoint(1111, 88));
    EXPECT_EQ(c.help->pos(), QPoint(1021, 10));
    EXPECT_EQ(button->geometry(), QRect(986, 88, 29, 29));

    // Ctrl+O from an edit reaches the command.
    answers.paths.push_back(std::nullopt);
    dlg->activateWindow();
    dlg->controls().l->setFocus();
    QTest::keyClick(dlg->controls().l, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(answers.paths.empty()) << "the open dialog was asked";
}

class PathChooser final : public SaveFileChooser {
public:
    explicit PathChooser(QString path) : path_(std::move(path)) {}
    std::optional<QString> choose(QWidget*, const QString&) override { return path_; }

private:
    QString path_;
};

TEST_F(SiteWindow, TheSnapshotLeavesTheSiteButtonOut)
{
    auto dlg = open();
    const QString target = path("plan.jpg");
    dlg->setOutputChoosers(std::make_unique<PathChooser>(target), nullptr);
    dlg->takeSnapshot(SnapshotMode::Save);
    const QImage saved(target);
    ASSERT_FALSE(saved.isNull());
    // The window's background where the button stands.
    const QColor colour = saved.pixelColor(dlg->sites().button()->geometry().center());
    EXPECT_NEAR(colour.red(), 246, 8);
    EXPECT_NEAR(colour.blue(), 255, 8);
    EXPECT_TRUE(dlg->sites().button()->isVisible());
}

TEST_F(SiteWindow, ReportWritesAPdfOrSaysItCouldNot)
{
    auto dlg = open();
    dlg->controls().comment->setText(QStringLiteral("Мост"));
    ASSERT_TRUE(dlg->report().action()->isEnabled());
    const QString target = path("report.pdf");
    dlg->report().setChooser(std::make_unique<PathChooser>(target));
    dlg->report().action()->trigger();
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
    ASSERT_NE(dlg->noticePopup(), nullptr);
    EXPECT_TRUE(dlg->noticePopup()->noticeText().startsWith(QStringLiteral("Отчёт сохранен: ")));

    const QString plain = path("plain");
    writeBytes(plain, "x");
    dlg->report().setChooser(std::make_unique<PathChooser>(plain + QStringLiteral("/r.pdf")));
    dlg->report().action()->trigger();
    EXPECT_EQ(dlg->noticePopup()->noticeText(), QStringLiteral("Отчёт не сохранен! Файл «%1/r.pdf» не записан: "
                                                               "Папка не найдена")
                                                    .arg(QDir::toNativeSeparators(plain)));
}

TEST_F(SiteWindow, ASiteNamingAMissingProfileAndPlateOpensSayingWhatStandsIn)
{
    const QString file = path("чужой.kadrion");
    writeBytes(file, R"({"format": "kadrion-site", "version": 1, "name": "Мост",
                         "checks": {"profile": "fast", "plate": "us"}})");
    auto dlg = open();
    ASSERT_TRUE(dlg->sites().openSite(file));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_FALSE(answers.messages[0].warning);
    // The same words kadrion-calc prints for this site.
    EXPECT_EQ(answers.messages[0].text,
              QStringLiteral("Площадка открыта из файла «%1», но не всё в нём найдено:\n"
                             "• профиль «fast» не найден, взят «Типовой: символ от 15 пикс, углы до 30°» (basic)\n"
                             "• стандарт номера «us» не найден, взят «Российский (520 × 112 мм)» (ru)")
                  .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));

    // The report made then names the profile it used.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString target = path("report.pdf");
    dlg->report().setChooser(std::make_unique<PathChooser>(target));
    dlg->report().action()->trigger();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(words.contains(QStringLiteral("Типовой"))) << words.toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("fast"))) << words.toStdString();
}

// A vehicle class the site's lanes name but this computer lacks: said on opening as for a missing
// profile, named in the lanes part, and kept in the site until another class is chosen.
TEST_F(SiteWindow, ASiteNamingAMissingVehicleClassOpensSayingSoAndKeepsIt)
{
    const QString file = path("автобусы.kadrion");
    writeBytes(file, R"({"format": "kadrion-site", "version": 1, "name": "Мост",
                         "checks": {"lanes": {"count": 2, "vehicle": "bus"}}})");
    auto dlg = open();
    ASSERT_TRUE(dlg->sites().openSite(file));
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text,
              QStringLiteral("Площадка открыта из файла «%1», но не всё в нём найдено:\n"
                             "• класс машины «bus» не найден, взяты все классы")
                  .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())));
    dlg->checks().toggle();
    ASSERT_NE(dlg->checks().window(), nullptr);
    auto* panel = dlg->checks().window()->findChild<LanesPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->lanesBox()->value(), 2);
    EXPECT_EQ(panel->classBox()->currentIndex(), 0);
    EXPECT_TRUE(panel->messageLabel()->text().contains(QStringLiteral("Класс машины «bus» из площадки не найден")))
        << panel->messageLabel()->text().toStdString();
    // Another lane count keeps the class the site names; a class chosen replaces it.
    panel->lanesBox()->setValue(3);
    EXPECT_EQ(dlg->document()->checkChoices().lanes, (data::SiteLanes{3, {}, {}, QStringLiteral("bus")}));
    panel->classBox()->setCurrentIndex(1);
    EXPECT_EQ(dlg->document()->checkChoices().lanes.vehicle, QStringLiteral("car"));
    EXPECT_FALSE(panel->messageLabel()->text().contains(QStringLiteral("bus")));
}

TEST_F(SiteWindow, AFifoOrADeviceIsRefusedWithoutWaiting)
{
    const QString fifo = path("канал.kadrion");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString device = path("устройство.kadrion");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    auto dlg = open();
    const data::Site before = dlg->currentSite();

    // A reader stuck on the FIFO is released by a writer after five seconds, failing the test.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 50 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            ADD_FAILURE() << "the window waits on the FIFO";
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    const bool openedFifo = dlg->sites().openSite(fifo);
    done = true;
    watchdog.join();
    EXPECT_FALSE(openedFifo);
    EXPECT_FALSE(dlg->sites().openSite(device));
    ASSERT_EQ(answers.messages.size(), 2u);
    EXPECT_EQ(answers.messages[0].text,
              QStringLiteral("Площадка не открыта.\nФайл «%1»: это именованный канал (FIFO), а не файл")
                  .arg(QDir::toNativeSeparators(fifo)));
    EXPECT_EQ(answers.messages[1].text,
              QStringLiteral("Площадка не открыта.\nФайл «%1»: это устройство, а не файл")
                  .arg(QDir::toNativeSeparators(device)));
    EXPECT_TRUE(data::sameSite(dlg->currentSite(), before));
    EXPECT_TRUE(dlg->sites().recentSites().isEmpty());
}

}  // namespace
