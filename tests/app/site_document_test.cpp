// The open site as one document: the checks window shows and edits the site's check choices,
// the title marks them changed, Ctrl+S writes them, the report names the site; kadrion-calc
// reading the same file runs the same checks; the field table's orders and stored slots.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

#include "checks_window.h"
#include "cli_options.h"
#include "input_fields.h"
#include "kadrion_dlg.h"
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
        dlg->setSiteDialogs(std::move(quiet));
        dlg->show();
        QSignalSpy spy(dlg.get(), &CKadrionDlg::recalculated);
        EXPECT_TRUE(spy.wait(2000));
        return dlg;
    }

    static ChecksWindow* showChecks(CKadrionDlg& dlg)
    {
        dlg.toggleChecks();
        ChecksWindow* w = dlg.checksWindow();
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
        ASSERT_TRUE(dlg->openSite(file));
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
        EXPECT_EQ(dlg->siteChecks().aperture, 2.8);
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
    ASSERT_TRUE(again->openSite(file));
    ChecksWindow* w = showChecks(*again);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->settingEdit(CheckSettingId::aperture)->text(), QStringLiteral("2.8"));
    EXPECT_EQ(w->profileBox()->currentData().toString(), QStringLiteral("strict"));

    // The report names the site (from its file, as the site has no name) and proposes its name.
    const QDateTime noon(QDate(2026, 3, 15), QTime(12, 0));
    again->setClock([noon] { return noon; });
    QString proposed;
    const QString target = path("report.pdf");
    again->setReportChooser(std::make_unique<RecordingChooser>(target, proposed));
    again->reportAction()->trigger();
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
        EXPECT_EQ(dlg->siteChecks().fps, 30.0);
    }
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("checks/fps")).toString(), QStringLiteral("30"));
    auto again = open(ini);
    EXPECT_EQ(again->siteChecks().fps, 30.0);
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
    QString error;
    ASSERT_TRUE(data::saveSiteFile(site, file, error)) << error.toStdString();

    auto dlg = open(path("calc.ini"));
    ASSERT_TRUE(dlg->openSite(file));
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
