// SPDX-License-Identifier: GPL-3.0-or-later
// The site document as the one owner of what is typed and chosen: a typed text goes in and one
// signal with the result comes out; every edit is a step that undo and redo put back, in the
// controls of both windows, with one pass; a map click and a change applied are one step each;
// opening a site clears the steps and the change mark follows them.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "changes_panel.h"
#include "checks_companion.h"
#include "checks_window.h"
#include "feasibility_view.h"
#include "kadrion_dlg.h"
#include "lanes_panel.h"
#include "settings_store.h"
#include "site_controller.h"
#include "site_dialogs.h"
#include "site_document.h"
#include "site_file.h"
#include "view_stats.h"
#include "view_top.h"

using namespace kadrion;

namespace {

using Text = SiteDocument::Text;
using Choice = SiteDocument::Choice;

// A document of its own over a settings file in a fresh folder, at the first run's values.
class DocumentUndo : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SettingsStore store{std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat)};
    SiteDocument document{store, data::loadCheckData(QString())};

    void SetUp() override { document.setStoredValues(ViewFlags{}, defaultRecord()); }
};

TEST_F(DocumentUndo, ATypedTextRunsOnePassAndOneSignalCarriesItsResult)
{
    QSignalSpy passes(&document, &SiteDocument::recalculated);
    document.setText(Text::l, QStringLiteral("20"));
    ASSERT_EQ(passes.count(), 1);
    const auto result = passes.takeFirst().at(0).value<RecalcResult>();
    EXPECT_TRUE(result.ok);
    EXPECT_DOUBLE_EQ(result.record.L, 20.0);
    ASSERT_TRUE(document.lastGoodRecord());
    EXPECT_DOUBLE_EQ(document.lastGoodRecord()->L, 20.0);
    EXPECT_TRUE(document.checkResult()) << "the checks ran with the pass";
    EXPECT_DOUBLE_EQ(document.record().L, 20.0) << "the stored values follow a validated pass";

    // A text that is no number: the pass fails with its message, the last good one is kept.
    document.setText(Text::hStand, QStringLiteral("ф"));
    ASSERT_EQ(passes.count(), 1);
    EXPECT_FALSE(passes.takeFirst().at(0).value<RecalcResult>().ok);
    EXPECT_FALSE(document.lastPassOk());
    EXPECT_FALSE(document.lastResult().warnings.empty());
    ASSERT_TRUE(document.lastGoodRecord());
    EXPECT_DOUBLE_EQ(document.lastGoodRecord()->L, 20.0);
    EXPECT_TRUE(document.checkResult());
}

TEST_F(DocumentUndo, TypingInOneFieldIsOneStepAndAnotherFieldOrAChoiceEndsIt)
{
    QUndoStack& steps = document.undoStack();
    document.setText(Text::l, QStringLiteral("2"));
    document.setText(Text::l, QStringLiteral("22"));
    EXPECT_EQ(steps.count(), 1);
    document.setText(Text::h, QStringLiteral("3"));
    EXPECT_EQ(steps.count(), 2);
    document.setText(Text::l, QStringLiteral("23"));
    EXPECT_EQ(steps.count(), 3) << "back in the first field after another: a step of its own";
    document.setChoice(Choice::matrix, 3, true);
    document.setText(Text::l, QStringLiteral("24"));
    EXPECT_EQ(steps.count(), 5) << "a choice ends the typing";
    document.setChoiceText("fps", QStringLiteral("5"));
    document.setChoiceText("fps", QStringLiteral("50"));
    EXPECT_EQ(steps.count(), 6);
    ASSERT_TRUE(document.checkChoices().fps);
    EXPECT_EQ(*document.checkChoices().fps, 50.0);

    QSignalSpy passes(&document, &SiteDocument::recalculated);
    QSignalSpy inputs(&document, &SiteDocument::inputsRestored);
    QSignalSpy choices(&document, &SiteDocument::choicesRestored);
    document.undo();
    EXPECT_FALSE(document.checkChoices().fps);
    EXPECT_EQ(passes.count(), 1);
    EXPECT_EQ(choices.count(), 1);
    EXPECT_EQ(inputs.count(), 0);
    // The user's own choices are kept as typed between runs: the undone one too.
    EXPECT_EQ(store.readGroupString(QStringLiteral("checks"), QStringLiteral("fps")), std::nullopt);

    document.undo();
    EXPECT_EQ(document.inputs().lText, "23");
    document.undo();
    EXPECT_EQ(document.inputs().matrixIndex, inputsFromSettings(ViewFlags{}, defaultRecord()).matrixIndex);
    document.undo();
    document.undo();
    EXPECT_EQ(document.inputs().hText, inputsFromSettings(ViewFlags{}, defaultRecord()).hText);
    EXPECT_EQ(document.inputs().lText, "22");
    EXPECT_EQ(inputs.count(), 4);
    EXPECT_EQ(passes.count(), 5) << "one pass a step";
    EXPECT_DOUBLE_EQ(document.lastResult().record.L, 22.0);

    document.redo();
    EXPECT_EQ(document.inputs().hText, "3");
    // Typing after an undo starts a step of its own, never merged into the one undone to.
    document.setText(Text::h, QStringLiteral("4"));
    document.undo();
    EXPECT_EQ(document.inputs().hText, "3");
    EXPECT_FALSE(document.undoStack().canRedo() && document.undoStack().count() > 3);
}

TEST_F(DocumentUndo, TypedBackToWhereItBeganIsNoStep)
{
    const std::string first = document.inputs().lText;
    document.setText(Text::l, QStringLiteral("16"));
    document.setText(Text::l, QString::fromStdString(first));
    EXPECT_EQ(document.undoStack().count(), 0);
    EXPECT_FALSE(document.undoStack().canUndo());
}

// The main window over a settings file of its own, after its start-up pass.
class WindowUndo : public ::testing::Test {
protected:
    QTemporaryDir dir;

    std::unique_ptr<CKadrionDlg> open()
    {
        auto dlg = std::make_unique<CKadrionDlg>(std::make_unique<SettingsStore>(
            std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)));
        dlg->show();
        QSignalSpy spy(dlg.get(), &CKadrionDlg::recalculated);
        EXPECT_TRUE(spy.wait(2000));
        return dlg;
    }
    static ChecksWindow* openChecks(CKadrionDlg& dlg)
    {
        QTest::keyClick(dlg.controls().l, Qt::Key_F2);
        ChecksWindow* w = dlg.checks().window();
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    // Replaces an edit's text by typing, one key at a time.
    static void retype(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
};

TEST_F(WindowUndo, ATypedCharacterReachesEveryViewThroughOnePass)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    QSignalSpy passes(dlg->document(), &SiteDocument::recalculated);
    QLineEdit* l = dlg->controls().l;
    l->setFocus();
    l->end(false);
    QTest::keyClick(l, Qt::Key_Backspace);
    QTest::sendKeyEvent(QTest::Click, l, Qt::Key_unknown, QStringLiteral("8"), Qt::NoModifier);
    EXPECT_EQ(l->text(), QStringLiteral("18"));
    EXPECT_EQ(passes.count(), 2);
    EXPECT_EQ(dlg->document()->inputs().lText, "18");
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().L, 18.0);
    EXPECT_DOUBLE_EQ(dlg->schemeView()->record().L, 18.0);
    ASSERT_TRUE(w->record());
    EXPECT_DOUBLE_EQ(w->record()->L, 18.0);
    ASSERT_TRUE(dlg->checks().mapView());
    ASSERT_TRUE(dlg->document()->lastInput());
    EXPECT_EQ(dlg->document()->lastInput()->inputs.lText, "18");
    EXPECT_EQ(dlg->document()->undoStack().count(), 1) << "typing on in one field is one step";
}

// Ctrl+Z in a focused edit goes to the document, not to the edit's own undo; both redo keys work.
TEST_F(WindowUndo, TheUndoKeysInAFocusedEditStepTheDocument)
{
    struct Redo {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Redo& redo : {Redo{Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}, Redo{Qt::Key_Y, Qt::ControlModifier}}) {
        // Each from the first run's values: the window before kept its own.
        QFile::remove(dir.filePath(QStringLiteral("settings.ini")));
        auto dlg = open();
        const MainDialogControls& c = dlg->controls();
        QLineEdit* l = c.l;
        const QString first = l->text();
        const int matrix = c.matrix->checkedId();
        retype(l, QStringLiteral("20"));
        // The last step is a choice: the edit's own undo would take its typing back instead.
        c.matrix->button(4)->click();
        l->setFocus();
        ASSERT_TRUE(l->hasFocus());
        QSignalSpy passes(dlg->document(), &SiteDocument::recalculated);
        QTest::keyClick(l, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(c.matrix->checkedId(), matrix);
        EXPECT_EQ(l->text(), QStringLiteral("20"));
        EXPECT_EQ(passes.count(), 1);
        QTest::keyClick(l, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(l->text(), first) << "the whole typing undone at once, as the document had it";
        EXPECT_EQ(dlg->document()->inputs().lText, first.toStdString());
        EXPECT_EQ(passes.count(), 2);
        EXPECT_DOUBLE_EQ(dlg->statsView()->record().L, first.toDouble());
        EXPECT_FALSE(dlg->document()->undoStack().canUndo());
        QTest::keyClick(l, redo.key, redo.modifiers);
        EXPECT_EQ(l->text(), QStringLiteral("20"));
        EXPECT_DOUBLE_EQ(dlg->statsView()->record().L, 20.0);
        QTest::keyClick(l, redo.key, redo.modifiers);
        EXPECT_EQ(c.matrix->checkedId(), 4);
        EXPECT_EQ(passes.count(), 4);
    }
}

TEST_F(WindowUndo, ChoicesAndDisplayOptionsComeBackIntoTheControls)
{
    auto dlg = open();
    const MainDialogControls& c = dlg->controls();
    const int matrix = c.matrix->checkedId();
    c.matrix->button(4)->click();
    c.showCar->click();
    c.cameraLeft->click();
    c.picture->button(1)->click();
    ASSERT_FALSE(dlg->schemeView()->showCar());
    ASSERT_EQ(dlg->schemeView()->cameraLeftFromCar(), 1);
    ASSERT_TRUE(c.cameraFrame->isVisible());
    EXPECT_EQ(dlg->document()->undoStack().count(), 4);

    dlg->document()->undo();
    EXPECT_FALSE(c.cameraFrame->isVisible());
    EXPECT_TRUE(c.sketch->isVisible());
    dlg->document()->undo();
    EXPECT_FALSE(c.cameraLeft->isChecked());
    EXPECT_EQ(dlg->schemeView()->cameraLeftFromCar(), 0);
    EXPECT_EQ(dlg->document()->schemeLayout().cameraLeftFromCar, 0) << "the next pass lays the scheme out so";
    dlg->document()->undo();
    EXPECT_TRUE(c.showCar->isChecked());
    EXPECT_TRUE(dlg->schemeView()->showCar());
    dlg->document()->undo();
    EXPECT_EQ(c.matrix->checkedId(), matrix);
    EXPECT_EQ(dlg->document()->inputs().matrixIndex, matrix);
    // No edit pushed another step while the controls took the values back.
    EXPECT_EQ(dlg->document()->undoStack().count(), 4);
    EXPECT_FALSE(dlg->document()->undoStack().canUndo());
    dlg->document()->redo();
    EXPECT_EQ(c.matrix->checkedId(), 4);
}

TEST_F(WindowUndo, AMapClickIsOneStep)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    const QString h = dlg->controls().hStand->text();
    const QString l = dlg->controls().l->text();
    QSignalSpy passes(dlg->document(), &SiteDocument::recalculated);
    emit dlg->checks().mapView()->cellChosen(QStringLiteral("5.5"), QStringLiteral("25"));
    EXPECT_EQ(passes.count(), 1);
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("5.5"));
    EXPECT_EQ(dlg->controls().l->text(), QStringLiteral("25"));
    EXPECT_EQ(dlg->document()->undoStack().count(), 1);
    dlg->document()->undo();
    EXPECT_EQ(dlg->controls().hStand->text(), h);
    EXPECT_EQ(dlg->controls().l->text(), l);
    EXPECT_EQ(passes.count(), 2);
    EXPECT_DOUBLE_EQ(dlg->statsView()->record().L, l.toDouble());
}

TEST_F(WindowUndo, ApplyingAChangeIsOneStep)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    dlg->controls().cameraW->setText(QStringLiteral("1920"));
    dlg->controls().cameraH->setText(QStringLiteral("1080"));
    dlg->controls().v->setText(QStringLiteral("60"));
    dlg->typeHeightAndDistance(QStringLiteral("4"), QStringLiteral("20"));
    retype(w->settingEdit(CheckSettingId::shutter), QStringLiteral("1/265"));
    const QString notRead = w->answerLabel()->text();
    ASSERT_TRUE(notRead.startsWith(QStringLiteral("Номера не читаются")));
    ChangesPanel* panel = w->changesPanel();
    panel->waitForChanges();
    ASSERT_EQ(panel->applyButtons().size(), 3u);
    const int before = dlg->document()->undoStack().count();

    panel->applyButtons()[1]->click();  // the height, typed into the main window
    ASSERT_EQ(dlg->controls().hStand->text(), QStringLiteral("1.42"));
    EXPECT_EQ(dlg->document()->undoStack().count(), before + 1);
    QTest::keyClick(w->settingEdit(CheckSettingId::fps), Qt::Key_Z, Qt::ControlModifier);  // in the checks window
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("4"));
    EXPECT_EQ(w->settingEdit(CheckSettingId::shutter)->text(), QStringLiteral("1/265"));
    EXPECT_EQ(w->answerLabel()->text(), notRead);

    panel->waitForChanges();
    ASSERT_FALSE(panel->applyButtons().empty());
    panel->applyButtons()[0]->click();  // the shutter, in the checks window's own field
    ASSERT_EQ(w->settingEdit(CheckSettingId::shutter)->text(), QString());
    EXPECT_EQ(dlg->document()->undoStack().count(), before + 1);
    dlg->document()->undo();
    EXPECT_EQ(w->settingEdit(CheckSettingId::shutter)->text(), QStringLiteral("1/265"));
    EXPECT_EQ(w->answerLabel()->text(), notRead);
}

// A change of several levers (the lens, the aperture and the height) is one step across both windows.
TEST_F(WindowUndo, AChangeOfSeveralLeversIsOneStep)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    const QString h = dlg->controls().hStand->text();
    const int before = dlg->document()->undoStack().count();
    emit w->changesPanel()->stepsChosen({ChangeStep{Lever::focal, 0, "12"}, ChangeStep{Lever::aperture, 0, "2"},
                                         ChangeStep{Lever::H, 0, "5.5"}});
    ASSERT_EQ(w->settingEdit(CheckSettingId::lens)->text(), QStringLiteral("12"));
    ASSERT_EQ(w->settingEdit(CheckSettingId::aperture)->text(), QStringLiteral("2"));
    ASSERT_EQ(dlg->controls().hStand->text(), QStringLiteral("5.5"));
    EXPECT_EQ(dlg->document()->undoStack().count(), before + 1);

    QSignalSpy passes(dlg->document(), &SiteDocument::recalculated);
    dlg->document()->undo();
    EXPECT_EQ(passes.count(), 1);
    EXPECT_EQ(w->settingEdit(CheckSettingId::lens)->text(), QString());
    EXPECT_EQ(w->settingEdit(CheckSettingId::aperture)->text(), QString());
    EXPECT_EQ(dlg->controls().hStand->text(), h);
    EXPECT_FALSE(dlg->document()->checkChoices().aperture);
    dlg->document()->redo();
    EXPECT_EQ(w->settingEdit(CheckSettingId::lens)->text(), QStringLiteral("12"));
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("5.5"));
}

// Choosing what changes nothing leaves no step behind.
TEST_F(WindowUndo, AChangeThatChangesNothingIsNoStep)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    emit w->changesPanel()->stepsChosen({});
    EXPECT_EQ(dlg->document()->undoStack().count(), 0);
    EXPECT_FALSE(dlg->document()->undoStack().canUndo());
}

TEST_F(WindowUndo, TheChecksWindowsChoicesComeBackWithItsOwnKeys)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    const int profile = w->profileBox()->currentIndex();
    QLineEdit* fps = w->settingEdit(CheckSettingId::fps);
    retype(fps, QStringLiteral("50"));
    w->profileBox()->setCurrentIndex(w->profileBox()->findData(QStringLiteral("strict")));
    w->cameraBox()->setCurrentIndex(1);
    ASSERT_TRUE(dlg->document()->checkChoices().camera);
    fps->setFocus();

    QTest::keyClick(fps, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->cameraBox()->currentIndex(), 0);
    EXPECT_FALSE(dlg->document()->checkChoices().camera);
    QTest::keyClick(fps, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->profileBox()->currentIndex(), profile);
    EXPECT_EQ(fps->text(), QStringLiteral("50"));
    QTest::keyClick(fps, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fps->text(), QString());
    EXPECT_FALSE(dlg->document()->checkChoices().fps);
    QTest::keyClick(fps, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(fps->text(), QStringLiteral("50"));
    ASSERT_TRUE(w->result());
    EXPECT_EQ(&w->result(), &dlg->document()->checkResult()) << "the window shows the document's result, no copy";
}

TEST_F(WindowUndo, LaneChoicesComeBack)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    auto* lanes = w->findChild<LanesPanel*>();
    ASSERT_NE(lanes, nullptr);
    lanes->foldButton()->setChecked(true);
    const int count = lanes->lanesBox()->value();
    lanes->lanesBox()->setValue(count + 1);
    lanes->edgeEdit()->setText(QStringLiteral("1.5"));
    ASSERT_EQ(dlg->document()->checkChoices().lanes.count, count + 1);
    dlg->document()->undo();
    EXPECT_EQ(lanes->edgeEdit()->text(), QString());
    EXPECT_FALSE(dlg->document()->checkChoices().lanes.edgeM);
    dlg->document()->undo();
    EXPECT_EQ(lanes->lanesBox()->value(), count);
    EXPECT_EQ(dlg->document()->checkChoices().lanes.count, count);
}

// Answers the site dialogs without a person: nothing is asked in these tests.
class QuietDialogs final : public SiteDialogs {
public:
    std::optional<QString> openPath(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> savePath(QWidget*, const QString&) override { return std::nullopt; }
    UnsavedAnswer askUnsaved(QWidget*, const QString&) override { return UnsavedAnswer::discard; }
    void showMessage(QWidget*, const QString&, bool) override {}
};

TEST_F(WindowUndo, OpeningASiteClearsTheStepsAndTheMarkFollowsThem)
{
    const QString file = dir.filePath(QStringLiteral("a.kadrion"));
    ASSERT_TRUE([&] { QString e; return data::saveSiteFile(data::defaultSite(), file, e); }());
    auto dlg = open();
    dlg->sites().setDialogs(std::make_unique<QuietDialogs>());
    dlg->controls().h->setText(QStringLiteral("3"));
    ASSERT_TRUE(dlg->document()->undoStack().canUndo());
    ASSERT_TRUE(dlg->sites().openSite(file));
    EXPECT_FALSE(dlg->document()->undoStack().canUndo()) << "the last site's steps are not undone into this one";
    EXPECT_TRUE(dlg->document()->undoStack().isClean());

    retype(dlg->controls().l, QStringLiteral("16"));
    EXPECT_TRUE(dlg->isWindowModified());
    dlg->document()->undo();
    EXPECT_FALSE(dlg->isWindowModified());
    EXPECT_FALSE(dlg->document()->isModified());
    dlg->document()->redo();
    EXPECT_TRUE(dlg->isWindowModified());
    ASSERT_TRUE(dlg->sites().save());
    EXPECT_FALSE(dlg->isWindowModified());
    dlg->document()->undo();
    EXPECT_TRUE(dlg->isWindowModified()) << "undone past the save: the file holds 16";
    dlg->document()->redo();
    EXPECT_FALSE(dlg->isWindowModified());
}

// «Отменить» and «Повторить» head the background menu, enabled as the steps allow.
TEST_F(WindowUndo, TheBackgroundMenuUndoesAndRedoes)
{
    auto dlg = open();
    struct Item {
        QString text;
        bool enabled;
    };
    const auto menuItems = [&](const QString& choose) {
        std::vector<Item> items;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                items.push_back({a->text(), a->isEnabled()});
                if (a->text() == choose)
                    chosen = a;
            }
            menu->close();
            if (chosen)
                chosen->trigger();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), dlg->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(dlg.get(), &event);
        return items;
    };
    std::vector<Item> items = menuItems(QString());
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].text, QStringLiteral("Отменить"));
    EXPECT_FALSE(items[0].enabled);
    EXPECT_EQ(items[1].text, QStringLiteral("Повторить"));
    EXPECT_FALSE(items[1].enabled);

    const QString first = dlg->controls().v->text();
    dlg->controls().v->setText(QStringLiteral("90"));
    items = menuItems(QStringLiteral("Отменить"));
    EXPECT_TRUE(items[0].enabled);
    EXPECT_FALSE(items[1].enabled);
    EXPECT_EQ(dlg->controls().v->text(), first);
    items = menuItems(QStringLiteral("Повторить"));
    EXPECT_FALSE(items[0].enabled);
    EXPECT_TRUE(items[1].enabled);
    EXPECT_EQ(dlg->controls().v->text(), QStringLiteral("90"));
}

}  // namespace
