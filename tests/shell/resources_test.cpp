// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures and the help page carried in the Qt resources.
#include "checks.h"
#include "resource_paths.h"
#include "shell_resources.h"

#include <QFile>
#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace kadrion {
namespace {

TEST(Resources, LinkedIntoEveryProgramThatLinksTheLibrary)
{
    EXPECT_TRUE(res::resourcesAvailable());
    for (const char* path : {res::kIconSvg, res::kSketchSvg, res::kLogoSvg, res::kHelpHtml}) {
        QFile file{QString::fromLatin1(path)};
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        EXPECT_GT(file.size(), 0) << path;
    }
}

TEST(Resources, IconHasEveryRenderedSize)
{
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 32, 48, 256})
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // Drawn, not empty: the middle of the 32 px icon is opaque, the corner transparent.
    const QImage image = programIconPixmap(32).toImage();
    EXPECT_EQ(image.pixelColor(16, 16).alpha(), 255);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(Resources, SketchHasItsSizeAndIsDrawn)
{
    const QImage sketch = sketchPixmap().toImage();
    ASSERT_EQ(sketch.size(), QSize(400, 203));
    // Something dark is drawn on the light page: the pole at the left.
    int dark = 0;
    for (int y = 0; y < sketch.height(); ++y)
        for (int x = 0; x < sketch.width(); ++x)
            dark += qGray(sketch.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 1000);
    EXPECT_EQ(sketch.pixelColor(0, 0), QColor(Qt::white));
}

TEST(Resources, LogoSitsOnTheDialogBackground)
{
    const QImage logo = logoPixmap().toImage();
    ASSERT_EQ(logo.size(), QSize(171, 62));
    for (QPoint corner : {QPoint(0, 0), QPoint(170, 0), QPoint(0, 61), QPoint(170, 61)})
        EXPECT_EQ(logo.pixelColor(corner), QColor(246, 250, 255)) << corner.x() << "," << corner.y();
}

TEST(Resources, UnknownTemplatePictureIsNull)
{
    EXPECT_TRUE(templatePicture(QStringLiteral("nothing")).isNull());
    EXPECT_EQ(templatePicture(QStringLiteral("sketch")).size(), QSize(400, 203));
}

// The help page explains each topic, in this order.
TEST(HelpPage, CoversEveryTopicInOrder)
{
    const QString html = helpPageHtml();
    ASSERT_FALSE(html.isEmpty());
    QTextDocument document;
    document.setHtml(html);
    const QString text = document.toPlainText();
    const char* const topics[] = {
        "H —", "0,5 м", "L —", "h —", "B —", "1–1,5 м", "V —", "N —", "не менее 5", "Матрица",
        "Разрешение", "Ширина зоны распознавания", "200–400", "268", "133–220", "160", "133–400",
        "Тальвира тип 3", "F —", "f —", "dt —", "dL —", "α", "β", "Углы обзора", "D опт", "Ширина номера",
        "8°", "28°", "Зум", "Яркость", "Предупреждения и рекомендации", "Помощь", "Сохранить",
        "Распечатать", "Выход", "Рисунок", "Изображение с камеры", "Машина", "Путь распознавания",
        "Дополнительная информация", "Камера слева от машины", "красными", "зелёными",
        "программе распознавания"};
    qsizetype from = 0;
    for (const char* topic : topics) {
        const qsizetype at = text.indexOf(QString::fromUtf8(topic), from);
        EXPECT_GE(at, 0) << "missing or out of order: " << topic;
        if (at >= 0)
            from = at;
    }
    // A table of the four zone variants.
    EXPECT_TRUE(html.contains(QLatin1String("<table")));
}

// The installer checks' section names each rule as the checks table does, and each key a
// profile file may use.
TEST(HelpPage, ExplainsEveryInstallerCheckRule)
{
    QTextDocument document;
    document.setHtml(helpPageHtml());
    const QString text = document.toPlainText();
    const qsizetype section = text.indexOf(QStringLiteral("9. Проверка установки"));
    ASSERT_GE(section, 0);
    const QString checks = text.mid(section);
    for (const RuleInfo& rule : ruleTable()) {
        EXPECT_TRUE(checks.contains(QString::fromUtf8(rule.label), Qt::CaseInsensitive)) << rule.label;
        if (profileRuleFromKey(rule.key)) {
            EXPECT_TRUE(checks.contains(QString::fromLatin1(rule.key))) << rule.key;
        }
    }
    for (const char* status : {"норма", "на пределе", "не выполнено"})
        EXPECT_TRUE(checks.contains(QString::fromUtf8(status))) << status;
}

// The sites' section names each command with its keys, where to find them, and the file type.
TEST(HelpPage, ExplainsTheSiteCommands)
{
    QTextDocument document;
    document.setHtml(helpPageHtml());
    const QString text = document.toPlainText();
    const qsizetype section = text.indexOf(QStringLiteral("12. Площадки"));
    ASSERT_GE(section, 0);
    const QString sites = text.mid(section);
    for (const char* part : {".kadrion", "Площадка", "Открыть площадку…", "Ctrl+O", "Сохранить площадку",
                             "Ctrl+S", "Сохранить площадку как…", "Ctrl+Shift+S", "Последние площадки",
                             "звёздочка", "более новой версией", "строка", "--site", "kadrion ФАЙЛ.kadrion"})
        EXPECT_TRUE(sites.contains(QString::fromUtf8(part))) << part;
}

}  // namespace
}  // namespace kadrion
