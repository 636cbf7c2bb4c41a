// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "camera_ranking_panel.h"
#include "camera_view_panel.h"
#include "changes_panel.h"
#include "check_texts.h"
#include "checks_companion.h"
#include "checks_window.h"
#include "dialog_builder.h"
#include "folded_part.h"
#include "kadrion_dlg.h"
#include "lanes_panel.h"
#include "language.h"
#include "report_action.h"
#include "settings_store.h"
#include "site_document.h"
#include "sun_panel.h"

using namespace kadrion;

namespace {

class ChecksWindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString iniPath(const QString& name = QStringLiteral("settings.ini")) const { return dir.filePath(name); }

    std::unique_ptr<CKadrionDlg> open(const QString& ini)
    {
        auto dlg = std::make_unique<CKadrionDlg>(
            std::make_unique<SettingsStore>(std::make_unique<QSettings>(ini, QSettings::IniFormat)));
        dlg->show();
        QSignalSpy spy(dlg.get(), &CKadrionDlg::recalculated);
        EXPECT_TRUE(spy.wait(2000));
        return dlg;
    }
    std::unique_ptr<CKadrionDlg> open() { return open(iniPath()); }

    // Opens the checks window with its key, wherever the focus is.
    static ChecksWindow* openChecks(CKadrionDlg& dlg)
    {
        QTest::keyClick(dlg.controls().l, Qt::Key_F2);
        ChecksWindow* w = dlg.checks().window();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }

    static void retype(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    static QString header(const ChecksWindow& w, int column)
    {
        return w.table()->horizontalHeaderItem(column)->text();
    }
    // The row of a rule by its label's start.
    static int rowOf(const ChecksWindow& w, const QString& label)
    {
        for (int r = 0; r < w.table()->rowCount(); ++r)
            if (w.table()->item(r, 0)->text().startsWith(label))
                return r;
        return -1;
    }

    // Every top-level value of an INI file (the 19), by name.
    static std::map<QString, QString> topLevelValues(const QString& ini)
    {
        QSettings s(ini, QSettings::IniFormat);
        std::map<QString, QString> values;
        for (const QString& key : s.childKeys())
            values[key] = s.value(key).toString();
        return values;
    }
};

TEST_F(ChecksWindowTest, TypingInTheMainWindowUpdatesTheTableAndAFailedPassKeepsIt)
{
    auto dlg = open();
    EXPECT_EQ(dlg->checks().window(), nullptr);  // nothing is made until it is opened
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Проверка установки"));
    EXPECT_EQ(header(*w, 2), QStringLiteral("Оптимальная\n15.00 м"));
    // The basic profile's five rules, then the frames in the readable stretch and the blur spot.
    EXPECT_EQ(w->table()->rowCount(), 7);
    const int charRow = rowOf(*w, QStringLiteral("Высота символа"));
    ASSERT_GE(charRow, 0);

    QSignalSpy checked(w, &ChecksWindow::checked);
    retype(dlg->controls().l, QStringLiteral("20"));
    EXPECT_GE(checked.count(), 1);
    EXPECT_EQ(header(*w, 2), QStringLiteral("Оптимальная\n20.00 м"));
    ASSERT_TRUE(w->record());
    EXPECT_DOUBLE_EQ(w->record()->L, 20.0);
    EXPECT_FALSE(w->messageLabel()->isVisible());
    const QString charAt20 = w->table()->item(charRow, 2)->text();

    retype(dlg->controls().hStand, QStringLiteral("ф"));
    EXPECT_TRUE(w->messageLabel()->isVisible());
    EXPECT_TRUE(w->messageLabel()->text().contains(QStringLiteral("показан последний правильный расчёт")));
    EXPECT_EQ(header(*w, 2), QStringLiteral("Оптимальная\n20.00 м"));
    EXPECT_EQ(w->table()->item(charRow, 2)->text(), charAt20);

    // The button and the key close it again.
    dlg->checksButton()->click();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ChecksWindowTest, EveryStatusIsInWordsAndInColour)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    w->profileBox()->setCurrentIndex(w->profileBox()->findData(QStringLiteral("strict")));
    const std::map<QString, QString> words{{QStringLiteral("pass"), QStringLiteral("норма")},
                                           {QStringLiteral("marginal"), QStringLiteral("на пределе")},
                                           {QStringLiteral("fail"), QStringLiteral("не выполнено")}};
    std::map<QString, QColor> tints;
    for (int r = 0; r < w->table()->rowCount(); ++r) {
        const QTableWidgetItem* status = w->table()->item(r, 5);
        const QString key = status->data(Qt::UserRole).toString();
        ASSERT_TRUE(words.count(key)) << r;
        EXPECT_TRUE(status->text().startsWith(words.at(key))) << status->text().toStdString();
        EXPECT_EQ(status->foreground().color(), QColor(Qt::black));
        if (tints.count(key)) {
            EXPECT_EQ(status->background().color(), tints[key]);
        }
        tints[key] = status->background().color();
    }
    // 768 x 576 does not give the strict profile's 170-pixel plate: a failure, with its point.
    const int plate = rowOf(*w, QStringLiteral("Ширина номера"));
    ASSERT_GE(plate, 0);
    EXPECT_TRUE(w->table()->item(plate, 5)->text().startsWith(QStringLiteral("не выполнено (")));
    ASSERT_TRUE(tints.count(QStringLiteral("fail")) && tints.count(QStringLiteral("pass")));
    EXPECT_NE(tints[QStringLiteral("fail")], tints[QStringLiteral("pass")]);
}

TEST_F(ChecksWindowTest, ChoicesSurviveARestartInTheirOwnGroupAndTheNineteenValuesStayAsTheyWere)
{
    // The same session without the checks window, for the 19 values to compare.
    const QString plain = iniPath(QStringLiteral("plain.ini"));
    {
        auto dlg = open(plain);
        dlg->done(QDialog::Rejected);
    }
    {
        auto dlg = open();
        ChecksWindow* w = openChecks(*dlg);
        ASSERT_NE(w, nullptr);
        w->profileBox()->setCurrentIndex(w->profileBox()->findData(QStringLiteral("strict")));
        w->plateBox()->setCurrentIndex(w->plateBox()->findData(QStringLiteral("eu")));
        retype(w->settingEdit(CheckSettingId::shutter), QStringLiteral("1/500"));
        retype(w->settingEdit(CheckSettingId::aperture), QStringLiteral("2,8"));
        retype(w->settingEdit(CheckSettingId::illuminatorRange), QStringLiteral("30"));
        retype(w->settingEdit(CheckSettingId::lens), QStringLiteral("2,8-12"));
        retype(w->settingEdit(CheckSettingId::illuminatorOffset), QStringLiteral("0.3"));
        w->scanBox()->setCurrentIndex(w->scanBox()->findData(QStringLiteral("progressive")));
        EXPECT_DOUBLE_EQ(w->result()->shutterS, 0.002);
        dlg->done(QDialog::Rejected);
    }
    EXPECT_EQ(topLevelValues(iniPath()), topLevelValues(plain));
    EXPECT_EQ(topLevelValues(plain).size(), 19u);
    // Other features' groups are as without the window; the window adds its own.
    QStringList groups = QSettings(plain, QSettings::IniFormat).childGroups();
    EXPECT_FALSE(groups.contains(QStringLiteral("checks")));
    groups << QStringLiteral("checks");
    groups.sort();
    QSettings stored(iniPath(), QSettings::IniFormat);
    QStringList storedGroups = stored.childGroups();
    storedGroups.sort();
    EXPECT_EQ(storedGroups, groups);
    stored.beginGroup(QStringLiteral("checks"));
    EXPECT_EQ(stored.value(QStringLiteral("profile")).toString(), QStringLiteral("strict"));
    EXPECT_EQ(stored.value(QStringLiteral("plate")).toString(), QStringLiteral("eu"));
    EXPECT_EQ(stored.value(QStringLiteral("shutter")).toString(), QStringLiteral("1/500"));
    EXPECT_EQ(stored.value(QStringLiteral("aperture")).toString(), QStringLiteral("2,8"));
    EXPECT_EQ(stored.value(QStringLiteral("lens")).toString(), QStringLiteral("2,8-12"));
    EXPECT_EQ(stored.value(QStringLiteral("illuminatorOffset")).toString(), QStringLiteral("0.3"));
    EXPECT_EQ(stored.value(QStringLiteral("scan")).toString(), QStringLiteral("progressive"));
    stored.endGroup();

    auto again = open();
    ChecksWindow* w = openChecks(*again);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->profileBox()->currentData().toString(), QStringLiteral("strict"));
    EXPECT_EQ(w->plateBox()->currentData().toString(), QStringLiteral("eu"));
    EXPECT_EQ(w->settingEdit(CheckSettingId::shutter)->text(), QStringLiteral("1/500"));
    EXPECT_EQ(w->settingEdit(CheckSettingId::aperture)->text(), QStringLiteral("2,8"));
    EXPECT_EQ(w->settingEdit(CheckSettingId::illuminatorRange)->text(), QStringLiteral("30"));
    EXPECT_TRUE(w->settingEdit(CheckSettingId::fps)->text().isEmpty());
    EXPECT_EQ(w->settingEdit(CheckSettingId::lens)->text(), QStringLiteral("2,8-12"));
    EXPECT_EQ(w->scanBox()->currentData().toString(), QStringLiteral("progressive"));
    ASSERT_TRUE(w->result());
    EXPECT_DOUBLE_EQ(w->result()->depthOfField->aperture, 2.8);
    EXPECT_DOUBLE_EQ(w->result()->light.rangeM, 30.0);
    EXPECT_EQ(w->result()->light.offsetM, 0.3);
    EXPECT_EQ(w->result()->camera.scan, ScanMode::progressive);
    EXPECT_DOUBLE_EQ(w->result()->camera.focalLength, 0.012);
    EXPECT_GE(rowOf(*w, QStringLiteral("Расстояние до номера")), 0);
}

TEST_F(ChecksWindowTest, ResetReturnsASettingToItsDefault)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    const double defaultFps = w->result()->fps;
    // The camera's own rate, not the plan's f.
    EXPECT_EQ(defaultFps, 25.0);
    EXPECT_EQ(w->defaultLabel(CheckSettingId::fps)->text(), QStringLiteral("25"));
    EXPECT_EQ(w->settingEdit(CheckSettingId::fps)->placeholderText(), QStringLiteral("25"));
    EXPECT_EQ(w->defaultLabel(CheckSettingId::aperture)->text(), QStringLiteral("1.6, открыта, как ночью"));
    EXPECT_EQ(w->defaultLabel(CheckSettingId::illuminatorOffset)->text(),
              QStringLiteral("нет, угол наблюдения не считается"));
    EXPECT_EQ(w->settingEdit(CheckSettingId::aperture)->placeholderText(), QStringLiteral("1.6"));
    // No circle by default: the spot is held against the stroke, said in a word in the field.
    EXPECT_EQ(w->defaultLabel(CheckSettingId::cocPx)->text(), QStringLiteral("толщина штриха"));
    EXPECT_EQ(w->settingEdit(CheckSettingId::cocPx)->placeholderText(), QStringLiteral("штрих"));
    EXPECT_FALSE(w->resetButton(CheckSettingId::fps)->isEnabled());

    retype(w->settingEdit(CheckSettingId::fps), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(w->result()->fps, 10.0);
    EXPECT_TRUE(w->cameraLabel()->text().contains(QStringLiteral(", 10 кадр/с (20 полей/с);")))
        << w->cameraLabel()->text().toStdString();
    EXPECT_EQ(QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("checks/fps")).toString(),
              QStringLiteral("10"));
    ASSERT_TRUE(w->resetButton(CheckSettingId::fps)->isEnabled());
    w->resetButton(CheckSettingId::fps)->click();
    EXPECT_TRUE(w->settingEdit(CheckSettingId::fps)->text().isEmpty());
    EXPECT_DOUBLE_EQ(w->result()->fps, defaultFps);
    EXPECT_FALSE(QSettings(iniPath(), QSettings::IniFormat).contains(QStringLiteral("checks/fps")));
}

struct BadTextCase {
    const char* name;
    CheckSettingId setting;
    const char* text;
    const char* message;  // the start of the message line
};
void PrintTo(const BadTextCase& c, std::ostream* os) { *os << c.name; }

class BadSettingText : public ChecksWindowTest, public ::testing::WithParamInterface<BadTextCase> {};

TEST_P(BadSettingText, IsNamedAndTheDefaultIsUsed)
{
    const BadTextCase& c = GetParam();
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    const CheckResult before = *w->result();
    retype(w->settingEdit(c.setting), QString::fromUtf8(c.text));
    EXPECT_TRUE(w->messageLabel()->isVisible());
    EXPECT_TRUE(w->messageLabel()->text().startsWith(QString::fromUtf8(c.message)))
        << w->messageLabel()->text().toStdString();
    EXPECT_TRUE(w->messageLabel()->text().endsWith(QStringLiteral("пока взято значение по умолчанию.")));
    ASSERT_TRUE(w->result());
    EXPECT_DOUBLE_EQ(w->result()->shutterS, before.shutterS);
    EXPECT_DOUBLE_EQ(w->result()->fps, before.fps);
    EXPECT_EQ(w->table()->rowCount(), 7);
    EXPECT_EQ(w->result()->camera.focalLength, before.camera.focalLength);
    EXPECT_EQ(w->result()->light.offsetM, before.light.offsetM);

    // Stored as typed: the next start names it again.
    dlg.reset();
    auto again = open();
    ChecksWindow* w2 = openChecks(*again);
    ASSERT_NE(w2, nullptr);
    EXPECT_TRUE(w2->messageLabel()->text().startsWith(QString::fromUtf8(c.message)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSettingText,
    ::testing::Values(
        BadTextCase{"ShutterWords", CheckSettingId::shutter, "abc",
                    "Выдержка, с: «abc» не подходит (нужно «авто», «расчётная» или время, например 1/1000 или 0.002)"},
        BadTextCase{"ShutterZeroDenominator", CheckSettingId::shutter, "1/0", "Выдержка, с: «1/0» не подходит"},
        BadTextCase{"FpsZero", CheckSettingId::fps, "0",
                    "Частота кадров, кадр/с: «0» не подходит (нужно положительное число, например 25)"},
        BadTextCase{"ApertureNegative", CheckSettingId::aperture, "-2", "Диафрагменное число: «-2» не подходит"},
        BadTextCase{"RangeTwoPoints", CheckSettingId::illuminatorRange, "3.5.1",
                    "Дальность подсветки, м: «3.5.1» не подходит (нужно неотрицательное число"},
        BadTextCase{"LensWords", CheckSettingId::lens, "abc",
                    "Объектив, мм: «abc» не подходит (нужно «по расчёту», фокусное расстояние, например 12, или "
                    "диапазон, например 2.8–12)"},
        BadTextCase{"LensReversed", CheckSettingId::lens, "12-2.8", "Объектив, мм: «12-2.8» не подходит"},
        BadTextCase{"LensZero", CheckSettingId::lens, "0", "Объектив, мм: «0» не подходит"},
        BadTextCase{"OffsetNegative", CheckSettingId::illuminatorOffset, "-0.2",
                    "Подсветка от объектива, м: «-0.2» не подходит (нужно неотрицательное число, например 0.1)"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShutterWordCase {
    const char* name;
    const char* text;
    ShutterMode mode;
    const char* shutter;  // as used
};
void PrintTo(const ShutterWordCase& c, std::ostream* os) { *os << c.name; }

class ShutterFieldWords : public ChecksWindowTest, public ::testing::WithParamInterface<ShutterWordCase> {};

// The shutter field takes the words the settings read, with no complaint; beside it the default
// shows the automatic shutter's time whichever is used.
TEST_P(ShutterFieldWords, AreTakenAndTheAutomaticTimeIsShownBeside)
{
    const ShutterWordCase& c = GetParam();
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    retype(w->settingEdit(CheckSettingId::shutter), QString::fromUtf8(c.text));
    EXPECT_FALSE(w->messageLabel()->isVisible()) << w->messageLabel()->text().toStdString();
    ASSERT_TRUE(w->result());
    EXPECT_EQ(w->result()->shutterMode, c.mode);
    EXPECT_EQ(formatShutter(w->result()->shutterS), c.shutter);
    EXPECT_EQ(w->settingEdit(CheckSettingId::shutter)->placeholderText(), QStringLiteral("авто"));
    EXPECT_EQ(w->defaultLabel(CheckSettingId::shutter)->text(), QStringLiteral("авто: 1/311"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShutterFieldWords,
    ::testing::Values(ShutterWordCase{"Empty", "", ShutterMode::automatic, "1/311"},
                      ShutterWordCase{"Auto", "авто", ShutterMode::automatic, "1/311"},
                      ShutterWordCase{"AutoLatinWithBlanks", " auto ", ShutterMode::automatic, "1/311"},
                      ShutterWordCase{"Plan", "расчётная", ShutterMode::plan, "1/74"},
                      ShutterWordCase{"PlanWithE", "расчетная", ShutterMode::plan, "1/74"},
                      ShutterWordCase{"PlanInEnglish", "as calculated", ShutterMode::plan, "1/74"},
                      ShutterWordCase{"Typed", "1/500", ShutterMode::typed, "1/500"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChecksWindowTest, PlatesOutOfFrameMoveTheNearAndFarPointsIntoFrame)
{
    // A wide offset: aimed at the optimum point, the camera sees neither end of the planned zone,
    // so the near and far points are the first and last places where the whole plate is in frame.
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    retype(dlg->controls().h, QStringLiteral("8"));
    retype(dlg->controls().hStand, QStringLiteral("4"));
    retype(dlg->controls().l, QStringLiteral("15"));
    ASSERT_TRUE(w->result());
    EXPECT_EQ(header(*w, 1), QStringLiteral("Ближняя\n13.81 м"));
    EXPECT_EQ(header(*w, 3), QStringLiteral("Дальняя\n16.49 м"));
    const int frames = rowOf(*w, QStringLiteral("Кадров на читаемом участке"));
    ASSERT_GE(frames, 0);
    for (int r = 0; r < w->table()->rowCount(); ++r) {
        if (r == frames)
            continue;
        const QString rule = w->table()->item(r, 0)->text();
        for (int column = 1; column <= 3; ++column)
            EXPECT_NE(w->table()->item(r, column)->text(), QStringLiteral("вне кадра")) << rule.toStdString();
    }
    const int chars = rowOf(*w, QStringLiteral("Высота символа"));
    ASSERT_GE(chars, 0);
    EXPECT_EQ(w->table()->item(chars, 1)->text(), QStringLiteral("10.9"));
    EXPECT_EQ(w->table()->item(chars, 2)->text(), QStringLiteral("10.2"));
    EXPECT_EQ(w->table()->item(chars, 3)->text(), QStringLiteral("9.4"));
    EXPECT_EQ(w->readableLabel()->text(),
              QStringLiteral("Читаемого участка нет: в оптимальной точке нарушено правило «Высота символа»"));

    // Back to the first run's site, where it sees all three: numbers again.
    retype(dlg->controls().h, QStringLiteral("2"));
    retype(dlg->controls().hStand, QStringLiteral("2"));
    EXPECT_NE(w->table()->item(chars, 1)->text(), QStringLiteral("вне кадра"));
    EXPECT_NE(w->table()->item(chars, 3)->text(), QStringLiteral("вне кадра"));
}

// The answer in one line above the table, larger and bold, on the table's pass or fail colour.
TEST_F(ChecksWindowTest, TheAnswerLineSaysWhetherThePlatesAreRead)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    QLabel* answer = w->answerLabel();
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->isVisible());
    EXPECT_EQ(answer->text(),
              QStringLiteral("Номера не читаются: нарушено правило «Высота символа»: 8.9 пикс (нужно не менее 15)"));
    EXPECT_EQ(answer->palette().color(QPalette::Window), statusColours(CheckStatus::fail).tint);
    EXPECT_TRUE(answer->font().bold());
    EXPECT_GT(QFontInfo(answer->font()).pixelSize(), QFontInfo(w->summaryLabel()->font()).pixelSize());
    EXPECT_LT(answer->mapTo(w, QPoint(0, answer->height())).y(), w->table()->mapTo(w, QPoint(0, 0)).y() + 1);
    EXPECT_GT(answer->mapTo(w, QPoint(0, 0)).y(), w->summaryLabel()->mapTo(w, QPoint(0, 0)).y());

    w->profileBox()->setCurrentIndex(w->profileBox()->findData(QStringLiteral("strict")));
    retype(w->settingEdit(CheckSettingId::shutter), QStringLiteral("1/250"));
    EXPECT_EQ(answer->text(), QStringLiteral("Номера читаются: 12.0–14.1 м, 15 кадров (нужно 5)"));
    EXPECT_EQ(w->readableLabel()->text(), QStringLiteral("Читаемый участок 12.0–14.1 м (путь 2.1 м): 15 кадров"));
    EXPECT_EQ(answer->palette().color(QPalette::Window), statusColours(CheckStatus::pass).tint);
}

// Under the answer, what to change: found in the background, each with a button that makes it,
// and made, the plates are read; gone once they are.
// A normal window of its own beside the main one: never held above it, so a click on the main
// window brings the main window forward; it goes when the main window goes.
TEST_F(ChecksWindowTest, IsAWindowOfItsOwnNeverHeldAboveTheMainWindow)
{
    auto dlg = open();
    QPointer<ChecksWindow> w = openChecks(*dlg);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->parentWidget(), nullptr);
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), nullptr);
    EXPECT_TRUE(w->windowFlags() & Qt::Window);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    dlg.reset();
    EXPECT_TRUE(w.isNull());
}

// A camera of the catalogue fills the installed camera; the ranking's «Выбрать» chooses one; the
// choice is kept with the user's others.
TEST_F(ChecksWindowTest, ACatalogueCameraIsTheInstalledOneAndTheRankingChoosesOne)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    QComboBox* camera = w->cameraBox();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->currentText(), QStringLiteral("своя"));
    EXPECT_EQ(camera->findData(QStringLiteral("ip2mp")), 1);
    camera->setCurrentIndex(camera->findData(QStringLiteral("ip2mp")));
    ASSERT_TRUE(w->result());
    EXPECT_EQ(w->result()->camera.width, 1920);
    EXPECT_EQ(w->result()->camera.rows, 1080);
    EXPECT_TRUE(w->result()->camera.ownSensor);
    EXPECT_TRUE(w->cameraLabel()->text().contains(QStringLiteral("матрица 5.57 × 3.13 мм"))) << w->cameraLabel()->text().toStdString();
    EXPECT_EQ(QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("checks/camera")).toString(), QStringLiteral("ip2mp"));

    auto* ranking = w->findChild<CameraRankingPanel*>();
    ASSERT_NE(ranking, nullptr);
    EXPECT_FALSE(ranking->table()->isVisible());    // folded until asked for
    ranking->foldButton()->click();
    ranking->waitForRanking();
    ASSERT_EQ(ranking->table()->rowCount(), 5);
    ASSERT_EQ(ranking->chooseButtons().size(), 5u);
    const QString first = QString::fromStdString(ranking->ranking()[0].id);
    ranking->chooseButtons()[0]->click();
    EXPECT_EQ(camera->currentData().toString(), first);
    // Back to the fields alone.
    camera->setCurrentIndex(0);
    EXPECT_FALSE(w->result()->camera.ownSensor);
    EXPECT_EQ(w->result()->camera.width, 768);
}

// The sun and the camera's view, folded under the map: they compute only when opened; the place
// typed in the sun part is the site's, one undo step, and the sun's page goes into the report.
TEST_F(ChecksWindowTest, TheSunAndTheCamerasViewOpenOnAskAndThePlaceIsTheSites)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    FoldedPart* sunPart = dlg->checks().sunPart();
    FoldedPart* viewPart = dlg->checks().viewPart();
    ASSERT_TRUE(sunPart && viewPart);
    EXPECT_FALSE(sunPart->content()->isVisible());
    EXPECT_FALSE(viewPart->content()->isVisible());
    SunPanel* sun = dlg->checks().sunPanel();
    EXPECT_FALSE(sun->result());     // nothing scanned while folded

    sunPart->foldButton()->click();
    EXPECT_TRUE(sun->isVisible());
    retype(sun->placeEdit(), QStringLiteral("55.75, 37.62"));
    retype(sun->headingEdit(), QStringLiteral("90"));
    ASSERT_TRUE(dlg->document()->site().place.point);
    EXPECT_DOUBLE_EQ(dlg->document()->site().place.point->latitudeDeg, 55.75);
    ASSERT_TRUE(dlg->document()->site().place.headingDeg);
    EXPECT_DOUBLE_EQ(*dlg->document()->site().place.headingDeg, 90.0);
    ASSERT_TRUE(sun->result());
    EXPECT_TRUE(sun->result()->valid);

    // The heading's typing is one step, the place's another.
    dlg->document()->undo();
    EXPECT_FALSE(dlg->document()->site().place.headingDeg);
    EXPECT_TRUE(sun->headingEdit()->text().isEmpty());
    dlg->document()->redo();
    EXPECT_EQ(sun->headingEdit()->text(), QStringLiteral("90"));

    viewPart->foldButton()->click();
    CameraViewPanel* view = dlg->checks().viewPanel();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->scene().vehicle.id, "car");
    // The lanes part's vehicle is the one the view draws.
    auto* lanes = w->findChild<LanesPanel*>();
    ASSERT_NE(lanes, nullptr);
    lanes->foldButton()->click();
    lanes->classBox()->setCurrentIndex(lanes->classBox()->count() - 1);
    ASSERT_TRUE(lanes->chosenClass());
    EXPECT_EQ(view->scene().vehicle.id, lanes->classes()[*lanes->chosenClass()].id);
}

// The datasheet's pixel size, typed under the aperture: the installed camera's own sensor; beside
// the empty field, the plan's format's pixel.
TEST_F(ChecksWindowTest, ThePixelSizeTypedIsTheInstalledCamerasSensor)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    QLineEdit* pixel = w->settingEdit(CheckSettingId::pixel);
    ASSERT_NE(pixel, nullptr);
    // 768 pixels across the 1/3" format's 4.8 mm: 6.25 um.
    EXPECT_EQ(w->defaultLabel(CheckSettingId::pixel)->text(), QStringLiteral("6.25, по формату"));
    retype(pixel, QStringLiteral("8,6x8,3"));
    EXPECT_FALSE(w->messageLabel()->isVisible()) << w->messageLabel()->text().toStdString();
    ASSERT_TRUE(w->result());
    EXPECT_TRUE(w->result()->camera.ownSensor);
    EXPECT_NEAR(w->result()->camera.pitchH, 8.6e-6, 1e-15);
    EXPECT_NEAR(w->result()->camera.pitchV, 8.3e-6, 1e-15);
    EXPECT_EQ(w->defaultLabel(CheckSettingId::pixel)->text(), QStringLiteral("8.6, матрица камеры"));
    EXPECT_EQ(QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("checks/pixelUm")).toString(), QStringLiteral("8,6x8,3"));
    retype(pixel, QStringLiteral("мелкий"));
    EXPECT_TRUE(w->messageLabel()->text().contains(
        QStringLiteral("Пиксель матрицы, мкм: «мелкий» не подходит (нужен размер пикселя в мкм, например 2.9 или 2.9x2.9)")))
        << w->messageLabel()->text().toStdString();
    EXPECT_FALSE(w->result()->camera.ownSensor);
}

TEST_F(ChecksWindowTest, WhatToChangeIsOfferedAndApplyMakesThePlatesRead)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    ChangesPanel* panel = w->changesPanel();
    ASSERT_NE(panel, nullptr);
    panel->waitForChanges();
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(panel->changes().size(), 1u);
    EXPECT_EQ(panel->changes()[0].text,
              "Нужен другой объектив: фокусное расстояние 40.1–127.2 мм (при 40.1 мм: 11.7–12.1 м, 3 кадра)");
    ASSERT_EQ(panel->applyButtons().size(), 1u);
    QPushButton* apply = panel->applyButtons()[0];
    EXPECT_EQ(apply->text(), QStringLiteral("Применить"));
    EXPECT_EQ(apply->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    // Above the table, under the answer.
    EXPECT_GT(panel->mapTo(w, QPoint(0, 0)).y(), w->answerLabel()->mapTo(w, QPoint(0, 0)).y());
    EXPECT_LT(panel->mapTo(w, QPoint(0, 0)).y(), w->table()->mapTo(w, QPoint(0, 0)).y());

    apply->click();
    EXPECT_EQ(w->settingEdit(CheckSettingId::lens)->text(), QStringLiteral("40.1"));
    EXPECT_EQ(w->answerLabel()->text(), QStringLiteral("Номера читаются: 11.7–12.1 м, 3 кадра (нужно 3)"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->searching());
}

// A change of the height goes to the main window, as a click on the map does, and the shutter's
// to the empty field that means automatic.
TEST_F(ChecksWindowTest, AHeightOrShutterChangeIsTypedWhereItsFieldIs)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    dlg->controls().cameraW->setText(QStringLiteral("1920"));
    dlg->controls().cameraH->setText(QStringLiteral("1080"));
    dlg->controls().v->setText(QStringLiteral("60"));
    dlg->typeHeightAndDistance(QStringLiteral("4"), QStringLiteral("20"));
    retype(w->settingEdit(CheckSettingId::shutter), QStringLiteral("1/265"));
    EXPECT_EQ(w->answerLabel()->text(), QStringLiteral("Номера не читаются: смаз 4.3 пикс при 1/265 с (нужно не более 2)"));
    ChangesPanel* panel = w->changesPanel();
    panel->waitForChanges();
    ASSERT_EQ(panel->applyButtons().size(), 3u);
    EXPECT_EQ(panel->changes()[1].text, "Высота камеры H = 1.42 м: 21.8–23.9 м, 3 кадра");

    QSignalSpy pass(dlg.get(), &CKadrionDlg::recalculated);
    panel->applyButtons()[1]->click();
    if (pass.isEmpty())
        ASSERT_TRUE(pass.wait(2000));
    EXPECT_EQ(dlg->controls().hStand->text(), QStringLiteral("1.42"));
    EXPECT_EQ(dlg->controls().l->text(), QStringLiteral("20"));
    EXPECT_EQ(w->answerLabel()->text(), QStringLiteral("Номера читаются: 21.8–23.9 м, 3 кадра (нужно 3)"));

    // Back at 4 m: the shutter's change empties the field.
    dlg->typeHeightAndDistance(QStringLiteral("4"), QStringLiteral("20"));
    panel->waitForChanges();
    ASSERT_FALSE(panel->applyButtons().empty());
    panel->applyButtons()[0]->click();
    EXPECT_EQ(w->settingEdit(CheckSettingId::shutter)->text(), QString());
    EXPECT_EQ(w->answerLabel()->text(), QStringLiteral("Номера читаются: 14.1–24.1 м, 15 кадров (нужно 3)"));
}

TEST_F(ChecksWindowTest, TheReadableStretchInWordsFollowsTheScan)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    w->profileBox()->setCurrentIndex(w->profileBox()->findData(QStringLiteral("lenient")));
    retype(w->settingEdit(CheckSettingId::shutter), QStringLiteral("1/1000"));
    // 576 rows: interlaced by default, a moving plate read from one field of 288 rows.
    EXPECT_EQ(w->scanDefaultLabel()->text(), QStringLiteral("чересстрочная (576 строк)"));
    // The plate is whole in the frame from 10.528 m on the ground; the spot is within the stroke
    // from 7.75 m on the axis, so the frame sets the start.
    EXPECT_EQ(w->readableLabel()->text(), QStringLiteral("Читаемый участок 10.5–13.3 м (путь 2.8 м): 20 кадров"));
    EXPECT_EQ(w->cameraLabel()->text(), QStringLiteral("Камера: 768 × 576, чересстрочная, 25 кадр/с (50 полей/с); "
                                                       "объектив по расчёту, F = 29.32 мм"));
    // Progressive: all 576 rows, 25 images a second.
    w->scanBox()->setCurrentIndex(w->scanBox()->findData(QStringLiteral("progressive")));
    // Its end is where the spot outgrows the stroke, 22.25 m on the axis.
    EXPECT_EQ(w->readableLabel()->text(), QStringLiteral("Читаемый участок 10.5–22.2 м (путь 11.8 м): 42 кадра"));
    EXPECT_EQ(w->cameraLabel()->text(),
              QStringLiteral("Камера: 768 × 576, прогрессивная, 25 кадр/с; объектив по расчёту, F = 29.32 мм"));
    const int frames = rowOf(*w, QStringLiteral("Кадров на читаемом участке"));
    ASSERT_GE(frames, 0);
    EXPECT_EQ(w->table()->item(frames, 1)->text(), QStringLiteral("42 (читаемый участок)"));
    // Back to the default, which follows the typed rows.
    w->scanBox()->setCurrentIndex(0);
    EXPECT_EQ(w->result()->camera.scan, ScanMode::interlaced);
    retype(dlg->controls().cameraH, QStringLiteral("1080"));
    EXPECT_EQ(w->scanDefaultLabel()->text(), QStringLiteral("прогрессивная (1080 строк)"));
    EXPECT_EQ(w->result()->camera.scan, ScanMode::progressive);
}

struct LensCase {
    const char* name;
    const char* text;
    double focalM;          // installed
    const char* camera;     // the camera line from "объектив" on
};
void PrintTo(const LensCase& c, std::ostream* os) { *os << c.name; }

class LensTyped : public ChecksWindowTest, public ::testing::WithParamInterface<LensCase> {};

TEST_P(LensTyped, IsMountedAndNamed)
{
    const LensCase& c = GetParam();
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->settingEdit(CheckSettingId::lens)->placeholderText(), QStringLiteral("по расчёту"));
    EXPECT_EQ(w->defaultLabel(CheckSettingId::lens)->text(), QStringLiteral("по расчёту, 29.32 мм"));
    retype(w->settingEdit(CheckSettingId::lens), QString::fromUtf8(c.text));
    ASSERT_TRUE(w->result());
    EXPECT_FALSE(w->messageLabel()->isVisible()) << w->messageLabel()->text().toStdString();
    EXPECT_NEAR(w->result()->camera.focalLength, c.focalM, 1e-7);
    EXPECT_NEAR(w->result()->camera.focalPlan, 0.0293166, 1e-7);
    const QString line = w->cameraLabel()->text();
    EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.camera))) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LensTyped,
    ::testing::Values(
        // The plan's 29.32 mm is beyond a 2.8-12 lens: set to its long end.
        LensCase{"VarifocalClampedToItsLongEnd", "2.8-12", 0.012,
                 "; объектив 2.8–12 мм, выставлен на 12 мм (по расчёту 29.32 мм)"},
        LensCase{"VarifocalWithCommaAndDash", "2,8–12", 0.012,
                 "; объектив 2.8–12 мм, выставлен на 12 мм (по расчёту 29.32 мм)"},
        LensCase{"VarifocalReachingThePlan", "10-50", 0.0293166,
                 "; объектив 10–50 мм, выставлен на 29.32 мм (по расчёту 29.32 мм)"},
        LensCase{"VarifocalClampedToItsShortEnd", "35-50", 0.035,
                 "; объектив 35–50 мм, выставлен на 35 мм (по расчёту 29.32 мм)"},
        LensCase{"Fixed", "16", 0.016, "; объектив 16 мм (по расчёту 29.32 мм)"},
        LensCase{"PlanInWords", "по расчёту", 0.0293166, "; объектив по расчёту, F = 29.32 мм"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChecksWindowTest, TheNewControlsAreReachedByTheKeyboard)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QLineEdit* lens = w->settingEdit(CheckSettingId::lens);
    lens->setFocus();
    ASSERT_TRUE(lens->hasFocus());
    // The reset button of an empty field is off, so Tab goes on to the scan.
    QTest::keyClick(lens, Qt::Key_Tab);
    EXPECT_TRUE(w->scanBox()->hasFocus());
    QTest::keyClick(w->scanBox(), Qt::Key_Tab);
    EXPECT_TRUE(w->settingEdit(CheckSettingId::shutter)->hasFocus());
    // The scan changes with the arrow keys.
    w->scanBox()->setFocus();
    QTest::keyClick(w->scanBox(), Qt::Key_Down);
    EXPECT_EQ(w->scanBox()->currentData().toString(), QStringLiteral("progressive"));
    EXPECT_EQ(w->result()->camera.scan, ScanMode::progressive);
    // The illuminator's offset, the last field, is in the chain too.
    w->settingEdit(CheckSettingId::illuminatorRange)->setFocus();
    QTest::keyClick(w->settingEdit(CheckSettingId::illuminatorRange), Qt::Key_Tab);
    EXPECT_TRUE(w->settingEdit(CheckSettingId::illuminatorOffset)->hasFocus());
}

TEST_F(ChecksWindowTest, AStoredScanThatIsUnknownIsTheDefaultWithAMessage)
{
    QSettings(iniPath(), QSettings::IniFormat).setValue(QStringLiteral("checks/scan"), QStringLiteral("diagonal"));
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->scanBox()->currentIndex(), 0);
    EXPECT_EQ(w->result()->camera.scan, ScanMode::interlaced);
    EXPECT_TRUE(w->messageLabel()->text().contains(QStringLiteral("Развёртка «diagonal» из настроек не известна")));
}

TEST_F(ChecksWindowTest, AStoredProfileThatIsGoneFallsBackToTheFirstWithAMessage)
{
    QSettings(iniPath(), QSettings::IniFormat).setValue(QStringLiteral("checks/profile"), QStringLiteral("removed"));
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->profileBox()->currentIndex(), 0);
    EXPECT_TRUE(w->messageLabel()->text().contains(QStringLiteral("Профиль «removed» из настроек не найден")));
}

// ---- in English ----

class ChecksWindowEnglish : public ChecksWindowTest {
protected:
    void TearDown() override
    {
        i18n::setLanguage(i18n::Language::russian);
        QApplication::processEvents();
    }
    static void speak(i18n::Language language)
    {
        ASSERT_EQ(i18n::setLanguage(language), QString());
        QApplication::processEvents();  // the windows hear of it through a posted event
    }
    // What the window and its lanes part show, texts only, in their order.
    static QStringList shownTexts(const ChecksWindow& w)
    {
        QStringList texts{w.windowTitle(),       w.messageLabel()->text(), w.cameraLabel()->text(),
                          w.summaryLabel()->text(), w.readableLabel()->text(), w.suggestionsLabel()->text(),
                          w.scanDefaultLabel()->text(), w.profileBox()->currentText(), w.plateBox()->currentText()};
        for (const QLabel* label : w.findChildren<QLabel*>())
            texts << label->text() << label->toolTip();
        for (const QTableWidget* t : w.findChildren<QTableWidget*>()) {
            for (int c = 0; c < t->columnCount(); ++c)
                texts << t->horizontalHeaderItem(c)->text();
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c)
                    texts << (t->item(r, c) ? t->item(r, c)->text() + t->item(r, c)->toolTip() : QString());
        }
        return texts;
    }
};

// Opened in English: its own words, the profile's and the plate's English names (the id kept),
// and a wrong setting named in English.
TEST_F(ChecksWindowEnglish, OpensInEnglish)
{
    speak(i18n::Language::english);
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Installation check"));
    EXPECT_EQ(header(*w, 0), QStringLiteral("Rule"));
    EXPECT_EQ(header(*w, 4), QStringLiteral("Limit"));
    EXPECT_EQ(header(*w, 5), QStringLiteral("Result"));
    EXPECT_EQ(w->profileBox()->currentText(), QStringLiteral("Typical: characters from 15 px, angles up to 30°"));
    EXPECT_EQ(w->profileBox()->currentData().toString(), QStringLiteral("basic"));
    EXPECT_EQ(w->plateBox()->currentText(), QStringLiteral("Russian (520 × 112 mm)"));
    EXPECT_EQ(w->scanBox()->itemText(0), QStringLiteral("default"));
    EXPECT_EQ(w->findChild<QPushButton*>(QStringLiteral("frameCheckButton"))->text(), QStringLiteral("Frame check…"));
    EXPECT_TRUE(w->summaryLabel()->text().startsWith(QStringLiteral("Shutter "))) << w->summaryLabel()->text().toStdString();
    EXPECT_EQ(w->resetButton(CheckSettingId::fps)->toolTip(), QStringLiteral("Back to the default"));
    EXPECT_EQ(w->resetButton(CheckSettingId::fps)->accessibleName(), QStringLiteral("Default: Frame rate, fps"));
    retype(w->settingEdit(CheckSettingId::illuminatorRange), QStringLiteral("abc"));
    EXPECT_EQ(w->messageLabel()->text(),
              QStringLiteral("Illuminator range, m: \"abc\" does not fit (needs a number of 0 or more, such as 30); "
                             "the default is used for now."));
    // The choice is stored by id, whatever the language.
    w->profileBox()->setCurrentIndex(w->profileBox()->findData(QStringLiteral("strict")));
    EXPECT_EQ(w->profileBox()->currentText(), QStringLiteral("Strict: plate from 170 px, angles up to 20°"));
    dlg.reset();
    EXPECT_EQ(QSettings(iniPath(), QSettings::IniFormat).value(QStringLiteral("checks/profile")).toString(),
              QStringLiteral("strict"));
}

// Switched while open: the fixed texts, the table and the lanes part follow, the values typed and
// the choices stay; back in Russian every text is as it was.
TEST_F(ChecksWindowEnglish, FollowsALanguageChangeAndComesBackTheSame)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    auto* lanes = w->findChild<LanesPanel*>();
    ASSERT_NE(lanes, nullptr);
    lanes->foldButton()->click();
    lanes->lanesBox()->setValue(2);
    w->profileBox()->setCurrentIndex(w->profileBox()->findData(QStringLiteral("strict")));
    retype(w->settingEdit(CheckSettingId::shutter), QStringLiteral("1/250"));
    retype(w->settingEdit(CheckSettingId::cocPx), QStringLiteral("x"));
    const QStringList russian = shownTexts(*w);
    ASSERT_GT(w->table()->rowCount(), 0);
    ASSERT_EQ(lanes->laneTable()->rowCount(), 2);

    speak(i18n::Language::english);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Installation check"));
    EXPECT_EQ(header(*w, 0), QStringLiteral("Rule"));
    EXPECT_TRUE(w->summaryLabel()->text().startsWith(QStringLiteral("Shutter 1/250 s; rules at the three points: ")))
        << w->summaryLabel()->text().toStdString();
    EXPECT_TRUE(w->messageLabel()->text().startsWith(QStringLiteral("Circle of confusion, px: \"x\" does not fit")))
        << w->messageLabel()->text().toStdString();
    EXPECT_EQ(w->settingEdit(CheckSettingId::shutter)->text(), QStringLiteral("1/250"));
    EXPECT_EQ(w->profileBox()->currentData().toString(), QStringLiteral("strict"));
    EXPECT_EQ(w->profileBox()->currentText(), QStringLiteral("Strict: plate from 170 px, angles up to 20°"));
    EXPECT_EQ(lanes->foldButton()->text(), QStringLiteral("Lanes and obstructions"));
    EXPECT_EQ(lanes->laneTable()->horizontalHeaderItem(0)->text(), QStringLiteral("Lane"));
    EXPECT_EQ(lanes->laneTable()->rowCount(), 2);
    EXPECT_EQ(lanes->lanesBox()->value(), 2);
    EXPECT_EQ(lanes->classBox()->itemText(0), QStringLiteral("none"));
    // The planned lane and a readable stretch in the lanes' table, in English.
    bool planned = false, stretch = false;
    for (int r = 0; r < 2; ++r) {
        planned = planned || lanes->laneTable()->item(r, 0)->text().endsWith(QStringLiteral(" (planned)"));
        stretch = stretch || lanes->laneTable()->item(r, 2)->text().contains(QStringLiteral(" m (path "));
    }
    EXPECT_TRUE(planned);
    EXPECT_TRUE(stretch);

    speak(i18n::Language::russian);
    EXPECT_EQ(shownTexts(*w), russian);
}

TEST_F(ChecksWindowTest, TheButtonSitsLeftOfExitAndFollowsTheLayout)
{
    auto dlg = open();
    EXPECT_EQ(dlg->checksButton()->text(), QStringLiteral("Проверка"));
    EXPECT_EQ(dlg->checksButton()->geometry(), QRect(822, 88, 81, 29));
    EXPECT_TRUE(dlg->checksButton()->isVisible());
    dlg->resize(dlg->width() + 110, dlg->height() + 30);
    QApplication::processEvents();
    // Under "Помощь", which moves to the top row of the same column.
    EXPECT_EQ(dlg->controls().help->pos(), QPoint(931, 10));
    EXPECT_EQ(dlg->checksButton()->pos(), QPoint(931, 88));
}

TEST_F(ChecksWindowTest, ADarkDesktopPaletteChangesNoPixel)
{
    SettingsStore store(std::make_unique<QSettings>(iniPath(), QSettings::IniFormat));
    DialogInputs inputs;
    SchemeGeometry scheme;
    {
        auto dlg = open();
        ChecksWindow* w = openChecks(*dlg);
        ASSERT_TRUE(w && w->record() && w->typedRecord());
        inputs = dlg->document()->inputs();
        scheme = dlg->document()->schemeLayout();
    }
    // The same pass in a window of its own.
    auto render = [&] {
        ChecksWindow w(store, data::loadCheckData(QString()));
        w.document().setNameAndInputs(QString(), inputs);
        w.document().setSchemeLayout(scheme);
        EXPECT_TRUE(w.document().recalculate().ok);
        w.show();
        QApplication::processEvents();
        return w.grab().toImage();
    };
    render();  // fills the glyph cache, so both pictures below draw the same way
    const QImage light = render();
    const QPalette saved = QApplication::palette();
    QPalette dark;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base, QPalette::AlternateBase})
        dark.setColor(role, QColor(40, 44, 48));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(235, 235, 235));
    // A dark theme's grey for placeholders is light: on the window's own white fields the
    // defaults shown in them would vanish.
    dark.setColor(QPalette::PlaceholderText, QColor(200, 200, 200));
    QApplication::setPalette(dark);
    const QImage underDark = render();
    QApplication::setPalette(saved);
    ASSERT_EQ(light.size(), underDark.size());
    EXPECT_TRUE(light == underDark);
}

TEST_F(ChecksWindowTest, TheDefaultsInEmptyFieldsAreTheWindowsOwnGrey)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    // Half of the window's black text over its white fields, whatever the desktop's palette.
    const QColor grey = w->settingEdit(CheckSettingId::fps)->palette().color(QPalette::PlaceholderText);
    EXPECT_EQ(grey, QColor(0, 0, 0, 128));
    EXPECT_EQ(w->table()->palette().color(QPalette::PlaceholderText), grey);
}

TEST_F(ChecksWindowTest, TabLeavesTheTableInOneStep)
{
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_GT(w->table()->rowCount(), 1);
    w->table()->setFocus();
    ASSERT_TRUE(w->table()->hasFocus());
    QTest::keyClick(w->table(), Qt::Key_Tab);
    EXPECT_FALSE(w->table()->hasFocus());
    // And back with Shift+Tab from where it went.
    QWidget* next = QApplication::focusWidget();
    ASSERT_NE(next, nullptr);
    QTest::keyClick(next, Qt::Key_Backtab);
    EXPECT_TRUE(w->table()->hasFocus());
}

TEST_F(ChecksWindowTest, TheBodyScrollsSoTheWindowFitsAScreenOfHalfTheHeight)
{
    // At a scale factor of 2 a 1200-pixel screen is 600 units high, less its title bar.
    constexpr int unitsAvailable = 1200 / 2 - 40;
    auto dlg = open();
    ChecksWindow* w = openChecks(*dlg);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->body()->widget(), nullptr);
    // The settings, texts, table and map panel together need more than that ...
    EXPECT_GT(w->body()->widget()->minimumSizeHint().height(), unitsAvailable);
    // ... which the window scrolls rather than asks for; it keeps its width, scrolling only up and down.
    EXPECT_LE(w->minimumSizeHint().height(), unitsAvailable);
    EXPECT_GE(w->minimumSizeHint().width(), w->body()->widget()->minimumSizeHint().width());
    w->resize(w->width(), unitsAvailable);
    QApplication::processEvents();
    EXPECT_EQ(w->height(), unitsAvailable);
    EXPECT_TRUE(w->body()->verticalScrollBar()->isVisible());
    EXPECT_GT(w->body()->verticalScrollBar()->maximum(), 0);
    // The scroll bar takes its own strip: the content keeps its whole width beside it, so the
    // table's last column is never under the bar.
    EXPECT_GE(w->body()->viewport()->width(), w->body()->widget()->minimumSizeHint().width());
}

struct PlaceCase {
    const char* name;
    QRect main;
    QRect desktop;
    QRect expected;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ChecksPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ChecksPlace, BesideTheMainWindow)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(checksWindowGeometry(c.main, c.desktop, QSize(760, 640)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChecksPlace,
    ::testing::Values(PlaceCase{"RightWhenThereIsRoom", QRect(0, 50, 1001, 648), QRect(0, 0, 1920, 1080),
                                QRect(1001, 50, 760, 640)},
                      PlaceCase{"LeftWhenTheRightIsNarrow", QRect(900, 50, 1001, 648), QRect(0, 0, 1920, 1080),
                                QRect(140, 50, 760, 640)},
                      PlaceCase{"OverTheMainWindowOnASmallDesktop", QRect(100, 10, 1001, 648),
                                QRect(0, 0, 1366, 768), QRect(606, 10, 760, 640)},
                      PlaceCase{"RaisedToStayOnTheDesktop", QRect(0, 500, 1001, 648), QRect(0, 0, 1920, 1080),
                                QRect(1001, 440, 760, 640)},
                      PlaceCase{"ShrunkToATinyDesktop", QRect(0, 0, 600, 400), QRect(0, 0, 640, 480),
                                QRect(0, 0, 640, 480)},
                      // A screen on its side: below the main window, then above it, never over it.
                      PlaceCase{"BelowOnATallDesktop", QRect(20, 0, 1001, 648), QRect(0, 0, 1080, 1920),
                                QRect(20, 648, 760, 640)},
                      PlaceCase{"BelowMovedInToStayOnTheDesktop", QRect(500, 100, 1001, 648),
                                QRect(0, 0, 1200, 1920), QRect(440, 748, 760, 640)},
                      PlaceCase{"AboveWhenTheMainWindowIsLow", QRect(0, 1200, 1001, 648), QRect(0, 0, 1080, 1920),
                                QRect(0, 560, 760, 640)},
                      PlaceCase{"ASecondScreenCountsFromItsOwnCorner", QRect(1930, 1090, 1001, 648),
                                QRect(1920, 1080, 1080, 1920), QRect(1930, 1738, 760, 640)},
                      // 1600 x 1000: 599 px right of the main window hold the window, narrower, beside it.
                      PlaceCase{"NarrowerInTheWiderStripRatherThanOverTheMainWindow", QRect(0, 50, 1001, 648),
                                QRect(0, 0, 1600, 1000), QRect(1001, 50, 599, 640)},
                      PlaceCase{"NarrowerOnTheLeftWhenItIsTheWider", QRect(560, 50, 1001, 648),
                                QRect(0, 0, 1600, 1000), QRect(0, 50, 560, 640)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
