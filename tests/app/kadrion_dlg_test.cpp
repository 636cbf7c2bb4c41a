// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QImageReader>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

#include "dialog_builder.h"
#include "feasibility_view.h"
#include "help_window.h"
#include "kadrion_dlg.h"
#include "site_document.h"
#include "report_action.h"
#include "checks_companion.h"
#include "checks_window.h"
#include "language.h"
#include "notice_popup.h"
#include "view_base.h"
#include "settings_store.h"
#include "spin_bar.h"
#include "view_front.h"
#include "view_stats.h"
#include "view_top.h"

using namespace kadrion;

namespace {

// Counts the paints each watched widget receives.
class PaintCounter : public QObject {
public:
    std::map<QObject*, int> paints;
    void watch(QWidget* w) { w->installEventFilter(this); paints[w] = 0; }
    void reset() { for (auto& [w, n] : paints) n = 0; }
protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints[o];
        return false;
    }
};

class DialogTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString iniPath() const { return dir.filePath(QStringLiteral("settings.ini")); }

    std::unique_ptr<CKadrionDlg> open(bool waitForFirstPass = true)
    {
        auto dlg = std::make_unique<CKadrionDlg>(
            std::make_unique<SettingsStore>(std::make_unique<QSettings>(iniPath(), QSettings::IniFormat)));
        dlg->show();
        if (waitForFirstPass) {
            QSignalSpy spy(dlg.get(), &CKadrionDlg::recalculated);
            EXPECT_TRUE(spy.wait(2000));
        }
        return dlg;
    }
    void store(const QString& name, const QString& value)
    {
        QSettings(iniPath(), QSettings::IniFormat).setValue(name, value);
    }
    QString stored(const QString& name) { return QSettings(iniPath(), QSettings::IniFormat).value(name).toString(); }

    // No sensor format is chosen.
    static bool noMatrixChecked(const CKadrionDlg& d)
    {
        return d.controls().matrix->checkedId() == -1 && d.controls().matrix->checkedButton() == nullptr;
    }

    // Replaces an edit's text by typing, one key at a time (Cyrillic-safe).
    static void retype(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

TEST_F(DialogTest, FirstRunShowsTheDefaultsAndDrawsAfterOnePass)
{
    auto dlg = std::make_unique<CKadrionDlg>(
        std::make_unique<SettingsStore>(std::make_unique<QSettings>(iniPath(), QSettings::IniFormat)));
    QSignalSpy passes(dlg.get(), &CKadrionDlg::recalculated);
    dlg->show();
    // Filling the controls ran no pass; the timer runs exactly one.
    EXPECT_EQ(passes.count(), 0);
    EXPECT_FALSE(dlg->statsView()->hasRecord());
    ASSERT_TRUE(passes.wait(2000));
    QTest::qWait(300);
    EXPECT_EQ(passes.count(), 1);
    EXPECT_TRUE(passes.at(0).at(0).toBool());

    const MainDialogControls& c = dlg->controls();
    const std::pair<QLineEdit*, const char*> texts[] = {{c.hStand, "2"}, {c.l, "15"}, {c.h, "2"},
                                                         {c.roadWidth, "2.5"}, {c.v, "25"}, {c.n, "25"},
                                                         {c.cameraW, "768"}, {c.cameraH, "576"}, {c.fo, "0"}};
    for (auto [edit, text] : texts)
        EXPECT_EQ(edit->text(), QString::fromLatin1(text)) << text;
    EXPECT_TRUE(dlg->controls().matrix->button(1)->isChecked());
    EXPECT_FALSE(dlg->controls().enlargedZone->isChecked());
    EXPECT_FALSE(dlg->controls().optimiseFo->isChecked());
    EXPECT_TRUE(dlg->controls().showCar->isChecked());
    EXPECT_TRUE(dlg->controls().showPath->isChecked());
    EXPECT_TRUE(dlg->controls().showInfo->isChecked());
    EXPECT_FALSE(dlg->controls().cameraLeft->isChecked());
    EXPECT_TRUE(dlg->controls().picture->button(0)->isChecked());
    EXPECT_TRUE(dlg->controls().sketch->isVisible());
    EXPECT_FALSE(dlg->controls().cameraFrame->isVisible());

    EXPECT_TRUE(dlg->statsView()->hasRecord());
    EXPECT_NEAR(dlg->statsView()->record().F * 1000.0, 29.32, 0.01);
    // The table shows the dL that the assessment measured on the scheme's layout.
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().dL, dlg->schemeView()->record().dL);
    EXPECT_EQ(c.range12->text(), QStringLiteral("1.00 - 2.00 м"));
    EXPECT_EQ(c.range23->text(), QStringLiteral("1.80 - 3.00 м"));
    EXPECT_EQ(c.range123->text(), QStringLiteral("1.00 - 2.00 - 3.00 м"));
    EXPECT_EQ(c.range13->text(), QStringLiteral("1.00 - 3.00 м"));
}

TEST_F(DialogTest, HeightAndDistanceFromTheMapRunOnePass)
{
    auto dlg = open();
    QSignalSpy passes(dlg.get(), &CKadrionDlg::recalculated);
    dlg->typeHeightAndDistance(QStringLiteral("8"), QStringLiteral("31"));
    ASSERT_EQ(passes.count(), 1);
    EXPECT_TRUE(passes.at(0).at(0).toBool());
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("8"));
    EXPECT_EQ(dlg->controls().l->text(), QStringLiteral("31"));
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().HStand, 8.0);
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().L, 31.0);
}

TEST_F(DialogTest, ClickingAMapCellTypesItsHAndLAndRunsOnePass)
{
    auto dlg = open();
    dlg->checks().toggle();
    FeasibilityMapView* map = dlg->checks().mapView();
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->isVisible());
    MapGrid grid;       // H 1..15 in 7 rows (centres 2, 4, ..., 14), L 2..60 in 29 columns (3, 5, ..., 59)
    grid.rows = 7;
    grid.columns = 29;
    map->setGrid(grid);
    dlg->checks().refreshMap();
    map->waitForMap();
    ASSERT_TRUE(map->shownMap());
    ASSERT_TRUE(map->refined());

    QSignalSpy passes(dlg.get(), &CKadrionDlg::recalculated);
    const QRect plot = mapLayout(map->rect()).plot;
    // The centre of row 3 (H 8), column 14 (L 31).
    const QPoint at(plot.left() + int(14.5 * plot.width() / 29), plot.bottom() + 1 - int(3.5 * plot.height() / 7));
    QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_EQ(passes.count(), 1);
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("8"));
    EXPECT_EQ(dlg->controls().l->text(), QStringLiteral("31"));
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().HStand, 8.0);
    // The pass started a new map of the new inputs; it comes with the current point moved.
    map->waitForMap();
    ASSERT_TRUE(map->shownMap());

    // A finer grid: H in steps of 0.175 m, L of 7.25 m. Row 62's centre 11.9375 is typed to one
    // decimal, column 1's 12.875 to none, as the cell was computed.
    grid.rows = 80;
    grid.columns = 8;
    map->setGrid(grid);
    dlg->checks().refreshMap();
    map->waitForMap();
    ASSERT_TRUE(map->shownMap());
    const QRect fine = mapLayout(map->rect()).plot;
    QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier,
                      QPoint(fine.left() + int(1.5 * fine.width() / 8), fine.bottom() + 1 - int(62.5 * fine.height() / 80)));
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("11.9"));
    EXPECT_EQ(dlg->controls().l->text(), QStringLiteral("13"));
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().HStand, 11.9);
    map->waitForMap();
    dlg.reset();    // closing with the map panel: its thread ends with it
}

TEST_F(DialogTest, TypingRunsAPassAndBadInputKeepsTheLastGoodTable)
{
    auto dlg = open();
    QSignalSpy passes(dlg.get(), &CKadrionDlg::recalculated);
    retype(dlg->controls().l, QStringLiteral("20"));
    ASSERT_GE(passes.count(), 1);
    EXPECT_TRUE(passes.last().at(0).toBool());
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().L, 20.0);
    EXPECT_DOUBLE_EQ(dlg->document()->record().L, 20.0);

    retype(dlg->controls().hStand, QStringLiteral("ф"));
    EXPECT_FALSE(passes.last().at(0).toBool());
    EXPECT_TRUE(dlg->cameraView()->invalidParams());
    ASSERT_EQ(dlg->schemeView()->warnings().size(), 1u);
    EXPECT_EQ(dlg->schemeView()->warnings().entries()[0].texts[0], "Параметр H введен некорректно.");
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().L, 20.0);  // last good result stays

    retype(dlg->controls().hStand, QStringLiteral("2,5"));
    EXPECT_TRUE(passes.last().at(0).toBool());
    EXPECT_FALSE(dlg->cameraView()->invalidParams());
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().HStand, 2.5);
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("2,5"));  // the field keeps what was typed
}

TEST_F(DialogTest, SpinArrowsStepTheirFieldAndMoveTheFocus)
{
    auto dlg = open();
    QSignalSpy passes(dlg.get(), &CKadrionDlg::recalculated);
    auto* hBar = dlg->controls().hStandSpin;
    auto* vBar = dlg->controls().vSpin;
    ASSERT_TRUE(hBar && vBar);

    dlg->controls().comment->setFocus();
    QTest::mouseClick(hBar->upButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("2.1"));
    EXPECT_EQ(passes.count(), 1);
    EXPECT_TRUE(dlg->controls().hStand->hasFocus());
    QTest::mouseClick(hBar->downButton(), Qt::LeftButton);
    QTest::mouseClick(hBar->downButton(), Qt::LeftButton);
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("1.9"));

    dlg->controls().v->setText(QStringLiteral("25,5"));
    emit vBar->lineUp();
    EXPECT_EQ(dlg->controls().v->text(), QStringLiteral("26.5"));
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().V, 26.5);
}

TEST_F(DialogTest, DisplayOptionsRepaintOnlyTheSchemeAndRunNoPass)
{
    auto dlg = open();
    QSignalSpy passes(dlg.get(), &CKadrionDlg::recalculated);
    PaintCounter counter;
    counter.watch(dlg->schemeView());
    counter.watch(dlg->statsView());
    counter.watch(dlg->cameraView());

    struct Option {
        const char* name;
        QAbstractButton* box;
        bool (CViewTop::*flag)() const;
    };
    const MainDialogControls& c = dlg->controls();
    for (const Option& o : {Option{"car", c.showCar, &CViewTop::showCar}, Option{"path", c.showPath, &CViewTop::showPath},
                            Option{"info", c.showInfo, &CViewTop::showInfo}}) {
        counter.reset();
        const bool before = (dlg->schemeView()->*o.flag)();
        o.box->click();
        EXPECT_NE((dlg->schemeView()->*o.flag)(), before) << o.name;
        EXPECT_GE(counter.paints[dlg->schemeView()], 1) << o.name;
        EXPECT_EQ(counter.paints[dlg->statsView()], 0) << o.name;
    }
    dlg->controls().cameraLeft->click();
    EXPECT_EQ(dlg->schemeView()->cameraLeftFromCar(), 1);
    EXPECT_EQ(passes.count(), 0);
}

TEST_F(DialogTest, APassPaintsEachDiagramOnce)
{
    auto dlg = open();
    dlg->controls().picture->button(1)->click();
    QApplication::processEvents();
    PaintCounter counter;
    for (QWidget* view : {static_cast<QWidget*>(dlg->schemeView()), static_cast<QWidget*>(dlg->statsView()),
                          static_cast<QWidget*>(dlg->cameraView())})
        counter.watch(view);
    ASSERT_TRUE(dlg->recalculate());
    QApplication::processEvents();
    for (auto [view, paints] : counter.paints)
        EXPECT_EQ(paints, 1) << view->metaObject()->className();
}

// Before the pass returns, a failed pass has painted the scheme (its panel's message) and the
// camera image (its notice): no paint is left waiting for the event loop.
TEST_F(DialogTest, AFailedPassPaintsTheSchemeAndTheCameraImageAtOnce)
{
    auto dlg = open();
    dlg->controls().picture->button(1)->click();
    QApplication::processEvents();
    PaintCounter counter;
    counter.watch(dlg->schemeView());
    counter.watch(dlg->cameraView());
    counter.watch(dlg->statsView());
    {
        // A bad H in the document, with no pass of its own yet.
        DialogInputs inputs = dlg->document()->inputs();
        inputs.hStandText = "ф";
        dlg->document()->setNameAndInputs(dlg->document()->site().name, inputs);
    }
    ASSERT_FALSE(dlg->recalculate());
    EXPECT_TRUE(dlg->cameraView()->invalidParams());
    EXPECT_GE(counter.paints[dlg->schemeView()], 1);
    EXPECT_GE(counter.paints[dlg->cameraView()], 1);
    EXPECT_EQ(counter.paints[dlg->statsView()], 0);
}

TEST_F(DialogTest, PictureSwitchShowsTheCameraImageWithoutAPass)
{
    auto dlg = open();
    QSignalSpy passes(dlg.get(), &CKadrionDlg::recalculated);
    dlg->controls().picture->button(1)->click();
    EXPECT_FALSE(dlg->controls().sketch->isVisible());
    EXPECT_TRUE(dlg->controls().cameraFrame->isVisible());
    EXPECT_TRUE(dlg->cameraView()->isVisible());
    dlg->controls().picture->button(0)->click();
    EXPECT_TRUE(dlg->controls().sketch->isVisible());
    EXPECT_FALSE(dlg->controls().cameraFrame->isVisible());
    EXPECT_EQ(passes.count(), 0);
}

TEST_F(DialogTest, LeftCtrlClickLatchesTheScaleDetails)
{
    auto dlg = open();
    auto ctrl = [&](QEvent::Type type, quint32 keysym, quint32 keycode) {
        QKeyEvent e(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier,
                    keycode, keysym, 0);
        QApplication::sendEvent(dlg->controls().hStand, &e);
    };
    QAbstractButton* fo = dlg->controls().optimiseFo;
    ctrl(QEvent::KeyPress, 0xFFE4, 105);  // right Ctrl: no effect
    fo->click();
    ctrl(QEvent::KeyRelease, 0xFFE4, 105);
    EXPECT_FALSE(dlg->showScaleDetails());

    dlg->controls().fo->setText(QStringLiteral("25"));
    ctrl(QEvent::KeyPress, 0xFFE3, 37);
    fo->click();  // off
    fo->click();  // on again, with the left Ctrl down
    ctrl(QEvent::KeyRelease, 0xFFE3, 37);
    EXPECT_TRUE(dlg->showScaleDetails());
    fo->click();
    fo->click();
    EXPECT_TRUE(dlg->showScaleDetails());  // stays for the rest of the run
    const auto& entries = dlg->schemeView()->warnings().entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.back().texts[0], "Распознавание удовлетворительное.");
    EXPECT_NE(entries.back().texts[1].find("901 x 675"), std::string::npos) << entries.back().texts[1];
}

TEST_F(DialogTest, EscSavesTheSettingsAndARestartShowsThem)
{
    {
        auto dlg = open();
        retype(dlg->controls().hStand, QStringLiteral("3.456"));
        dlg->controls().optimiseFo->click();
        retype(dlg->controls().fo, QStringLiteral("12.5"));
        dlg->controls().picture->button(1)->click();
        dlg->controls().showCar->click();
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
    }
    EXPECT_EQ(stored("HStand"), "3.46");
    EXPECT_EQ(stored("F0"), "12.5");
    EXPECT_EQ(stored("enableScaleCalc"), "1");
    EXPECT_EQ(stored("frontView"), "1");
    EXPECT_EQ(stored("showCar"), "0");
    EXPECT_EQ(stored("calcMode"), "0");

    auto again = open();
    EXPECT_EQ(again->controls().hStand->text(), QStringLiteral("3.46"));
    EXPECT_EQ(again->controls().fo->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(again->controls().optimiseFo->isChecked());
    EXPECT_TRUE(again->controls().picture->button(1)->isChecked());
    EXPECT_FALSE(again->controls().showCar->isChecked());
    EXPECT_FALSE(again->schemeView()->showCar());
    EXPECT_TRUE(again->controls().cameraFrame->isVisible());
}

TEST_F(DialogTest, OddStoredValuesOpenSafelyAndAreSavedBackSane)
{
    store("cameraRange", "3");
    store("matrixType", "9");
    store("frontView", "2");
    store("showInfo", "7");
    {
        auto dlg = open();
        EXPECT_FALSE(dlg->controls().enlargedZone->isChecked());
        EXPECT_TRUE(noMatrixChecked(*dlg));
        EXPECT_FALSE(dlg->controls().picture->button(0)->isChecked());
        EXPECT_FALSE(dlg->controls().picture->button(1)->isChecked());
        EXPECT_TRUE(dlg->controls().cameraFrame->isVisible());
        EXPECT_FALSE(dlg->controls().showInfo->isChecked());
        // No sensor format: the computation fails and the camera image says so.
        EXPECT_TRUE(dlg->cameraView()->invalidParams());
        dlg->accept();
    }
    EXPECT_EQ(stored("cameraRange"), "1");
    EXPECT_EQ(stored("matrixType"), "0");
    EXPECT_EQ(stored("frontView"), "-1");
}

TEST_F(DialogTest, ResizingStretchesTheSchemeAndKeepsTheButtonsTopRight)
{
    auto dlg = open();
    QWidget* holder = dlg->controls().schemeFrame;
    const QSize before = holder->size();
    const QSize tableBefore = dlg->statsView()->size();
    dlg->resize(1201, 748);
    QApplication::processEvents();
    EXPECT_GT(holder->width(), before.width() + 150);
    EXPECT_GT(holder->height(), before.height() + 50);
    EXPECT_EQ(dlg->schemeView()->size(), holder->size());
    EXPECT_EQ(dlg->statsView()->size(), tableBefore);

    // Buttons 81 x 29 px, spaced by the 9 x 10 px layout unit from the right and top edges.
    const MainDialogControls& c = dlg->controls();
    EXPECT_EQ(c.save->pos(), QPoint(1111, 10));
    EXPECT_EQ(c.print->pos(), QPoint(1111, 49));
    EXPECT_EQ(c.exit->pos(), QPoint(1111, 88));
    EXPECT_EQ(c.help->pos(), QPoint(1021, 10));
    EXPECT_GE(dlg->minimumWidth(), 1000);
}

TEST_F(DialogTest, RestoringFromMinimisedAppliesTheLayout)
{
    auto dlg = open();
    QWidget* help = dlg->controls().help;
    ASSERT_EQ(help->x(), 822);  // the template place at first
    QWindowStateChangeEvent restored(Qt::WindowMinimized);
    QApplication::sendEvent(dlg.get(), &restored);
    EXPECT_EQ(help->x(), 1001 - 81 - 9 - 81 - 9);
}

// Stored sensor types outside the six formats: no button is chosen, whatever the number.
class StoredSensorType : public DialogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StoredSensorType, OutsideTheListSelectsNoButton)
{
    store("matrixType", QString::fromLatin1(GetParam()));
    auto dlg = open();
    EXPECT_TRUE(noMatrixChecked(*dlg));
}

INSTANTIATE_TEST_SUITE_P(Values, StoredSensorType, ::testing::Values("0", "7", "-2147483648"));

TEST_F(DialogTest, HelpButtonAndF1ToggleTheHelpWindow)
{
    auto dlg = open();
    dlg->toggleHelp();
    ASSERT_NE(dlg->helpController()->helpWindow(), nullptr);
    EXPECT_TRUE(dlg->helpController()->helpWindow()->isVisible());
    dlg->controls().help->click();
    EXPECT_TRUE(!dlg->helpController()->helpWindow() || !dlg->helpController()->helpWindow()->isVisible());
    QTest::keyClick(dlg->controls().l, Qt::Key_F1);
    ASSERT_NE(dlg->helpController()->helpWindow(), nullptr);
    EXPECT_TRUE(dlg->helpController()->helpWindow()->isVisible());
}

// Answers the save dialog at once with a fixed path.
class FixedPathChooser final : public SaveFileChooser {
public:
    explicit FixedPathChooser(QString path) : path_(std::move(path)) {}
    std::optional<QString> choose(QWidget*, const QString& proposed) override
    {
        proposedName = proposed;
        return path_;
    }
    QString proposedName;
private:
    QString path_;
};

// The desktop's keys, from a focused field: Ctrl+P asks for a printer as «Распечатать» does,
// Ctrl+Q leaves as «Выход» does (the settings saved).
TEST_F(DialogTest, CtrlPPrintsAndCtrlQQuits)
{
    struct CountingPrinterChooser final : PrinterChooser {
        int calls = 0;
        bool choose(QWidget*, QPrinter&) override
        {
            ++calls;
            return false;   // cancelled: nothing printed
        }
    };
    auto dlg = open();
    auto printers = std::make_unique<CountingPrinterChooser>();
    CountingPrinterChooser* seen = printers.get();
    dlg->setOutputChoosers(nullptr, std::move(printers));
    dlg->controls().l->setFocus();
    QTest::keyClick(dlg->controls().l, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(seen->calls, 1);
    EXPECT_TRUE(dlg->isVisible());

    QTest::keyClick(dlg->controls().l, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(QSettings(iniPath(), QSettings::IniFormat).allKeys().isEmpty());
}

TEST_F(DialogTest, SaveWritesTheWindowWithoutItsButtonsAndTellsWhere)
{
    auto dlg = open();
    dlg->resize(dlg->width() + 40, dlg->height() + 30);
    QApplication::processEvents();
    dlg->controls().comment->setText(QStringLiteral("Перекресток 1"));
    const QString target = dir.filePath(QStringLiteral("plan.jpg"));
    auto chooser = std::make_unique<FixedPathChooser>(target);
    FixedPathChooser* chooserSeen = chooser.get();
    dlg->setOutputChoosers(std::move(chooser), nullptr);

    dlg->controls().save->click();
    EXPECT_EQ(chooserSeen->proposedName, QStringLiteral("Lumvero-Кадрион[Перекресток 1].jpg"));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(3).startsWith("\xFF\xD8\xFF"));
    file.close();
    const QImage saved(target);
    ASSERT_EQ(saved.size(), dlg->size());

    // The buttons' places show the window's background; the table is there as drawn.
    const MainDialogControls& c = dlg->controls();
    for (QPushButton* button : {c.save, c.print, c.exit, c.help, dlg->checksButton()}) {
        const QRect r = button->geometry().adjusted(4, 4, -4, -4);
        const QColor colour = saved.pixelColor(r.center());
        EXPECT_NEAR(colour.red(), 246, 8) << button->text().toStdString();
        EXPECT_NEAR(colour.blue(), 255, 8) << button->text().toStdString();
    }
    const QImage table = renderView(*dlg->statsView(), dlg->statsView()->size());
    const QPoint inTable = dlg->statsView()->mapTo(dlg.get(), QPoint(5, 5));
    const QColor drawn = table.pixelColor(5, 5);
    const QColor inFile = saved.pixelColor(inTable);
    EXPECT_NEAR(inFile.red(), drawn.red(), 10);
    EXPECT_NEAR(inFile.green(), drawn.green(), 10);
    for (QWidget* control : {static_cast<QWidget*>(c.save), static_cast<QWidget*>(c.print),
                             static_cast<QWidget*>(c.exit), static_cast<QWidget*>(c.help),
                             static_cast<QWidget*>(c.comment), static_cast<QWidget*>(c.commentLabel),
                             static_cast<QWidget*>(dlg->checksButton())})
        EXPECT_TRUE(control->isVisible()) << control->metaObject()->className();
    ASSERT_NE(dlg->noticePopup(), nullptr);
    EXPECT_TRUE(dlg->noticePopup()->noticeText().startsWith(QStringLiteral("Снимок сохранен: ")));
    EXPECT_TRUE(dlg->noticePopup()->noticeText().endsWith(QStringLiteral("plan.jpg")));
}


// ---- the window in English ----

// Every visible label and button of the window shows its whole text: a label's text is no wider
// than the label, a button's wants no more room than it has (box or face included).
void expectTextsFit(const QWidget& window)
{
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()
                                                                && !label->wordWrap()) {
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << label->text().toStdString();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && !button->text().isEmpty()) {
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        }
    }
}

// Whether a visible label of the window shows exactly this text.
bool showsLabel(const QWidget& window, const QString& text)
{
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->isVisible() && label->text() == text)
            return true;
    return false;
}

class EnglishWindow : public DialogTest {
protected:
    void SetUp() override { ASSERT_EQ(i18n::setLanguage(i18n::Language::english), QString()); }
    void TearDown() override { i18n::setLanguage(i18n::Language::russian); }
};

TEST_F(EnglishWindow, LabelsButtonsAndTitleAreEnglishAndFit)
{
    auto dlg = open();
    const MainDialogControls& c = dlg->controls();
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Lumvero Kadrion"));
    EXPECT_EQ(c.exit->text(), QStringLiteral("Exit"));
    EXPECT_EQ(c.help->text(), QStringLiteral("Help"));
    EXPECT_EQ(c.print->text(), QStringLiteral("Print"));
    EXPECT_EQ(c.commentLabel->text(), QStringLiteral("Comment"));
    EXPECT_EQ(c.showInfo->text(), QStringLiteral("More information"));
    EXPECT_EQ(c.picture->button(1)->text(), QStringLiteral("Camera image"));
    EXPECT_EQ(dlg->checksButton()->text(), QStringLiteral("Checks"));
    EXPECT_EQ(dlg->checksButton()->toolTip(), QStringLiteral("Installation checks (F2)"));
    EXPECT_EQ(dlg->sites().openAction()->text(), QStringLiteral("Open site…"));
    EXPECT_EQ(dlg->report().action()->text(), QStringLiteral("PDF report…"));
    EXPECT_TRUE(showsLabel(*dlg, QStringLiteral("H - camera height on the pole (m)")));
    EXPECT_TRUE(showsLabel(*dlg, QStringLiteral("mm")));
    expectTextsFit(*dlg);
    dlg->toggleHelp();
    ASSERT_NE(dlg->helpController()->helpWindow(), nullptr);
    EXPECT_EQ(dlg->helpController()->helpWindow()->windowTitle(), QStringLiteral("Help"));
}

// The language chosen in the window's menu: shown at once (texts, a new pass, the help window),
// kept in its own settings group, and back to Russian the same way.
TEST_F(DialogTest, ChoosingALanguageSwitchesAtOnceAndIsKept)
{
    struct RussianAfter {
        ~RussianAfter() { i18n::setLanguage(i18n::Language::russian); }
    } russianAfter;
    auto dlg = open();
    EXPECT_EQ(dlg->languageChoice(), i18n::LanguageChoice::russian);
    dlg->toggleHelp();
    const MainDialogControls& c = dlg->controls();
    const QImage russianSketch = c.sketch->pixmap().toImage();
    QSignalSpy passes(dlg.get(), &CKadrionDlg::recalculated);

    dlg->chooseLanguage(i18n::LanguageChoice::english);
    // The sketch's two words are English too.
    EXPECT_NE(c.sketch->pixmap().toImage(), russianSketch);
    EXPECT_EQ(i18n::currentLanguage(), i18n::Language::english);
    EXPECT_EQ(passes.count(), 1);
    EXPECT_EQ(c.exit->text(), QStringLiteral("Exit"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Lumvero Kadrion"));
    EXPECT_TRUE(showsLabel(*dlg, QStringLiteral("B - lane width (m)")));
    EXPECT_EQ(dlg->sites().saveAsAction()->text(), QStringLiteral("Save site as…"));
    EXPECT_EQ(dlg->helpController()->helpWindow()->windowTitle(), QStringLiteral("Help"));
    // The open help turns to the English page.
    EXPECT_TRUE(dlg->helpController()->helpWindow()->browser()->toPlainText().startsWith(
        QStringLiteral("Lumvero Kadrion — planning a licence-plate recognition camera")));
    EXPECT_EQ(stored(QStringLiteral("language/choice")), QStringLiteral("en"));
    EXPECT_EQ(dlg->languageChoice(), i18n::LanguageChoice::english);

    dlg->chooseLanguage(i18n::LanguageChoice::russian);
    EXPECT_EQ(i18n::currentLanguage(), i18n::Language::russian);
    EXPECT_EQ(passes.count(), 2);
    EXPECT_EQ(c.exit->text(), QStringLiteral("Выход"));
    EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Lumvero Кадрион"));
    EXPECT_TRUE(showsLabel(*dlg, QStringLiteral("B - ширина полосы дороги (м)")));
    EXPECT_TRUE(showsLabel(*dlg, QStringLiteral("мм")));
    EXPECT_EQ(dlg->checksButton()->text(), QStringLiteral("Проверка"));
    EXPECT_EQ(dlg->sites().saveAsAction()->text(), QStringLiteral("Сохранить площадку как…"));
    EXPECT_EQ(dlg->helpController()->helpWindow()->windowTitle(), QStringLiteral("Помощь"));
    EXPECT_TRUE(dlg->helpController()->helpWindow()->browser()->toPlainText().startsWith(
        QStringLiteral("Lumvero Кадрион — расчёт установки камеры распознавания номеров")));
    EXPECT_EQ(c.sketch->pixmap().toImage(), russianSketch);
    EXPECT_EQ(stored(QStringLiteral("language/choice")), QStringLiteral("ru"));
}

// The window after a round trip through English is the window that never left Russian.
TEST_F(DialogTest, BackFromEnglishTheWindowIsDrawnAsBefore)
{
    struct RussianAfter {
        ~RussianAfter() { i18n::setLanguage(i18n::Language::russian); }
    } russianAfter;
    auto dlg = open();
    dlg->grab();  // the first drawing fills the glyph cache
    const QImage before = dlg->grab().toImage();
    dlg->chooseLanguage(i18n::LanguageChoice::english);
    EXPECT_NE(dlg->grab().toImage(), before);
    dlg->chooseLanguage(i18n::LanguageChoice::russian);
    EXPECT_EQ(dlg->grab().toImage(), before);
}

// "system" follows LANGUAGE and LANG; an unknown stored text counts as Russian.
TEST_F(DialogTest, TheSystemChoiceFollowsTheEnvironment)
{
    struct Restore {
        bool wasSet = qEnvironmentVariableIsSet("LANGUAGE");
        QByteArray language = qgetenv("LANGUAGE");
        ~Restore()
        {
            if (wasSet)
                qputenv("LANGUAGE", language);
            else
                qunsetenv("LANGUAGE");
            i18n::setLanguage(i18n::Language::russian);
        }
    } restore;
    auto dlg = open();
    qputenv("LANGUAGE", "en_GB:en");
    dlg->chooseLanguage(i18n::LanguageChoice::system);
    EXPECT_EQ(i18n::currentLanguage(), i18n::Language::english);
    EXPECT_EQ(stored(QStringLiteral("language/choice")), QStringLiteral("system"));
    qputenv("LANGUAGE", "ru_RU");
    dlg->chooseLanguage(i18n::LanguageChoice::system);
    EXPECT_EQ(i18n::currentLanguage(), i18n::Language::russian);
    EXPECT_EQ(dlg->controls().exit->text(), QStringLiteral("Выход"));
    store(QStringLiteral("language/choice"), QStringLiteral("klingon"));
    EXPECT_EQ(dlg->languageChoice(), i18n::LanguageChoice::russian);
}

}  // namespace
