// SPDX-License-Identifier: GPL-3.0-or-later
// The shell on other desktops than the one it was drawn on: a dark palette, another font, a
// high-density screen, and the help window's keys.
#include "dialog_builder.h"
#include "dialog_templates.h"
#include "help_window.h"
#include "notice_popup.h"
#include "shell_resources.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace kadrion {
namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
double luminance(QColor c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}
double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The commonest colour of an area (its background) and the colour that stands out most from it
// (its text).
struct Ink {
    QColor background;
    QColor text;
    double ratio = 1.0;
};
Ink inkOf(const QImage& image, QRect area)
{
    std::map<QRgb, int> counts;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000u];
    Ink ink;
    int most = 0;
    for (const auto& [rgb, n] : counts)
        if (n > most) {
            most = n;
            ink.background = QColor(rgb);
        }
    ink.text = ink.background;
    for (const auto& [rgb, n] : counts) {
        const double r = contrast(QColor(rgb), ink.background);
        if (r > ink.ratio) {
            ink.ratio = r;
            ink.text = QColor(rgb);
        }
    }
    return ink;
}

// A dark desktop palette (as Breeze Dark or Adwaita-dark give) for the application while a
// test runs.
QPalette darkPalette()
{
    QPalette dark(QColor(220, 220, 220), QColor(49, 54, 59));
    dark.setColor(QPalette::Window, QColor(49, 54, 59));
    dark.setColor(QPalette::WindowText, QColor(239, 240, 241));
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::AlternateBase, QColor(49, 54, 59));
    dark.setColor(QPalette::Text, QColor(239, 240, 241));
    dark.setColor(QPalette::Button, QColor(49, 54, 59));
    dark.setColor(QPalette::ButtonText, QColor(239, 240, 241));
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    dark.setColor(QPalette::HighlightedText, QColor(239, 240, 241));
    return dark;
}

class DarkDesktop : public ::testing::Test {
protected:
    void SetUp() override { QApplication::setPalette(darkPalette()); }
    void TearDown() override { QApplication::setPalette(saved_); }

private:
    QPalette saved_ = QApplication::palette();
};

// Where a control draws its text: the whole label, a check box or radio button right of its box,
// a group box's title line.
QRect textArea(const QWidget* widget)
{
    const QRect all = widget->rect();
    if (qobject_cast<const QCheckBox*>(widget)) {
        const int box = widget->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        return all.adjusted(box + 2, 0, 0, 0);
    }
    if (qobject_cast<const QRadioButton*>(widget)) {
        const int box = widget->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget);
        return all.adjusted(box + 2, 0, 0, 0);
    }
    if (qobject_cast<const QGroupBox*>(widget))
        return QRect(0, 0, widget->width(), widget->fontMetrics().height());
    return all;
}

TEST_F(DarkDesktop, EveryTextOfTheMainWindowIsBlackOnTheDialogBackground)
{
    QDialog dialog;
    dialog.setPalette(dialogPalette());
    dialog.setAutoFillBackground(true);
    const BuiltDialog built = buildDialog(mainDialogTemplate(), &dialog);
    dialog.show();
    const QImage window = dialog.grab().toImage();
    int checked = 0;
    for (const auto& [row, widget] : built.all()) {
        const bool text = row->kind == ControlKind::StaticText || row->kind == ControlKind::CheckBox
                          || row->kind == ControlKind::RadioButton || row->kind == ControlKind::GroupBox
                          || row->kind == ControlKind::PushButton;
        if (!text || row->text[0] == '\0' || widget->isHidden())
            continue;
        const QRect area = textArea(widget).translated(widget->pos());
        const Ink ink = inkOf(window, area);
        if (row->kind != ControlKind::PushButton) {
            EXPECT_EQ(ink.background, kDialogBackground) << row->text;
        }
        EXPECT_GE(ink.ratio, 7.0) << row->text << ": " << ink.text.name().toStdString() << " on "
                                  << ink.background.name().toStdString();
        EXPECT_LT(luminance(ink.text), 0.1) << row->text << ": text " << ink.text.name().toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 25);
}

// The whole window looks the same under a dark desktop palette as under Qt's own light one.
TEST(DialogColours, TheWindowIgnoresTheDesktopPalette)
{
    auto picture = [] {
        QDialog dialog;
        dialog.setPalette(dialogPalette());
        dialog.setAutoFillBackground(true);
        buildDialog(mainDialogTemplate(), &dialog);
        dialog.show();
        return dialog.grab().toImage();
    };
    const QPalette saved = QApplication::palette();
    picture();  // the first drawing of the sketch's texts fills the glyph cache
    const QImage light = picture();
    QApplication::setPalette(darkPalette());
    const QImage dark = picture();
    QApplication::setPalette(saved);
    ASSERT_EQ(light.size(), dark.size());
    int differing = 0;
    for (int y = 0; y < light.height(); ++y)
        for (int x = 0; x < light.width(); ++x)
            differing += light.pixel(x, y) != dark.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(DarkDesktop, TheNoticeIsBlackOnTheDialogBackground)
{
    CDlgPopup popup;
    popup.showNotice(QStringLiteral("Снимок не распечатан!"));
    const QImage image = popup.grab().toImage();
    const Ink ink = inkOf(image, popup.textLabel()->geometry());
    EXPECT_EQ(ink.background, kDialogBackground);
    EXPECT_LT(luminance(ink.text), 0.1) << ink.text.name().toStdString();
    popup.hide();
}

TEST_F(DarkDesktop, TheHelpPageHasItsOwnWhiteWithDarkText)
{
    QDialog mainWindow;
    mainWindow.setGeometry(600, 40, 1001, 648);
    mainWindow.show();
    HelpController controller(&mainWindow);
    controller.toggleHelp(QRect(0, 0, 1920, 1040));
    HelpWindow* help = controller.helpWindow();
    ASSERT_NE(help, nullptr);
    QWidget* page = help->browser()->viewport();
    const QImage image = page->grab().toImage();
    const Ink ink = inkOf(image, image.rect());
    EXPECT_EQ(ink.background, QColor(Qt::white));
    EXPECT_GE(ink.ratio, 7.0) << ink.text.name().toStdString();
    // Below the page's end too: the browser's own background is the page's white.
    EXPECT_EQ(help->browser()->viewport()->palette().color(QPalette::Base), QColor(Qt::white));
}

TEST(HelpKeys, F1InTheHelpWindowClosesIt)
{
    QDialog mainWindow;
    mainWindow.setGeometry(600, 40, 1001, 648);
    mainWindow.show();
    HelpController controller(&mainWindow);
    controller.toggleHelp(QRect(0, 0, 1920, 1040));
    HelpWindow* help = controller.helpWindow();
    ASSERT_NE(help, nullptr);
    help->activateWindow();
    help->browser()->setFocus();
    QTest::keyClick(help->browser(), Qt::Key_F1);
    EXPECT_FALSE(help->isVisible());
    // The next toggle opens the help again, as after its close box.
    controller.toggleHelp(QRect(0, 0, 1920, 1040));
    ASSERT_NE(controller.helpWindow(), nullptr);
    EXPECT_TRUE(controller.helpWindow()->isVisible());
}

// ---- fonts

QFont font8(const char* family)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSize(8);
    return font;
}

TEST(DialogFonts, LiberationSansGivesTheStandardUnits)
{
    const DialogUnitScale scale = dialogUnitScale(font8("Liberation Sans"));
    EXPECT_DOUBLE_EQ(scale.x, 1.5);    // base width 6 px
    EXPECT_DOUBLE_EQ(scale.y, 1.625);  // base height 13 px
    EXPECT_EQ(dialogPixelSize(mainDialogTemplate()), QSize(1001, 648));
}

// DejaVu Sans is what fontconfig draws where Liberation Sans is missing: wider, so the units
// grow with it and every text still fits.
TEST(DialogFonts, DejaVuSansGrowsTheWindowAndCutsNoText)
{
    const QFont font = font8("DejaVu Sans");
    if (QFontInfo(font).family() != QStringLiteral("DejaVu Sans"))
        GTEST_SKIP() << "DejaVu Sans is not installed";
    const DialogUnitScale scale = dialogUnitScale(font);
    EXPECT_DOUBLE_EQ(scale.x, 1.75);  // base width 7 px
    QDialog dialog;
    dialog.setPalette(dialogPalette());
    const BuiltDialog built = buildDialog(mainDialogTemplate(), &dialog, font);
    EXPECT_EQ(dialog.size(), dialogPixelSize(mainDialogTemplate(), font));
    EXPECT_GT(dialog.width(), 1001);
    constexpr int kExtraPx = 40;
    int cut = 0;
    for (const auto& [row, widget] : built.all()) {
        const QRect rect = dialogUnitsToPixels(row->x, row->y, row->w, row->h, scale);
        if (!row->has(FitText)) {
            EXPECT_EQ(widget->geometry(), rect) << "id " << row->id;
        }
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
        EXPECT_LE(QFontMetrics(font).height(), widget->height()) << row->text;
        cut += inkBeyond > 0 ? 1 : 0;
    }
    EXPECT_EQ(cut, 0);
}

// ---- a high-density screen (run with QT_SCALE_FACTOR=2; skipped at 1x)

class HiDpi : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qApp->devicePixelRatio() < 2.0)
            GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    }
};

// Sharp pictures: rendered with as many device pixels as the screen has, the same size on it.
TEST_F(HiDpi, PicturesAreRenderedAtTheScreenDensity)
{
    const qreal ratio = qApp->devicePixelRatio();
    struct Picture {
        const char* name;
        QPixmap pixmap;
        QSize size;
    };
    for (const Picture& p : {Picture{"sketch", sketchPixmap(), kSketchSize}, Picture{"logo", logoPixmap(), kLogoSize},
                             Picture{"icon", programIconPixmap(32), QSize(32, 32)}}) {
        EXPECT_EQ(p.pixmap.devicePixelRatio(), ratio) << p.name;
        EXPECT_EQ(p.pixmap.deviceIndependentSize().toSize(), p.size) << p.name;
        EXPECT_EQ(p.pixmap.size(), p.size * ratio) << p.name;
    }
    // The logo's corners still show the dialog background.
    const QImage logo = logoPixmap().toImage();
    EXPECT_EQ(logo.pixelColor(0, 0), kDialogBackground);
    EXPECT_EQ(logo.pixelColor(logo.width() - 1, logo.height() - 1), kDialogBackground);
}

}  // namespace
}  // namespace kadrion
