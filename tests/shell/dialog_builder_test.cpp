// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog templates as data and the builder that turns them into widgets.
#include "dialog_builder.h"
#include "dialog_templates.h"
#include "language.h"
#include "spin_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QValidator>

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace kadrion {
namespace {

const DialogTemplate* const kAllTemplates[] = {&mainDialogTemplate(), &aboutDialogTemplate(),
                                               &helpDialogTemplate(), &noticeDialogTemplate()};

// --- the tables ---

TEST(DialogTemplates, IdsAreUniqueWithinEachTemplate)
{
    for (const DialogTemplate* tpl : kAllTemplates) {
        std::set<int> seen;
        for (const ControlSpec& row : tpl->controls) {
            if (row.id != kNoId) {
                EXPECT_TRUE(seen.insert(row.id).second) << "template " << tpl->caption << " id " << row.id;
            }
        }
    }
}

TEST(DialogTemplates, MainTemplateHasEveryControlId)
{
    std::set<int> expected{1};
    for (int id = 1000; id <= 1057; ++id)
        expected.insert(id);
    // Ids the main dialog never used.
    for (int unused : {1010, 1011, 1012, 1013, 1014, 1015, 1040})
        expected.erase(unused);
    std::set<int> present;
    for (const ControlSpec& row : mainDialogTemplate().controls)
        if (row.id != kNoId)
            present.insert(row.id);
    EXPECT_EQ(present, expected);
    EXPECT_EQ(mainDialogTemplate().controls.size(), 64u);
}

TEST(DialogTemplates, MetadataOfTheFourTemplates)
{
    EXPECT_STREQ(mainDialogTemplate().caption, "Lumvero Кадрион");
    EXPECT_EQ(mainDialogTemplate().width, 667);
    EXPECT_EQ(mainDialogTemplate().height, 399);
    EXPECT_STREQ(aboutDialogTemplate().caption, "О программе Lumvero Кадрион");
    EXPECT_EQ(aboutDialogTemplate().width, 220);
    EXPECT_EQ(aboutDialogTemplate().height, 68);
    EXPECT_STREQ(helpDialogTemplate().caption, "Помощь");
    EXPECT_TRUE(helpDialogTemplate().controls.empty());
    EXPECT_EQ(noticeDialogTemplate().width, 404);
    EXPECT_EQ(noticeDialogTemplate().height, 31);
    EXPECT_EQ(noticeDialogTemplate().fontPointSize, 10);
}

// --- dialog units ---

struct UnitCase {
    const char* name;
    QRect units;
    QRect pixels;
};
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class DialogUnits : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DialogUnits, EdgesRoundToTheNearestPixel)
{
    const UnitCase& c = GetParam();
    EXPECT_EQ(dialogUnitsToPixels(c.units.x(), c.units.y(), c.units.width(), c.units.height()), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogUnits,
    ::testing::Values(
        // 667 * 1.5 = 1000.5 rounds up; 399 * 1.625 = 648.375 rounds down.
        UnitCase{"main template", {0, 0, 667, 399}, {0, 0, 1001, 648}},
        UnitCase{"layout unit frame", {0, 0, 6, 6}, {0, 0, 9, 10}},
        // left 16.5 -> 17, right 52.5 -> 53; top 134.875 -> 135, bottom 154.375 -> 154.
        UnitCase{"edit h", {11, 83, 24, 12}, {17, 135, 36, 19}},
        // left 369, right 769.5 -> 770; top 39, bottom 242.125 -> 242: room for the 400 x 203 sketch.
        UnitCase{"sketch", {246, 24, 267, 125}, {369, 39, 401, 203}},
        UnitCase{"road scheme", {246, 170, 414, 226}, {369, 276, 621, 368}},
        UnitCase{"exit button", {606, 54, 54, 18}, {909, 88, 81, 29}},
        UnitCase{"empty", {5, 5, 0, 0}, {8, 8, 0, 0}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

TEST(DialogUnitScale, LiberationSans8HasTheStandardDialogBaseUnits)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    const DialogUnitScale scale = dialogUnitScale(font);
    EXPECT_DOUBLE_EQ(scale.x, 1.5);   // base width 6 px
    EXPECT_GE(scale.y, 1.5);          // base height 12 or 13 px
    EXPECT_LE(scale.y, 1.625);
}

// --- the builder ---

class BuiltMainDialog : public ::testing::Test {
protected:
    QDialog dialog;
    BuiltDialog built = buildDialog(mainDialogTemplate(), &dialog);
};

TEST_F(BuiltMainDialog, EveryRowBecomesAWidgetAtItsRectangle)
{
    EXPECT_EQ(built.all().size(), mainDialogTemplate().controls.size());
    EXPECT_EQ(built.anonymous().size(), 12u);
    for (const auto& [row, widget] : built.all()) {
        EXPECT_EQ(widget->parentWidget(), &dialog);
        const QRect rect = dialogUnitsToPixels(row->x, row->y, row->w, row->h);
        if (row->has(FitText)) {
            EXPECT_EQ(widget->geometry().adjusted(0, 0, rect.width() - widget->width(), 0), rect);
            EXPECT_GE(widget->width(), rect.width());
        } else {
            EXPECT_EQ(widget->geometry(), rect) << "id " << row->id;
        }
        EXPECT_EQ(widget->isHidden(), row->has(Hidden)) << "id " << row->id;
        EXPECT_EQ(widget->isEnabled(), !row->has(Disabled)) << "id " << row->id;
    }
    EXPECT_EQ(dialog.size(), QSize(1001, 648));
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Lumvero Кадрион"));
    EXPECT_EQ(dialog.font().family(), QStringLiteral("Liberation Sans"));
}

// The main dialog's controls by role.
class MainControls : public ::testing::Test {
protected:
    QDialog dialog;
    MainDialogControls c = buildMainDialog(&dialog);
};

// Each role is bound to the widget of its own row: found by its place in the dialog.
TEST_F(MainControls, EachRoleIsTheWidgetAtItsRowsRectangle)
{
    const struct {
        const char* role;
        QWidget* widget;
        QRect units;
    } roles[] = {
        {"hStand", c.hStand, {11, 48, 24, 12}},
        {"l", c.l, {11, 65, 24, 12}},
        {"h", c.h, {11, 83, 24, 12}},
        {"roadWidth", c.roadWidth, {11, 100, 24, 12}},
        {"v", c.v, {11, 118, 24, 12}},
        {"n", c.n, {11, 137, 24, 12}},
        {"cameraW", c.cameraW, {59, 183, 30, 12}},
        {"cameraH", c.cameraH, {101, 183, 30, 12}},
        {"fo", c.fo, {104, 216, 28, 12}},
        {"dOpt", c.dOpt, {7, 9, 30, 12}},
        {"comment", c.comment, {517, 7, 84, 14}},
        {"hStandSpin", c.hStandSpin, {36, 46, 18, 16}},
        {"lSpin", c.lSpin, {36, 64, 18, 16}},
        {"hSpin", c.hSpin, {36, 81, 18, 16}},
        {"roadWidthSpin", c.roadWidthSpin, {36, 99, 18, 16}},
        {"vSpin", c.vSpin, {36, 117, 18, 16}},
        {"nSpin", c.nSpin, {36, 136, 18, 16}},
        {"range12", c.range12, {165, 265, 55, 10}},
        {"range23", c.range23, {165, 291, 60, 10}},
        {"range13", c.range13, {165, 278, 59, 10}},
        {"range123", c.range123, {163, 303, 78, 10}},
        {"enlargedZone", c.enlargedZone, {12, 201, 131, 10}},
        {"optimiseFo", c.optimiseFo, {12, 217, 90, 10}},
        {"showCar", c.showCar, {540, 113, 84, 10}},
        {"showPath", c.showPath, {540, 125, 108, 10}},
        {"showInfo", c.showInfo, {540, 137, 114, 10}},
        {"cameraLeft", c.cameraLeft, {540, 148, 114, 10}},
        {"talvira", c.talvira, {165, 253, 71, 10}},
        {"test1", c.test1, {204, 7, 34, 10}},
        {"help", c.help, {548, 30, 54, 18}},
        {"save", c.save, {606, 6, 54, 18}},
        {"print", c.print, {606, 30, 54, 18}},
        {"exit", c.exit, {606, 54, 54, 18}},
        {"commentLabel", c.commentLabel, {468, 10, 46, 8}},
        {"layoutUnit", c.layoutUnit, {0, 0, 6, 6}},
        {"statsFrame", c.statsFrame, {6, 238, 234, 158}},
        {"schemeFrame", c.schemeFrame, {246, 170, 414, 226}},
        {"cameraFrame", c.cameraFrame, {246, 18, 216, 144}},
        {"sketch", c.sketch, {246, 24, 267, 125}},
    };
    for (const auto& r : roles) {
        ASSERT_NE(r.widget, nullptr) << r.role;
        EXPECT_EQ(r.widget->parentWidget(), &dialog) << r.role;
        EXPECT_EQ(r.widget->geometry(),
                  dialogUnitsToPixels(r.units.x(), r.units.y(), r.units.width(), r.units.height()))
            << r.role;
    }
}

TEST_F(MainControls, KindsMapToTheirWidgets)
{
    EXPECT_EQ(c.sketch->pixmap().size(), QSize(400, 203));
    EXPECT_EQ(c.hStand->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(c.cameraW->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_TRUE(c.help->isDefault());
    EXPECT_FALSE(c.exit->isDefault());
    EXPECT_EQ(c.save->text(), QString::fromUtf8("Сохранить"));
    EXPECT_EQ(c.exit->text(), QString::fromUtf8("Выход"));
    EXPECT_EQ(c.commentLabel->text(), QString::fromUtf8("Комментарий"));
    EXPECT_EQ(c.showInfo->text(), QString::fromUtf8("Дополнительная информация"));
    EXPECT_EQ(c.range123->text(), QString::fromUtf8("1 - 2 - 3 м."));
    EXPECT_TRUE(c.dOpt->isHidden());
    EXPECT_FALSE(c.dOpt->isEnabled());
    EXPECT_FALSE(c.fo->isHidden());
    EXPECT_TRUE(c.fo->isEnabled());
}

TEST(SmallDialogs, AboutAndNoticeHandBackTheirOneControl)
{
    QDialog about;
    QPushButton* ok = buildAboutDialog(&about);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());
    QDialog notice;
    QLabel* text = buildNoticeDialog(&notice);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(notice.size(), QSize(808, 58));
}

TEST_F(MainControls, FramesArePaintedBlack)
{
    dialog.show();
    const QImage image = c.statsFrame->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));
}

TEST_F(MainControls, EditsShowTheDialogBackgroundWithBlackText)
{
    dialog.show();
    for (QLineEdit* edit : {c.hStand, c.n, c.cameraW, c.fo, c.comment}) {
        const QImage image = edit->grab().toImage();
        // The middle of an empty edit, inside its border.
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), kDialogBackground)
            << edit->geometry().x() << "," << edit->geometry().y();
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black));
    }
}

TEST_F(MainControls, DigitsOnlyEditsAcceptOnlyDigits)
{
    struct Case {
        const char* field;
        QLineEdit* edit;
        const char* text;
        bool accepted;
    };
    for (const Case& k : {Case{"N", c.n, "25", true}, Case{"N", c.n, "2.5", false}, Case{"N", c.n, "-3", false},
                          Case{"width", c.cameraW, "768", true}, Case{"height", c.cameraH, "57a", false},
                          Case{"H", c.hStand, "2,5", true}, Case{"Fo", c.fo, "12.5", true}}) {
        const QValidator* validator = k.edit->validator();
        QString text = QString::fromLatin1(k.text);
        int pos = 0;
        const bool accepted = !validator || validator->validate(text, pos) == QValidator::Acceptable;
        EXPECT_EQ(accepted, k.accepted) << k.field << " " << k.text;
    }
}

TEST_F(BuiltMainDialog, RadioGroupsFollowTheGroupStartsAndNumberTheirButtons)
{
    auto textsOf = [](const QButtonGroup* group) {
        QStringList texts;
        for (QAbstractButton* button : group->buttons())
            texts << button->text();
        return texts;
    };
    ASSERT_EQ(built.radioGroups().size(), 4u);
    EXPECT_EQ(textsOf(built.radioGroups()[0]), (QStringList{"Аналог", "IP"}));
    EXPECT_EQ(textsOf(built.radioGroups()[1]), (QStringList{"1/4″", "1/3″", "1/2.7″", "1/2.5″", "1/2.3″", "1/2″"}));
    EXPECT_EQ(textsOf(built.radioGroups()[2]), (QStringList{"1 - 2 м.", "1 - 3 м.", "2 - 3 м.", "1 - 2 - 3 м."}));
    EXPECT_EQ(textsOf(built.radioGroups()[3]), (QStringList{"Рисунок", "Изображение с камеры"}));
    for (const QButtonGroup* group : built.radioGroups()) {
        EXPECT_TRUE(group->exclusive());
        // A button's id is its place in the group, so the checked id is the chosen index.
        for (int i = 0; i < group->buttons().size(); ++i)
            EXPECT_EQ(group->id(group->buttons()[i]), i);
        EXPECT_EQ(group->checkedId(), -1);
    }
}

TEST_F(MainControls, ChoosingInOneGroupLeavesTheOthersAlone)
{
    EXPECT_EQ(c.range12->group(), c.range123->group());
    EXPECT_EQ(c.showCar->group(), nullptr);
    c.matrix->button(1)->click();
    c.picture->button(1)->click();
    c.matrix->button(5)->click();
    EXPECT_EQ(c.matrix->checkedId(), 5);
    EXPECT_EQ(c.picture->checkedId(), 1);
    EXPECT_EQ(c.cameraType->checkedId(), -1);
}

TEST_F(MainControls, TabOrderIsTheTableOrder)
{
    dialog.show();
    c.hStand->setFocus();
    EXPECT_EQ(c.hStand->nextInFocusChain(), c.hStandSpin);
    // From H, tabbing skips the spin bar and the label and reaches L.
    QWidget* next = c.hStand->nextInFocusChain();
    while (next && !(next->focusPolicy() & Qt::TabFocus && next->isVisible() && next->isEnabled()))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, c.l);
}

// Every text of a label, check box and radio button is drawn whole inside its rectangle: drawn
// wider, the control puts no ink beyond its template width.
TEST_F(BuiltMainDialog, NoTextIsCutOff)
{
    constexpr int kExtraPx = 40;
    for (const auto& [row, widget] : built.all()) {
        const bool textControl = row->kind == ControlKind::StaticText || row->kind == ControlKind::CheckBox
                                 || row->kind == ControlKind::RadioButton;
        if (!textControl || row->text[0] == '\0')
            continue;
        const QSize templateSize = widget->size();
        widget->resize(templateSize.width() + kExtraPx, templateSize.height());
        const QImage image = widget->grab().toImage();
        widget->resize(templateSize);
        const QColor background = image.pixelColor(image.width() - 1, 0);
        int inkBeyond = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = templateSize.width(); x < image.width(); ++x)
                inkBeyond += image.pixelColor(x, y) != background ? 1 : 0;
        EXPECT_EQ(inkBeyond, 0) << row->text;
        EXPECT_LE(QFontMetrics(widget->font()).height(), widget->height()) << row->text;
    }
}

TEST(SpinBar, ArrowsEmitLineUpAndLineDownAndRepeatWhileHeld)
{
    SpinBar bar;
    bar.resize(27, 26);
    bar.show();
    QSignalSpy up(&bar, &SpinBar::lineUp);
    QSignalSpy down(&bar, &SpinBar::lineDown);
    bar.upButton()->click();
    bar.downButton()->click();
    bar.downButton()->click();
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(down.count(), 2);
    EXPECT_TRUE(bar.upButton()->autoRepeat());
    EXPECT_EQ(bar.upButton()->geometry(), QRect(0, 0, 27, 13));
    EXPECT_EQ(bar.downButton()->geometry(), QRect(0, 13, 27, 13));

    // A mouse click is one step, taken as the arrow goes down; the release adds none.
    up.clear();
    QTest::mousePress(bar.upButton(), Qt::LeftButton);
    EXPECT_EQ(up.count(), 1);
    QTest::mouseRelease(bar.upButton(), Qt::LeftButton);
    EXPECT_EQ(up.count(), 1);

    // Held down: the first press counts, then the repeats.
    up.clear();
    QTest::mousePress(bar.upButton(), Qt::LeftButton);
    QTest::qWait(bar.upButton()->autoRepeatDelay() + 4 * bar.upButton()->autoRepeatInterval());
    QTest::mouseRelease(bar.upButton(), Qt::LeftButton);
    EXPECT_GE(up.count(), 3);
    EXPECT_EQ(down.count(), 2);
}

}  // namespace
// ---- in English ----

namespace {

// The label of the row with this text, among the dialog's direct children.
QLabel* labelWithText(const QWidget& dialog, const QString& text)
{
    for (QLabel* label : dialog.findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->text() == text)
            return label;
    return nullptr;
}

// Built in English, the template's texts and caption are English and the unit label is fitted to
// "mm"; set again in Russian, every text, place and size is the Russian build's.
TEST(DialogTemplatesInEnglish, AreBuiltAndSetAgainInEitherLanguage)
{
    struct RussianAfter {
        ~RussianAfter() { i18n::setLanguage(i18n::Language::russian); }
    } russianAfter;
    QDialog russian;
    const MainDialogControls r = buildMainDialog(&russian);

    ASSERT_EQ(i18n::setLanguage(i18n::Language::english), QString());
    QDialog dialog;
    const MainDialogControls c = buildMainDialog(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lumvero Kadrion"));
    EXPECT_EQ(c.exit->text(), QStringLiteral("Exit"));
    EXPECT_EQ(c.picture->button(0)->text(), QStringLiteral("Sketch"));
    EXPECT_EQ(c.commentLabel->text(), QStringLiteral("Comment"));
    ASSERT_NE(labelWithText(dialog, QStringLiteral("V - vehicle speed (km/h)")), nullptr);
    const QLabel* mm = labelWithText(dialog, QStringLiteral("mm"));
    ASSERT_NE(mm, nullptr);
    EXPECT_GE(mm->width(), mm->fontMetrics().horizontalAdvance(QStringLiteral("mm")));
    // The edits and the picture are no texts: the sketch is still there.
    EXPECT_FALSE(c.sketch->pixmap().isNull());
    QDialog about;
    buildAboutDialog(&about);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Lumvero Kadrion"));
    EXPECT_NE(labelWithText(about, QStringLiteral("Lumvero Kadrion, version 1.4")),
              nullptr);

    i18n::setLanguage(i18n::Language::russian);
    retranslateDialog(mainDialogTemplate(), &dialog);
    EXPECT_EQ(dialog.windowTitle(), russian.windowTitle());
    const auto built = dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    const auto expected = russian.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(built.size(), expected.size());
    for (qsizetype i = 0; i < built.size(); ++i) {
        EXPECT_EQ(built[i]->geometry(), expected[i]->geometry()) << i;
        if (const auto* label = qobject_cast<const QLabel*>(built[i])) {
            EXPECT_EQ(label->text(), qobject_cast<const QLabel*>(expected[i])->text()) << i;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(built[i])) {
            EXPECT_EQ(button->text(), qobject_cast<const QAbstractButton*>(expected[i])->text()) << i;
        }
        if (const auto* box = qobject_cast<const QGroupBox*>(built[i])) {
            EXPECT_EQ(box->title(), qobject_cast<const QGroupBox*>(expected[i])->title()) << i;
        }
    }
    EXPECT_EQ(c.sketch->pixmap().toImage(), r.sketch->pixmap().toImage());
}

}  // namespace
}  // namespace kadrion
