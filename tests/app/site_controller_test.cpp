// SPDX-License-Identifier: GPL-3.0-or-later
// The classes the main window hands its site, report and checks window to, each on a bare
// window with a document of its own: a save-as that fails keeps the document and the recent list
// as they were, a read site goes into the window and names it in the title; the checks window is
// made once, shown and hidden, and hands a chosen map cell on; the report and the snapshot name
// the open site as the document knows it.
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <deque>

#include "check_data.h"
#include "checks_companion.h"
#include "checks_window.h"
#include "feasibility_view.h"
#include "full_disk.h"
#include "kadrion_dlg.h"
#include "report_action.h"
#include "settings_store.h"
#include "site_controller.h"
#include "site_document.h"
#include "site_file.h"

using namespace kadrion;

namespace {

// Answers the site's questions from a queue and keeps the messages.
class QueuedSiteDialogs final : public SiteDialogs {
public:
    std::deque<std::optional<QString>> paths;
    QStringList proposed;
    QStringList messages;

    std::optional<QString> openPath(QWidget*, const QString&) override { return next(); }
    std::optional<QString> savePath(QWidget*, const QString& proposedPath) override
    {
        proposed << proposedPath;
        return next();
    }
    UnsavedAnswer askUnsaved(QWidget*, const QString&) override { return UnsavedAnswer::cancel; }
    void showMessage(QWidget*, const QString& text, bool) override { messages << text; }

private:
    std::optional<QString> next()
    {
        if (paths.empty())
            return std::nullopt;
        std::optional<QString> p = paths.front();
        paths.pop_front();
        return p;
    }
};

// Keeps the names it was offered and answers with one path.
class NameRecorder final : public SaveFileChooser {
public:
    explicit NameRecorder(QString path) : path_(std::move(path)) {}
    QStringList proposed;
    std::optional<QString> choose(QWidget*, const QString& proposedName) override
    {
        proposed << proposedName;
        return path_;
    }

private:
    QString path_;
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A bare window standing in for the main one: its "controls" are one site value.
class BareWindow : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SettingsStore store{std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat)};
    SiteDocument document{store, data::loadCheckData(dir.filePath(QStringLiteral("profiles")))};
    QWidget window;
    data::Site shown = data::defaultSite();
    QueuedSiteDialogs* dialogs = nullptr;
    std::unique_ptr<SiteController> sites;

    void SetUp() override
    {
        window.setWindowTitle(QStringLiteral("Кадрион"));
        sites = std::make_unique<SiteController>(
            window, document, store,
            SiteController::WindowSite{[this] { return shown; }, [this](const data::Site& s) { shown = s; }});
        auto owned = std::make_unique<QueuedSiteDialogs>();
        dialogs = owned.get();
        sites->setDialogs(std::move(owned));
    }
    void TearDown() override { sites.reset(); }
};

TEST_F(BareWindow, AFailedSaveAsLeavesNoSiteOpenAndNothingRecent)
{
    test::FullDisk disk(QStringLiteral("old.kadrion"), QByteArray("old bytes"));
    shown.name = QStringLiteral("Мост: север/юг");
    dialogs->paths.push_back(disk.oldPath());

    EXPECT_FALSE(disk.whileFull([&] { return sites->saveAs(); }));

    // The proposed file takes the name with the characters no file name may hold replaced.
    ASSERT_EQ(dialogs->proposed.size(), 1);
    EXPECT_TRUE(dialogs->proposed[0].endsWith(QStringLiteral("/Мост_ север_юг.kadrion"))) << dialogs->proposed[0].toStdString();
    EXPECT_EQ(dialogs->messages, QStringList{QStringLiteral("Площадка не сохранена.\nФайл «%1» не записан: %2\n"
                                                            "Прежний файл, если он был, не изменён.")
                                                 .arg(disk.oldPath(), disk.expectedReason())});
    EXPECT_EQ(fileBytes(disk.oldPath()), QByteArray("old bytes"));
    EXPECT_FALSE(document.isOpen());
    EXPECT_TRUE(sites->recentSites().isEmpty());

    // Cancelling the question writes nothing and says nothing.
    dialogs->messages.clear();
    EXPECT_FALSE(sites->saveAs());
    EXPECT_TRUE(dialogs->messages.isEmpty());
}

TEST_F(BareWindow, ASavedSiteOpensIntoTheWindowAndNamesItInTheTitle)
{
    const QString file = dir.filePath(QStringLiteral("south.kadrion"));
    shown.name = QStringLiteral("Южный");
    shown.inputs.hStandText = "7.5";
    dialogs->paths.push_back(file);
    ASSERT_TRUE(sites->saveAs());
    EXPECT_EQ(document.path(), file);
    EXPECT_EQ(sites->recentSites(), QStringList{file});

    shown = data::defaultSite();
    ASSERT_TRUE(sites->openSite(file));
    EXPECT_EQ(shown.name, QStringLiteral("Южный"));
    EXPECT_EQ(shown.inputs.hStandText, "7.5");
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Южный[*] — Кадрион"));
    EXPECT_FALSE(window.isWindowModified());

    // The report action in the same menu, after the save commands.
    ReportAction report(window, document);
    sites->addMenuAction(report.action());
    QMenu menu;
    sites->fillMenu(menu);
    ASSERT_GE(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[3], report.action());
}

TEST_F(BareWindow, TheChecksWindowIsMadeOnceShownHiddenAndHandsACellOn)
{
    window.resize(600, 400);
    window.show();
    ChecksCompanion checks(window, document, {sites->saveAction()});
    EXPECT_EQ(checks.window(), nullptr);

    checks.toggle();
    ChecksWindow* made = checks.window();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isVisible());
    EXPECT_TRUE(made->actions().contains(sites->saveAction()));
    ASSERT_NE(checks.mapView(), nullptr);

    checks.toggle();
    EXPECT_FALSE(made->isVisible());
    checks.toggle();
    EXPECT_EQ(checks.window(), made);
    EXPECT_TRUE(made->isVisible());

    QSignalSpy chosen(&checks, &ChecksCompanion::cellChosen);
    emit checks.mapView()->cellChosen(QStringLiteral("6.5"), QStringLiteral("21"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("6.5"));
    EXPECT_EQ(chosen[0][1].toString(), QStringLiteral("21"));
    checks.close();
}

// The checks window's frame, title bar and borders included (the offscreen desktop draws thin
// ones), goes where the placement says for the main window's frame, and follows the main window
// when it is shown again. The desktop is given: the offscreen screen is narrower than the window.
TEST_F(BareWindow, TheChecksWindowsFrameIsPlacedBesideTheMainWindowsFrame)
{
    window.setGeometry(40, 60, 300, 200);
    window.show();
    ASSERT_EQ(window.frameGeometry(), QRect(38, 58, 304, 204));
    ChecksCompanion checks(window, document, {});
    const QRect desktop(0, 0, 1920, 1040);

    // Right of the main window's frame (x = 38 + 304), level with its top, 880 x (640 + 300).
    checks.toggle(desktop);
    ChecksWindow* made = checks.window();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->frameGeometry(), made->geometry());
    EXPECT_EQ(made->frameGeometry(), QRect(342, 58, 880, 940));

    // Too little room on the right of x = 1304: left of it, the frame ending where the main
    // window's begins (1000 - 880).
    checks.toggle(desktop);
    window.move(1000, 20);
    checks.toggle(desktop);
    EXPECT_EQ(made->frameGeometry(), QRect(120, 20, 880, 940));
    checks.close();
}

// The snapshot's and the report's proposed names come from the document: the comment while no
// site is open, the site's name, or its file's when the name is empty.
TEST(DocumentNames, TheSnapshotAndTheReportProposeTheOpenSitesName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Южный.kadrion"));
    data::Site nameless = data::defaultSite();
    nameless.name.clear();
    QString error;
    ASSERT_TRUE(data::saveSiteFile(nameless, file, error)) << error.toStdString();

    CKadrionDlg dlg(std::make_unique<SettingsStore>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat)));
    dlg.show();
    QSignalSpy pass(&dlg, &CKadrionDlg::recalculated);
    ASSERT_TRUE(pass.wait(2000));
    const QDateTime march15(QDate(2026, 3, 15), QTime(9, 41));
    dlg.setClock([march15] { return march15; });

    auto snapshotName = [&] {
        auto chooser = std::make_unique<NameRecorder>(dir.filePath(QStringLiteral("x.jpg")));
        NameRecorder* seen = chooser.get();
        dlg.setOutputChoosers(std::move(chooser), nullptr);
        dlg.takeSnapshot(SnapshotMode::Save);
        return seen->proposed.value(0);
    };
    auto reportName = [&] {
        auto chooser = std::make_unique<NameRecorder>(dir.filePath(QStringLiteral("x.pdf")));
        NameRecorder* seen = chooser.get();
        dlg.report().setChooser(std::move(chooser));
        dlg.report().save();
        return seen->proposed.value(0);
    };

    dlg.controls().comment->setText(QStringLiteral("Мост"));
    EXPECT_EQ(snapshotName(), QStringLiteral("Lumvero-Кадрион[Мост].jpg"));
    EXPECT_EQ(reportName(), QStringLiteral("Lumvero-Кадрион[Мост].pdf"));

    ASSERT_TRUE(dlg.sites().openSite(file));
    EXPECT_EQ(snapshotName(), QStringLiteral("Lumvero-Кадрион[Южный].jpg"));
    EXPECT_EQ(reportName(), QStringLiteral("Южный — 15.03.2026.pdf"));
}

}  // namespace
