// SPDX-License-Identifier: GPL-3.0-or-later
// The open site as one document: the checks window shows and edits the site's check choices,
// the title marks them changed, Ctrl+S writes them, the report names the site; kadrion-calc
// reading the same file runs the same checks; the field table's orders and stored slots.
#include <QAction>
#include <QComboBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

#include "check_options.h"
#include "checks_window.h"
#include "cli_options.h"
#include "input_fields.h"
#include "kadrion_dlg.h"
#include "report_action.h"
#include "checks_companion.h"
#include "lane_options.h"
#include "lanes_panel.h"
#include "lanes_report.h"
#include "settings_store.h"
#include "site_dialogs.h"
#include "site_document.h"
#include "site_file.h"

using namespace kadrion;

namespace {

// Answers nothing, records every message (a message in these tests is a fault).
class QuietDialogs final : public SiteDialogs {
public:
    std::optional<QString> openPath(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> savePath(QWidget*, const QString&) override { return std::nullopt; }
    UnsavedAnswer askUnsaved(QWidget*, const QString&) override { return UnsavedAnswer::discard; }
    void showMessage(QWidget*, const QString& text, bool) override { messages << text; }
    QStringList messages;
};

class RecordingChooser final : public SaveFileChooser {
public:
    explicit RecordingChooser(QString path, QString& proposed) : path_(std::move(path)), proposed_(proposed) {}
    std::optional<QString> choose(QWidget*, const QString& proposed) override
    {
        proposed_ = proposed;
        return path_;
    }

private:
    QString path_;
    QString& proposed_;
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SiteDocumentTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QuietDialogs* dialogs = nullptr;

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    std::unique_ptr<CKadrionDlg> open(const QString& ini)
    {
        auto dlg = std::make_unique<CKadrionDlg>(
            std::make_unique<SettingsStore>(std::make_unique<QSettings>(ini, QSettings::IniFormat)));
        auto quiet = std::make_unique<QuietDialogs>();
        dialogs = quiet.get();
        dlg->sites().setDialogs(std::move(quiet));
        dlg->show();
        QSignalSpy spy(dlg.get(), &CKadrionDlg::recalculated);
        EXPECT_TRUE(spy.wait(2000));
        return dlg;
    }

    static ChecksWindow* showChecks(CKadrionDlg& dlg)
    {
        dlg.checks().toggle();
        ChecksWindow* w = dlg.checks().window();
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }

    // A site whose checks are not the defaults: the strict profile at 50 frames a second.
    QString strictSite()
    {
        const QString file = path("Северный.kadrion");
        data::Site site = data::defaultSite();
        site.checks.profile = QStringLiteral("strict");
        site.checks.fps = 50;
        QString error;
        EXPECT_TRUE(data::saveSiteFile(site, file, error)) << error.toStdString();
        return file;
    }
};

TEST_F(SiteDocumentTest, TheChecksWindowEditsTheOpenSitesChoicesAndCtrlSWritesThem)
{
    const QString file = strictSite();
    const QString ini = path("one.ini");
    {
        auto dlg = open(ini);
        ASSERT_TRUE(dlg->sites().openSite(file));
        ChecksWindow* w = showChecks(*dlg);
        ASSERT_NE(w, nullptr);
        // The site's choices, not the window's own.
        EXPECT_EQ(w->profileBox()->currentData().toString(), QStringLiteral("strict"));
        EXPECT_EQ(w->settingEdit(CheckSettingId::fps)->text(), QStringLiteral("50"));
        EXPECT_EQ(w->settings().profile.id, "strict");
        EXPECT_EQ(w->settings().fps, 50.0);
        EXPECT_FALSE(dlg->isWindowModified());

        // A changed choice marks the site changed, and a change back clears the mark.
        w->settingEdit(CheckSettingId::aperture)->setText(QStringLiteral("2,8"));
        EXPECT_TRUE(dlg->isWindowModified());
        EXPECT_TRUE(dlg->windowTitle().startsWith(QStringLiteral("Северный[*]"))) << dlg->windowTitle().toStdString();
        EXPECT_EQ(dlg->document()->checkChoices().aperture, 2.8);
        EXPECT_TRUE(w->result().has_value());

        // Ctrl+S in the checks window saves the site.
        w->activateWindow();
        w->settingEdit(CheckSettingId::aperture)->setFocus();
        QTest::keyClick(w->settingEdit(CheckSettingId::aperture), Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(dlg->isWindowModified());
        const QByteArray bytes = fileBytes(file);
        EXPECT_TRUE(bytes.contains("\"aperture\": 2.8")) << bytes.toStdString();
        EXPECT_TRUE(bytes.contains("\"profile\": \"strict\""));
        EXPECT_TRUE(bytes.contains("\"fps\": 50"));
        EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'\n').toStdString();
    }
    // The site's choices never went to the settings' own group.
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_FALSE(settings.contains(QStringLiteral("checks/aperture")));

    // Reopened in a fresh window: the choice is there.
    auto again = open(path("two.ini"));
    ASSERT_TRUE(again->sites().openSite(file));
    ChecksWindow* w = showChecks(*again);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->settingEdit(CheckSettingId::aperture)->text(), QStringLiteral("2.8"));
    EXPECT_EQ(w->profileBox()->currentData().toString(), QStringLiteral("strict"));

    // The report names the site (from its file, as the site has no name) and proposes its name.
    const QDateTime noon(QDate(2026, 3, 15), QTime(12, 0));
    again->setClock([noon] { return noon; });
    QString proposed;
    const QString target = path("report.pdf");
    again->report().setChooser(std::make_unique<RecordingChooser>(target, proposed));
    again->report().action()->trigger();
    EXPECT_EQ(proposed, QStringLiteral("Северный — 15.03.2026.pdf"));
    ASSERT_TRUE(fileBytes(target).startsWith("%PDF-"));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(words.contains(QStringLiteral("Площадка: Северный"))) << words.toStdString();
}

TEST_F(SiteDocumentTest, WithNoSiteOpenTheChoicesStayInTheSettingsGroup)
{
    const QString ini = path("own.ini");
    {
        auto dlg = open(ini);
        ChecksWindow* w = showChecks(*dlg);
        ASSERT_NE(w, nullptr);
        w->settingEdit(CheckSettingId::fps)->setText(QStringLiteral("30"));
        EXPECT_FALSE(dlg->isWindowModified()) << "no site: nothing to mark";
        EXPECT_EQ(dlg->document()->checkChoices().fps, 30.0);
    }
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("checks/fps")).toString(), QStringLiteral("30"));
    auto again = open(ini);
    EXPECT_EQ(again->document()->checkChoices().fps, 30.0);
}

// kadrion-calc --site and the window read the same file through the same field table: the same
// settings, and the same checks over the same pass.
TEST_F(SiteDocumentTest, KadrionCalcReadsTheSameChecksFromTheSiteAsTheWindow)
{
    const QString file = path("full.kadrion");
    data::Site site = data::defaultSite();
    site.inputs.hStandText = "6";
    site.inputs.lText = "20";
    site.checks.profile = QStringLiteral("strict");
    site.checks.plate = QStringLiteral("eu");
    site.checks.lens = LensChoice::varifocal(0.0028, 0.012);
    site.checks.scan = ScanMode::progressive;
    site.checks.shutterS = 0.001;
    site.checks.fps = 50;
    site.checks.aperture = 2.8;
    site.checks.cocPx = 1.5;
    site.checks.focusM = 18;
    site.checks.illuminatorRangeM = 30;
    site.checks.illuminatorOffsetM = 0.2;
    site.checks.plateSide = PlateSide::rear;
    QString error;
    ASSERT_TRUE(data::saveSiteFile(site, file, error)) << error.toStdString();

    auto dlg = open(path("calc.ini"));
    ASSERT_TRUE(dlg->sites().openSite(file));
    ASSERT_TRUE(dlg->recalculate());
    const CheckSettings window = dlg->document()->checkSettings();

    const cli::ParseOutcome parsed = cli::parseCommandLine({QStringLiteral("kadrion-calc"), QStringLiteral("--site"), file});
    ASSERT_TRUE(parsed.options) << parsed.error.toStdString();
    CheckSettings calc;
    QStringList notices;
    ASSERT_TRUE(cli::resolveCheckSettings(parsed.options->checks, dlg->document()->checkData(), calc, error, notices))
        << error.toStdString();
    EXPECT_EQ(calc.profile.id, "strict");
    EXPECT_EQ(calc.plate.id, window.plate.id);
    EXPECT_EQ(calc.profile.id, window.profile.id);
    EXPECT_TRUE(cameraSettingsOf(calc) == cameraSettingsOf(window));
    EXPECT_TRUE(cameraSettingsOf(window) == static_cast<const CheckCameraSettings&>(site.checks));
    EXPECT_EQ(window.plateSide, PlateSide::rear);
    EXPECT_EQ(calc.plateSide, window.plateSide);
    EXPECT_TRUE(calc.headlights == window.headlights);

    // The same pass, the same verdicts.
    const RecalcResult pass = recalculate(parsed.options->recalc);
    ASSERT_TRUE(pass.ok);
    const CheckResult fromCalc = runInstallerChecks(pass.record, pass.dialogRecord, calc);
    const std::optional<CheckResult>& fromWindow = dlg->document()->checkResult();
    ASSERT_TRUE(fromWindow);
    ASSERT_EQ(fromCalc.rules.size(), fromWindow->rules.size());
    for (std::size_t i = 0; i < fromCalc.rules.size(); ++i) {
        EXPECT_EQ(fromCalc.rules[i].id, fromWindow->rules[i].id);
        EXPECT_EQ(fromCalc.rules[i].status, fromWindow->rules[i].status) << ruleInfo(fromCalc.rules[i].id).key;
    }
    EXPECT_EQ(fromCalc.worstStatus(), fromWindow->worstStatus());
}

// kadrion-calc's lanes for a command line, as its main does them: the pass, the checks, the
// classes and the lanes, printed.
std::string calcLanes(const QStringList& arguments, const data::CheckData& checkData)
{
    const cli::ParseOutcome parsed = cli::parseCommandLine(arguments);
    EXPECT_TRUE(parsed.options) << parsed.error.toStdString();
    if (!parsed.options)
        return {};
    const cli::CalcOptions& o = *parsed.options;
    EXPECT_TRUE(o.lanes.given);
    CheckSettings settings;
    QString error;
    QStringList notices;
    EXPECT_TRUE(cli::resolveCheckSettings(o.checks, checkData, settings, error, notices)) << error.toStdString();
    const RecalcResult pass = recalculate(o.recalc);
    EXPECT_TRUE(pass.ok);
    std::vector<VehicleClass> classes;
    EXPECT_TRUE(cli::chooseVehicles(o.lanes, data::loadVehicleData(data::userVehiclesFolder()), classes, error, notices));
    const CheckResult checks = runInstallerChecks(pass.record, pass.dialogRecord, settings);
    LanesResult lanes = analyseLanes(pass.record, pass.dialogRecord, settings, checks, o.lanes.settings, classes);
    cli::showVehicleNames(lanes, classes);
    return cli::plainLanes(lanes) + QJsonDocument(cli::lanesToJson(lanes)).toJson().toStdString();
}

// The lanes part is the site's: typed in the checks window it marks the site changed, Ctrl+S
// writes it, a fresh window opening the file shows it again, kadrion-calc --site prints the same
// lanes as the options would, and a report made without the checks window carries them.
TEST_F(SiteDocumentTest, TheLanesPartIsKeptWithTheSite)
{
    const QString file = strictSite();
    {
        auto dlg = open(path("one.ini"));
        ASSERT_TRUE(dlg->sites().openSite(file));
        ChecksWindow* w = showChecks(*dlg);
        ASSERT_NE(w, nullptr);
        auto* panel = w->findChild<LanesPanel*>();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->foldButton()->isChecked()) << "a site without lanes keeps the part folded";
        panel->foldButton()->click();
        panel->lanesBox()->setValue(3);
        EXPECT_TRUE(dlg->isWindowModified());
        panel->edgeEdit()->setText(QStringLiteral("-1,5"));
        panel->plateHeightEdit()->setText(QStringLiteral("0.45"));
        panel->classBox()->setCurrentIndex(panel->classBox()->findText(QStringLiteral("грузовик/автобус")));
        EXPECT_EQ(dlg->document()->checkChoices().lanes, (data::SiteLanes{3, -1.5, 0.45, QStringLiteral("truck")}));
        QTest::keyClick(panel->edgeEdit(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(dlg->isWindowModified());
        const QByteArray bytes = fileBytes(file);
        EXPECT_TRUE(bytes.contains("\"lanes\": {\n            \"count\": 3,\n            \"roadEdge\": -1.5,\n"
                                   "            \"plateHeight\": 0.45,\n            \"vehicle\": \"truck\"\n        }"))
            << bytes.toStdString();
        EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'\n').toStdString();
    }

    auto again = open(path("two.ini"));
    ASSERT_TRUE(again->sites().openSite(file));
    EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'\n').toStdString();
    ChecksWindow* w = showChecks(*again);
    ASSERT_NE(w, nullptr);
    auto* panel = w->findChild<LanesPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->foldButton()->isChecked()) << "the site's lanes are shown";
    EXPECT_EQ(panel->lanesBox()->value(), 3);
    EXPECT_EQ(panel->edgeEdit()->text(), QStringLiteral("-1.5"));
    EXPECT_EQ(panel->plateHeightEdit()->text(), QStringLiteral("0.45"));
    EXPECT_EQ(panel->classBox()->currentText(), QStringLiteral("грузовик/автобус"));
    EXPECT_FALSE(again->isWindowModified());
    ASSERT_TRUE(panel->result());
    ASSERT_EQ(panel->laneTable()->rowCount(), 3);

    // kadrion-calc: the site's lanes are the options' lanes, and the window's lanes are the same.
    const data::CheckData& checkData = again->document()->checkData();
    const std::string fromSite = calcLanes({QStringLiteral("kadrion-calc"), QStringLiteral("--site"), file}, checkData);
    const std::string fromOptions = calcLanes(
        {QStringLiteral("kadrion-calc"), QStringLiteral("--profile"), QStringLiteral("strict"), QStringLiteral("--fps"),
         QStringLiteral("50"), QStringLiteral("--lanes"), QStringLiteral("3"), QStringLiteral("--road-edge"),
         QStringLiteral("-1.5"), QStringLiteral("--plate-height"), QStringLiteral("0.45"), QStringLiteral("--vehicle"),
         QStringLiteral("truck")},
        checkData);
    EXPECT_EQ(fromSite, fromOptions);
    EXPECT_NE(fromSite.find("полоса 3"), std::string::npos) << fromSite;
    const LanesResult& shown = *panel->result();
    EXPECT_EQ(shown.edge, -1.5);
    EXPECT_EQ(shown.plateHeight, 0.45);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(fromSite.find(laneStatusText(shown.lanes[std::size_t(i)])), std::string::npos);

    // A report from a window whose checks window was never opened still has the site's lanes.
    auto third = open(path("three.ini"));
    ASSERT_TRUE(third->sites().openSite(file));
    ASSERT_EQ(third->checks().window(), nullptr);
    QString proposed;
    const QString target = path("lanes.pdf");
    third->report().setChooser(std::make_unique<RecordingChooser>(target, proposed));
    third->report().action()->trigger();
    ASSERT_TRUE(fileBytes(target).startsWith("%PDF-"));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {target, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    for (const QString& part : {QStringLiteral("Полосы и помехи"), QStringLiteral("Край дороги -1.50 м от опоры"),
                                QStringLiteral("номер на высоте 0.45 м"), QStringLiteral("2 (расчётная)"), QStringLiteral("Машина впереди"),
                                QStringLiteral("грузовик/автобус")})
        EXPECT_TRUE(words.contains(part)) << "missing: " << part.toStdString() << "\n" << words.toStdString();
}

// The table's published orders: the 19 stored values and the batch's first columns.
TEST(FieldTable, StoredValuesKeepTheirNamesAndOrder)
{
    const char* expected[] = {"showCar", "showPath", "showInfo", "cameraLeftFromCar", "frontView",
                              "calcMode", "roadWidth", "HStand", "L", "h", "isIP", "cameraW",
                              "cameraH", "V", "N", "matrixType", "cameraRange", "enableScaleCalc", "F0"};
    const auto values = storedValues();
    for (std::size_t i = 0; i < values.size(); ++i)
        EXPECT_STREQ(values[i].key, expected[i]) << i;

    // Every site key, option and settings key is named once.
    std::set<std::string> siteKeys;
    std::set<std::string> options;
    for (const InputField& f : inputFields()) {
        EXPECT_TRUE(siteKeys.insert(f.siteKey).second) << f.siteKey;
        if (f.option) {
            EXPECT_TRUE(options.insert(f.option).second) << f.option;
        }
    }
    for (const CheckField& f : checkFields()) {
        EXPECT_TRUE(siteKeys.insert(std::string("checks.") + f.siteKey).second) << f.siteKey;
        EXPECT_TRUE(options.insert(f.option).second) << f.option;
    }
}

}  // namespace
