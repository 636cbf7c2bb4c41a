// Dialog templates as data and the builder that turns them into widgets.
#include "dialog_builder.h"
#include "dialog_templates.h"
#include "spin_bar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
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
                EXPECT_TRUE(seen.insert(row.id).second) << "template " << tpl->resourceId << " id " << row.id;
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
    EXPECT_TRUE(mainDialogTemplate().windowStyle & WsMinMaxBoxes);
    EXPECT_TRUE(helpDialogTemplate().windowStyle & WsSizingBorder);
    EXPECT_FALSE(aboutDialogTemplate().windowStyle & WsSizingBorder);
    EXPECT_FALSE(noticeDialogTemplate().windowStyle & WsCaption);
}

TEST(DialogTemplates, RowsCarryTheirTextsRectanglesAndFlags)
{
    const DialogTemplate& tpl = mainDialogTemplate();
    const ControlSpec* h = findControl(tpl, ctl::h);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->kind, ControlKind::Edit);
    EXPECT_EQ((QRect(h->x, h->y, h->w, h->h)), QRect(11, 83, 24, 12));
    EXPECT_TRUE(h->has(AlignRight));
    EXPECT_TRUE(findControl(tpl, ctl::N)->has(DigitsOnly));
    EXPECT_TRUE(findControl(tpl, ctl::CameraW)->has(DigitsOnly));
    EXPECT_FALSE(findControl(tpl, ctl::Fo)->has(DigitsOnly));
    EXPECT_TRUE(findControl(tpl, ctl::DOpt)->has(Hidden));
    EXPECT_TRUE(findControl(tpl, ctl::DOpt)->has(Disabled));
    EXPECT_TRUE(findControl(tpl, ctl::Help)->has(DefaultButton));
    EXPECT_FALSE(findControl(tpl, ctl::Ok)->has(DefaultButton));
    EXPECT_STREQ(findControl(tpl, ctl::Matrix127)->text, "1/2.7″");
    EXPECT_STREQ(findControl(tpl, ctl::ShowInfo)->text, "Дополнительная информация");
    EXPECT_EQ(findControl(tpl, 4242), nullptr);
    EXPECT_EQ(findControl(tpl, kNoId), nullptr);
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

TEST_F(BuiltMainDialog, KindsMapToTheirWidgets)
{
    EXPECT_NE(built.controlAs<QLineEdit>(ctl::HStand), nullptr);
    EXPECT_NE(built.controlAs<SpinBar>(ctl::SpinN), nullptr);
    EXPECT_NE(built.controlAs<QRadioButton>(ctl::Matrix13), nullptr);
    EXPECT_NE(built.controlAs<QCheckBox>(ctl::ShowCar), nullptr);
    EXPECT_NE(built.controlAs<QPushButton>(ctl::Ok), nullptr);
    EXPECT_NE(built.controlAs<QFrame>(ctl::SchemeFrame), nullptr);
    EXPECT_NE(built.controlAs<QLabel>(ctl::CommentLabel), nullptr);
    EXPECT_EQ(built.control(4242), nullptr);

    auto* sketch = built.controlAs<QLabel>(ctl::Sketch);
    ASSERT_NE(sketch, nullptr);
    EXPECT_EQ(sketch->pixmap().size(), QSize(400, 203));

    EXPECT_EQ(built.controlAs<QLineEdit>(ctl::HStand)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(built.controlAs<QLineEdit>(ctl::CameraW)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_TRUE(built.controlAs<QPushButton>(ctl::Help)->isDefault());
    EXPECT_FALSE(built.controlAs<QPushButton>(ctl::Ok)->isDefault());
    EXPECT_EQ(built.controlAs<QPushButton>(ctl::Save)->text(), QString::fromUtf8("Сохранить"));
}

TEST_F(BuiltMainDialog, FramesArePaintedBlack)
{
    dialog.show();
    const QImage image = built.control(ctl::StatsFrame)->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::black));
}

TEST_F(BuiltMainDialog, EditsShowTheDialogBackgroundWithBlackText)
{
    dialog.show();
    for (int id : {ctl::HStand, ctl::N, ctl::CameraW, ctl::Fo, ctl::Comment}) {
        auto* edit = built.controlAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << "id " << id;
        const QImage image = edit->grab().toImage();
        // The middle of an empty edit, inside its border.
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), kDialogBackground) << "id " << id;
        EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::black)) << "id " << id;
    }
}

TEST_F(BuiltMainDialog, DigitsOnlyEditsAcceptOnlyDigits)
{
    struct Case {
        int id;
        const char* text;
        bool accepted;
    };
    for (const Case& c : {Case{ctl::N, "25", true}, Case{ctl::N, "2.5", false}, Case{ctl::N, "-3", false},
                          Case{ctl::CameraW, "768", true}, Case{ctl::CameraH, "57a", false},
                          Case{ctl::HStand, "2,5", true}}) {
        auto* edit = built.controlAs<QLineEdit>(c.id);
        const QValidator* validator = edit->validator();
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        const bool accepted = !validator || validator->validate(text, pos) == QValidator::Acceptable;
        EXPECT_EQ(accepted, c.accepted) << c.id << " " << c.text;
    }
}

TEST_F(BuiltMainDialog, RadioGroupsFollowTheGroupStarts)
{
    auto idsOf = [](const QButtonGroup* group) {
        std::vector<int> ids;
        for (QAbstractButton* button : group->buttons())
            ids.push_back(group->id(button));
        return ids;
    };
    ASSERT_EQ(built.radioGroups().size(), 4u);
    EXPECT_EQ(idsOf(built.radioGroups()[0]), (std::vector<int>{1032, 1033}));
    EXPECT_EQ(idsOf(built.radioGroups()[1]), (std::vector<int>{1006, 1007, 1038, 1039, 1037, 1008}));
    EXPECT_EQ(idsOf(built.radioGroups()[2]), (std::vector<int>{1041, 1043, 1042, 1046}));
    EXPECT_EQ(idsOf(built.radioGroups()[3]), (std::vector<int>{1025, 1026}));
    for (const QButtonGroup* group : built.radioGroups())
        EXPECT_TRUE(group->exclusive());
    EXPECT_EQ(built.radioGroupOf(ctl::Matrix12), built.radioGroups()[1]);
    EXPECT_EQ(built.radioGroupOf(ctl::ShowCar), nullptr);

    // Choosing in one group leaves the others alone.
    built.controlAs<QRadioButton>(ctl::Matrix13)->click();
    built.controlAs<QRadioButton>(ctl::PictureCamera)->click();
    built.controlAs<QRadioButton>(ctl::Matrix12)->click();
    EXPECT_FALSE(built.controlAs<QRadioButton>(ctl::Matrix13)->isChecked());
    EXPECT_TRUE(built.controlAs<QRadioButton>(ctl::Matrix12)->isChecked());
    EXPECT_TRUE(built.controlAs<QRadioButton>(ctl::PictureCamera)->isChecked());
}

TEST_F(BuiltMainDialog, TabOrderIsTheTableOrder)
{
    dialog.show();
    built.control(ctl::HStand)->setFocus();
    EXPECT_EQ(built.control(ctl::HStand)->nextInFocusChain(), built.control(ctl::SpinHStand));
    // From H, tabbing skips the spin bar and the label and reaches L.
    QWidget* next = built.control(ctl::HStand)->nextInFocusChain();
    while (next && !(next->focusPolicy() & Qt::TabFocus && next->isVisible() && next->isEnabled()))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, built.control(ctl::L));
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
}  // namespace kadrion
