// The help window: its place beside the main window and the open / close / reopen toggle.
#include "help_window.h"

#include "dialog_builder.h"
#include "dialog_templates.h"

#include <QDialog>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <ostream>

namespace kadrion {
namespace {

struct GeometryCase {
    const char* name;
    QRect mainFrame;
    QRect desktop;
    QRect expected;
};
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class HelpGeometry : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(HelpGeometry, BesideTheMainWindowAtItsHeight)
{
    const GeometryCase& c = GetParam();
    EXPECT_EQ(helpWindowGeometry(c.mainFrame, c.desktop), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HelpGeometry,
    ::testing::Values(
        // Left edge at more than 400 px: the strip from 0 to the window's left edge.
        GeometryCase{"strip_on_the_left", {600, 40, 1017, 686}, {0, 0, 1920, 1040}, {0, 40, 600, 686}},
        // Exactly 400 px is not enough on the left; the right strip is 1920 - 1417 = 503 px wide.
        GeometryCase{"strip_on_the_right", {400, 40, 1017, 686}, {0, 0, 1920, 1040}, {1417, 40, 503, 686}},
        // Left edge at 100 and 400 px or less free on the right: 400 px wide at x = 500.
        GeometryCase{"in_front_at_500", {100, 40, 1017, 686}, {0, 0, 1517, 1040}, {500, 40, 400, 686}},
        GeometryCase{"right_strip_401_fits", {100, 40, 1017, 686}, {0, 0, 1518, 1040}, {1117, 40, 401, 686}},
        // A desktop not at the origin counts from its own left edge.
        GeometryCase{"second_screen_left", {2500, 10, 1017, 686}, {1920, 0, 1920, 1080}, {1920, 10, 580, 686}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a window manager sizes the window itself (it takes the hint, not the size set before
// showing), the help still opens at a readable size, not a strip of one line.
TEST(HelpWindowSize, TheHintIsTheTemplatesSizeAndAdjustingKeepsIt)
{
    HelpWindow help;
    const QSize natural = dialogPixelSize(helpDialogTemplate());
    EXPECT_GE(natural.width(), 400);
    EXPECT_GE(natural.height(), 300);
    EXPECT_EQ(help.sizeHint(), natural);
    help.resize(10, 10);
    help.adjustSize();
    EXPECT_EQ(help.size(), natural);
    // Smaller by hand still shows a few lines of the page.
    EXPECT_GE(help.minimumSizeHint().height(), 120);
}

class HelpToggle : public ::testing::Test {
protected:
    QDialog mainWindow;
    HelpController controller{&mainWindow};
    const QRect desktop{0, 0, 1920, 1040};
    void SetUp() override
    {
        mainWindow.setGeometry(600, 40, 1001, 648);
        mainWindow.show();
    }
};

TEST_F(HelpToggle, FirstPressOpensSecondCloses)
{
    EXPECT_EQ(controller.helpWindow(), nullptr);
    controller.toggleHelp(desktop);
    HelpWindow* help = controller.helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), QString::fromUtf8("Помощь"));
    EXPECT_EQ(help->parentWidget(), &mainWindow);  // owned: stays in front of the main window
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(help->frameGeometry(), helpWindowGeometry(mainWindow.frameGeometry(), desktop));
    EXPECT_EQ(help->browser()->frameShape(), QFrame::NoFrame);
    EXPECT_FALSE(help->browser()->toPlainText().isEmpty());

    controller.toggleHelp(desktop);
    EXPECT_EQ(controller.helpWindow(), nullptr);
}

TEST_F(HelpToggle, HiddenByItsCloseBoxThenReopenedAtTheNewPlace)
{
    controller.toggleHelp(desktop);
    HelpWindow* first = controller.helpWindow();
    ASSERT_NE(first, nullptr);
    first->close();  // the close box only hides it
    ASSERT_EQ(controller.helpWindow(), first);
    EXPECT_TRUE(first->isHidden());

    mainWindow.move(100, 40);
    controller.toggleHelp(desktop);
    HelpWindow* second = controller.helpWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->frameGeometry(), helpWindowGeometry(mainWindow.frameGeometry(), desktop));
    EXPECT_EQ(mainWindow.findChildren<HelpWindow*>().size(), 1);  // the hidden one is gone
}

TEST_F(HelpToggle, NoDesktopShowsNothing)
{
    controller.toggleHelp(std::nullopt);
    EXPECT_EQ(controller.helpWindow(), nullptr);
}

TEST_F(HelpToggle, ScreenDesktopVariantOpensToo)
{
    controller.toggleHelp();
    ASSERT_NE(controller.helpWindow(), nullptr);
    EXPECT_TRUE(controller.helpWindow()->isVisible());
}

}  // namespace
}  // namespace kadrion
