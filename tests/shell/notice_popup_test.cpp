// SPDX-License-Identifier: GPL-3.0-or-later
// The notice popup: placement under the main window, text and timer, the free showNotice, the About box.
#include "about_dialog.h"
#include "dialog_templates.h"
#include "notice_popup.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace kadrion {
namespace {

struct PlaceCase {
    const char* name;
    QRect mainFrame;
    QRect desktop;
    QPoint expected;
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class NoticePlacement : public ::testing::TestWithParam<PlaceCase> {};

constexpr QSize kPopup{808, 58};

TEST_P(NoticePlacement, FollowsTheMainWindow)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(placeNoticePopup(kPopup, c.mainFrame, c.desktop), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NoticePlacement,
    ::testing::Values(
        // Under the window, right edges lined up: x = 100 + 1017 - 808, y = 50 + 686.
        PlaceCase{"under_the_window", {100, 50, 1017, 686}, {0, 0, 1920, 1040}, {309, 736}},
        // Window beyond the desktop's right edge: the popup's right edge stays on the desktop's.
        PlaceCase{"window_beyond_right_edge", {1500, 50, 1017, 686}, {0, 0, 1920, 1040}, {1112, 736}},
        // 736 + 58 + 60 = 854 > 800: 60 px above the desktop's bottom, at the window's left edge.
        PlaceCase{"near_the_bottom", {100, 50, 1017, 686}, {0, 0, 1920, 800}, {100, 682}},
        // Exactly 60 px to spare still fits under the window.
        PlaceCase{"bottom_just_fits", {100, 50, 1017, 686}, {0, 0, 1920, 854}, {309, 736}},
        // Near the bottom with the window's left edge off the desktop: never left of it.
        PlaceCase{"near_bottom_left_off_screen", {-300, 300, 1017, 686}, {0, 0, 1920, 1040}, {0, 922}},
        // A desktop that does not start at the origin (second screen).
        PlaceCase{"second_screen", {2000, 100, 1017, 686}, {1920, 0, 1280, 1024}, {2209, 786}}),
    [](const auto& info) { return std::string(info.param.name); });

class NoticePopup : public ::testing::Test {
protected:
    QDialog mainWindow;
    std::unique_ptr<CDlgPopup> popup = std::make_unique<CDlgPopup>(&mainWindow);
    void TearDown() override { registerNoticePopup(nullptr); }
};

TEST_F(NoticePopup, BuiltHiddenFramelessWithTheTemplateLabel)
{
    EXPECT_TRUE(popup->isHidden());
    EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(popup->windowFlags() & Qt::Tool);
    EXPECT_EQ(popup->noticeText(), QString());
    EXPECT_EQ(popup->textLabel()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(popup->font().pointSize(), 10);
    // The label stays inside the popup with the template's margins.
    EXPECT_TRUE(popup->rect().contains(popup->textLabel()->geometry()));
    EXPECT_GT(popup->textLabel()->geometry().left(), 0);
}

TEST_F(NoticePopup, ANewNoticeReplacesTheTextAndRestartsTheTimer)
{
    popup->showNotice(QString::fromUtf8("Снимок не сохранен!"));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->noticeText(), QString::fromUtf8("Снимок не сохранен!"));
    QTimer* timer = popup->hideTimer();
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(timer->isSingleShot());
    EXPECT_EQ(timer->interval(), 4500);

    // Let time pass, then the second notice: the text changes at once and the full 4.5 s start over.
    timer->stop();
    timer->start(1000);  // stands for a timer with 1 s left
    popup->showNotice(QString::fromUtf8("Снимок сохранен: /tmp/a.jpg"));
    EXPECT_EQ(popup->noticeText(), QString::fromUtf8("Снимок сохранен: /tmp/a.jpg"));
    EXPECT_EQ(timer->interval(), 4500);
    EXPECT_GT(timer->remainingTime(), 4000);
}

TEST_F(NoticePopup, ANoticeTakesTheActiveWindowAndF1OpensNothing)
{
    mainWindow.show();
    mainWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));

    // The off-screen platform activates every window it shows; on a desktop these two would keep
    // the notice from taking the keyboard.
    EXPECT_FALSE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_FALSE(popup->windowFlags() & Qt::WindowDoesNotAcceptFocus);

    popup->showNotice(QString::fromUtf8("Снимок не сохранен!"));
    // A tool window counts as active while its parent is; ask the application itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == popup.get(); }, 2000));

    // F1 while the notice is active: no window opens, the notice stays.
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
    QTest::keyClick(popup.get(), Qt::Key_F1);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(NoticePopup, TheTimerHidesItAndTheTextStays)
{
    popup->showNotice(QStringLiteral("x"));
    popup->hideTimer()->start(1);  // the 4.5 s shortened: what counts is what its expiry does
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isHidden(); }, 2000));
    EXPECT_EQ(popup->noticeText(), QStringLiteral("x"));
}

TEST_F(NoticePopup, FreeShowNoticeUsesTheRegisteredPopupOnly)
{
    showNotice(QStringLiteral("nobody"));  // nothing registered: nothing happens
    EXPECT_TRUE(popup->isHidden());

    registerNoticePopup(popup.get());
    showNotice(QStringLiteral("one"));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->noticeText(), QStringLiteral("one"));

    popup.reset();  // a destroyed popup unregisters itself
    EXPECT_EQ(registeredNoticePopup(), nullptr);
    showNotice(QStringLiteral("two"));
}

TEST_F(NoticePopup, PlaceBesideAppliesTheRule)
{
    mainWindow.setGeometry(40, 30, 300, 200);
    mainWindow.show();
    popup->placeBeside(&mainWindow);
    const QRect desktop = mainWindow.screen()->availableGeometry();
    EXPECT_EQ(popup->pos(), placeNoticePopup(popup->frameGeometry().size(), mainWindow.frameGeometry(), desktop));
}

TEST(AboutBox, ShowsNameVersionAndOk)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8("О программе Lumvero Кадрион"));
    EXPECT_TRUE(about.isModal());
    EXPECT_FALSE(about.windowIcon().isNull());
    bool hasText = false;
    for (const QLabel* label : about.findChildren<QLabel*>())
        hasText = hasText || label->text() == QString::fromUtf8("Lumvero Кадрион, версия 1.4");
    EXPECT_TRUE(hasText);
    auto buttons = about.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("OK"));
    EXPECT_TRUE(buttons[0]->isDefault());

    about.show();
    buttons[0]->click();
    EXPECT_EQ(about.result(), QDialog::Accepted);
    EXPECT_TRUE(about.isHidden());
}

}  // namespace
}  // namespace kadrion
