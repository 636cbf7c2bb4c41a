// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: its place beside the main window and the open / close / reopen toggle.
#include "help_window.h"

#include "dialog_builder.h"
#include "dialog_templates.h"

#include <QDialog>
#include <QImage>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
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

// Every picture the page names is found and decodes (an SVG needs Qt's SVG image plugin), and is
// drawn at twice the size the page gives it, so it stays sharp on a screen scaled by 2.
std::map<QString, QSize> helpPagePictures(QTextBrowser& browser)
{
    std::map<QString, QSize> pictures;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat()) {
                const QTextImageFormat image = format.toImageFormat();
                pictures[image.name()] = QSize(qRound(image.width()), qRound(image.height()));
            }
        }
    return pictures;
}

TEST(HelpPage, EveryPictureLoadsSharpAtItsPlace)
{
    HelpWindow help;
    auto* browser = help.findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    const std::map<QString, QSize> pictures = helpPagePictures(*browser);
    for (const auto& [name, size] : pictures) {
        SCOPED_TRACE(name.toStdString());
        const QVariant data = browser->loadResource(QTextDocument::ImageResource, QUrl(name));
        QImage image;
        image.loadFromData(data.toByteArray());
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), size * 2);
    }

    // The lanes section's two figures, at the sizes their drawings are made for.
    struct Figure {
        const char* name;
        QSize onPage;
    };
    for (const Figure& f : {Figure{"help_gap.svg", {400, 160}}, Figure{"help_blocking.svg", {400, 168}}}) {
        SCOPED_TRACE(f.name);
        const auto found = pictures.find(QString::fromLatin1(f.name));
        ASSERT_NE(found, pictures.end());
        EXPECT_EQ(found->second, f.onPage);
    }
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
