// SPDX-License-Identifier: GPL-3.0-or-later
// The program on ordinary Linux desktops: the platform it asks for, Qt's own dialogs in Russian,
// the About item's text, and the whole window under a dark desktop palette.
#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "dialog_builder.h"
#include "kadrion_app.h"
#include "kadrion_dlg.h"
#include "language.h"
#include "settings_store.h"

using namespace kadrion;

namespace {

struct PlatformCase {
    const char* name;
    SessionEnvironment env;
    QByteArray expected;
};
void PrintTo(const PlatformCase& c, std::ostream* os) { *os << c.name; }

class PreferredPlatform : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(PreferredPlatform, X11ThroughXWaylandWhereItRuns)
{
    EXPECT_EQ(preferredPlatform(GetParam().env), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PreferredPlatform,
    ::testing::Values(
        PlatformCase{"wayland_session_with_xwayland", {{}, "wayland", true, true}, "xcb;wayland"},
        PlatformCase{"wayland_display_without_session_type", {{}, {}, true, true}, "xcb;wayland"},
        PlatformCase{"wayland_without_xwayland_is_left_to_qt", {{}, "wayland", true, false}, {}},
        PlatformCase{"x11_session_is_left_to_qt", {{}, "x11", false, true}, {}},
        PlatformCase{"no_display_is_left_to_qt", {{}, {}, false, false}, {}},
        PlatformCase{"the_users_choice_is_kept", {"wayland", "wayland", true, true}, {}},
        PlatformCase{"offscreen_is_kept", {"offscreen", "wayland", true, true}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtTranslations, QtsOwnDialogsFollowTheChosenLanguage)
{
    // Russian: Qt's own dialogs (file, print, the edits' context menu) speak Russian too.
    ASSERT_EQ(i18n::setLanguage(i18n::Language::russian).toStdString(), "");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Сохранить как"))
        << "qt6-translations-l10n is not installed";
    EXPECT_NE(QCoreApplication::translate("QPrintDialog", "Print"), QStringLiteral("Print"));
    EXPECT_NE(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Copy"));
    // English is Qt's own untranslated text.
    ASSERT_EQ(i18n::setLanguage(i18n::Language::english).toStdString(), "");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
    EXPECT_EQ(QCoreApplication::translate("QWidgetTextControl", "&Copy"), QStringLiteral("&Copy"));
    ASSERT_EQ(i18n::setLanguage(i18n::Language::russian).toStdString(), "");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Сохранить как"));
}

class WindowTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::unique_ptr<CKadrionDlg> open()
    {
        auto dlg = std::make_unique<CKadrionDlg>(std::make_unique<SettingsStore>(
            std::make_unique<QSettings>(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat)));
        dlg->show();
        QSignalSpy spy(dlg.get(), &CKadrionDlg::recalculated);
        EXPECT_TRUE(spy.wait(2000));
        // No caret in the picture.
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        return dlg;
    }
};

TEST_F(WindowTest, TheBackgroundMenuOffersAboutKadrion)
{
    auto dlg = open();
    QStringList items;
    QTimer::singleShot(0, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions())
                items.push_back(action->text());
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), dlg->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(dlg.get(), &event);
    // Undo and redo first, then the site commands, the frame check, and the language and the
    // About item, each group after a separator.
    EXPECT_EQ(items, (QStringList{QStringLiteral("Отменить"), QStringLiteral("Повторить"), QString(),
                                  QStringLiteral("Открыть площадку…"), QStringLiteral("Сохранить площадку"),
                                  QStringLiteral("Сохранить площадку как…"), QStringLiteral("Отчёт PDF…"),
                                  QStringLiteral("Последние площадки"), QString(),
                                  QStringLiteral("Проверка по кадру…"), QString(),
                                  QStringLiteral("Язык / Language"), QStringLiteral("&About Kadrion...")}));
}

// The language submenu: three exclusive items in both languages, the kept choice checked (Russian
// when none is kept), and a choice made there is shown and kept.
TEST_F(WindowTest, TheBackgroundMenuChoosesTheLanguage)
{
    struct RussianAfter {
        ~RussianAfter() { i18n::setLanguage(i18n::Language::russian); }
    } russianAfter;
    auto dlg = open();
    struct Item {
        QString text;
        bool checkable;
        bool checked;
    };
    // Opens the background menu, reads the language submenu and triggers its item `pick` (-1: none).
    auto languageItems = [&](int pick) {
        std::vector<Item> items;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                if (action->text() != QStringLiteral("Язык / Language") || !action->menu())
                    continue;
                const QList<QAction*> choices = action->menu()->actions();
                for (QAction* choice : choices)
                    items.push_back({choice->text(), choice->isCheckable(), choice->isChecked()});
                if (pick >= 0 && pick < choices.size())
                    choices[pick]->trigger();
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), dlg->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(dlg.get(), &event);
        return items;
    };
    std::vector<Item> items = languageItems(1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, QStringLiteral("Русский"));
    EXPECT_EQ(items[1].text, QStringLiteral("English"));
    EXPECT_EQ(items[2].text, QStringLiteral("Как в системе / System"));
    for (const Item& item : items)
        EXPECT_TRUE(item.checkable) << item.text.toStdString();
    EXPECT_TRUE(items[0].checked);
    EXPECT_FALSE(items[1].checked || items[2].checked);

    // "English" was triggered: the window speaks it and the menu shows it checked.
    EXPECT_EQ(i18n::currentLanguage(), i18n::Language::english);
    EXPECT_EQ(dlg->controls().exit->text(), QStringLiteral("Exit"));
    items = languageItems(0);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[1].checked);
    EXPECT_FALSE(items[0].checked || items[2].checked);
    EXPECT_EQ(i18n::currentLanguage(), i18n::Language::russian);
    EXPECT_EQ(QSettings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat).value(QStringLiteral("language/choice")),
              QStringLiteral("ru"));
}

// The whole window, diagrams and all, is drawn the same under a dark desktop palette.
TEST_F(WindowTest, ADarkDesktopPaletteChangesNoPixel)
{
    // The first drawing of the pictures' texts differs from later ones by a level in a few
    // smoothed pixels (the glyph cache fills): compare drawings made after it.
    open()->grab();
    const QImage light = open()->grab().toImage();
    const QPalette saved = QApplication::palette();
    QPalette dark(QColor(239, 240, 241), QColor(49, 54, 59));
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::Text, QColor(239, 240, 241));
    dark.setColor(QPalette::ButtonText, QColor(239, 240, 241));
    dark.setColor(QPalette::WindowText, QColor(239, 240, 241));
    QApplication::setPalette(dark);
    const QImage inDark = open()->grab().toImage();
    QApplication::setPalette(saved);
    ASSERT_EQ(light.size(), inDark.size());
    int differing = 0;
    QRect where;
    for (int y = 0; y < light.height(); ++y)
        for (int x = 0; x < light.width(); ++x)
            if (light.pixel(x, y) != inDark.pixel(x, y)) {
                ++differing;
                where |= QRect(x, y, 1, 1);
            }
    EXPECT_EQ(differing, 0) << "within " << where.x() << "," << where.y() << " " << where.width() << "x"
                            << where.height();
}

}  // namespace
