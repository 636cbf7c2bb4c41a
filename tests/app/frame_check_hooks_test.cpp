// SPDX-License-Identifier: GPL-3.0-or-later
// The frame check's place in the program: opened from the checks window's button and from the
// main window's background menu, its plan the document's last pass, "Сохранить в площадку"
// putting the frame, the corners and the result into the open site (saved as Ctrl+S saves) or
// only into the document (which then differs from its file), and a reopened site bringing them
// back.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "check_data.h"
#include "checks_window.h"
#include "frame_check_opener.h"
#include "frame_check_window.h"
#include "kadrion_dlg.h"
#include "report_action.h"
#include "checks_companion.h"
#include "language.h"
#include "settings_store.h"
#include "site_dialogs.h"
#include "site_document.h"
#include "site_file.h"

using namespace kadrion;

namespace {

class QuietDialogs final : public SiteDialogs {
public:
    std::optional<QString> openPath(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> savePath(QWidget*, const QString&) override { return std::nullopt; }
    UnsavedAnswer askUnsaved(QWidget*, const QString&) override { return UnsavedAnswer::discard; }
    void showMessage(QWidget*, const QString& text, bool) override { messages << text; }
    QStringList messages;
};

class FixedChooser final : public SaveFileChooser {
public:
    explicit FixedChooser(QString path) : path_(std::move(path)) {}
    std::optional<QString> choose(QWidget*, const QString&) override { return path_; }

private:
    QString path_;
};

// A plate about 120 px wide near the middle of the first run's 768 x 576 frame.
const std::vector<FramePixel> plate{{300, 300}, {420, 300}, {420, 326}, {300, 326}};

class FrameCheckHooks : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QuietDialogs* dialogs = nullptr;

    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    std::unique_ptr<CKadrionDlg> open(const char* ini)
    {
        auto dlg = std::make_unique<CKadrionDlg>(
            std::make_unique<SettingsStore>(std::make_unique<QSettings>(path(ini), QSettings::IniFormat)));
        auto quiet = std::make_unique<QuietDialogs>();
        dialogs = quiet.get();
        dlg->sites().setDialogs(std::move(quiet));
        dlg->show();
        QSignalSpy spy(dlg.get(), &CKadrionDlg::recalculated);
        EXPECT_TRUE(spy.wait(2000));
        return dlg;
    }

    // A grey frame of the camera's size, as a file.
    QString frameFile(int width, int rows)
    {
        const QString file = path("кадр 1.png");
        QImage image(width, rows, QImage::Format_RGB32);
        image.fill(QColor(100, 100, 100));
        EXPECT_TRUE(image.save(file));
        return file;
    }

    // Chooses the background menu's item `text`; the items seen are returned.
    static QStringList chooseFromBackgroundMenu(CKadrionDlg& dlg, const QString& text)
    {
        QStringList items;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                items << action->text();
                if (action->text() == text)
                    menu->setActiveAction(action);
            }
            QTest::keyClick(menu, menu->activeAction() ? Qt::Key_Return : Qt::Key_Escape);
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), dlg.mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(&dlg, &event);
        return items;
    }
};

TEST_F(FrameCheckHooks, FromTheChecksWindowIntoTheOpenSiteAndBackWhenItIsOpenedAgain)
{
    const QString site = path("Въезд.kadrion");
    QString error;
    ASSERT_TRUE(data::saveSiteFile(data::defaultSite(), site, error)) << error.toStdString();
    {
        auto dlg = open("one.ini");
        ASSERT_TRUE(dlg->sites().openSite(site));
        dlg->checks().toggle();
        ChecksWindow* checks = dlg->checks().window();
        ASSERT_TRUE(checks && checks->isVisible());
        auto* button = checks->findChild<QPushButton*>(QStringLiteral("frameCheckButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Проверка по кадру…"));
        EXPECT_NE(button->focusPolicy() & Qt::TabFocus, 0);
        QTest::mouseClick(button, Qt::LeftButton);
        FrameCheckWindow* w = FrameCheckOpener::of(*dlg->document()).window();
        ASSERT_TRUE(w && w->isVisible());
        // A site with no frame check kept: nothing to show yet, nothing to save.
        EXPECT_TRUE(w->corners().empty());
        EXPECT_FALSE(w->saveButton()->isEnabled());

        const CalcRecord& camera = *dlg->document()->lastGoodRecord();
        ASSERT_TRUE(w->openFrame(frameFile(camera.cameraW, camera.cameraH)));
        w->setCorners(plate);
        ASSERT_TRUE(w->verification().ok()) << w->verification().pose.error;
        EXPECT_GT(w->table()->rowCount(), 0);
        ASSERT_TRUE(w->saveButton()->isEnabled());
        QTest::mouseClick(w->saveButton(), Qt::LeftButton);

        // Saved as Ctrl+S saves: the file holds it and the site is as its file.
        EXPECT_FALSE(dlg->isWindowModified());
        EXPECT_TRUE(dialogs->messages.isEmpty()) << dialogs->messages.join(u'\n').toStdString();
        const data::SiteReadResult read = data::readSiteFile(site);
        ASSERT_TRUE(read.site && read.site->frame);
        EXPECT_EQ(read.site->frame->image, path("кадр 1.png"));
        EXPECT_EQ(data::readSiteFile(site).site->frame->corners.size(), 4u);
        EXPECT_EQ(read.site->frame->corners[2].x, 420);
        ASSERT_TRUE(read.site->frame->result);
        EXPECT_NEAR(read.site->frame->result->platePx, w->verification().pose.measured.platePx, 1e-9);
        EXPECT_NE(w->findChildren<QLabel*>().size(), 0);
        bool noted = false;
        for (const QLabel* label : w->findChildren<QLabel*>())
            noted = noted || label->text().contains(QStringLiteral("сохранена в площадке"));
        EXPECT_TRUE(noted);
    }
    {
        // A fresh window opens the site: the background menu shows the kept frame and corners.
        auto dlg = open("two.ini");
        ASSERT_TRUE(dlg->sites().openSite(site));
        const QStringList items = chooseFromBackgroundMenu(*dlg, QStringLiteral("Проверка по кадру…"));
        EXPECT_TRUE(items.contains(QStringLiteral("Проверка по кадру…")));
        FrameCheckWindow* w = FrameCheckOpener::of(*dlg->document()).window();
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->framePath(), path("кадр 1.png"));
        ASSERT_EQ(w->corners().size(), 4u);
        EXPECT_EQ(w->corners()[1].x, 420);
        EXPECT_TRUE(w->verification().ok());
        EXPECT_FALSE(dlg->isWindowModified());

        // The report of the reopened site carries the kept frame check.
        const QString report = path("отчёт.pdf");
        dlg->report().setChooser(std::make_unique<FixedChooser>(report));
        dlg->report().action()->trigger();
        ASSERT_TRUE(QFile::exists(report));
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QProcess text;
            text.start(QStringLiteral("pdftotext"), {report, QStringLiteral("-")});
            ASSERT_TRUE(text.waitForFinished(30000));
            const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
            EXPECT_TRUE(words.contains(QStringLiteral("Проверка по кадру"))) << words.toStdString();
            EXPECT_TRUE(words.contains(QStringLiteral("Кадр: кадр 1.png")));
        }
    }
    {
        // The frame's file is gone: the window says so and shows no corners against a wrong size.
        ASSERT_TRUE(QFile::remove(path("кадр 1.png")));
        auto dlg = open("three.ini");
        ASSERT_TRUE(dlg->sites().openSite(site));
        chooseFromBackgroundMenu(*dlg, QStringLiteral("Проверка по кадру…"));
        FrameCheckWindow* w = FrameCheckOpener::of(*dlg->document()).window();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->corners().empty());
        EXPECT_TRUE(w->message()->text().contains(QStringLiteral("кадр 1.png"))) << w->message()->text().toStdString();
        EXPECT_TRUE(w->message()->text().contains(QStringLiteral("не открыть")));
    }
}

// With no way to save (a document on its own), the frame check goes into the document: an open
// site then differs from its file until it is saved.
TEST_F(FrameCheckHooks, WithoutASaverTheOpenSiteIsMarkedChanged)
{
    SettingsStore store(std::make_unique<QSettings>(path("s.ini"), QSettings::IniFormat));
    SiteDocument document(store, data::loadCheckData(QString()));
    auto dlg = open("pass.ini");
    document.setNameAndInputs(QString(), dlg->document()->inputs());
    document.setSchemeLayout(dlg->document()->schemeLayout());
    document.recalculate();
    document.setOpened(path("Тихая.kadrion"), data::defaultSite());
    ASSERT_FALSE(document.isModified());

    FrameCheckOpener::of(document).open(nullptr);
    FrameCheckWindow* w = FrameCheckOpener::of(document).window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(&FrameCheckOpener::of(document), &FrameCheckOpener::of(document));
    // Corners dragged to fractions of a pixel are kept to the hundredth the file keeps.
    std::vector<FramePixel> dragged = plate;
    dragged[0] = {300.123, 299.996};
    w->setCorners(dragged);
    ASSERT_TRUE(w->verification().ok());
    QSignalSpy changed(&document, &SiteDocument::changed);
    QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(document.isModified());
    ASSERT_TRUE(document.site().frame);
    EXPECT_EQ(document.site().frame->corners[0].x, 300.12);
    EXPECT_EQ(document.site().frame->corners[0].y, 300);
    EXPECT_EQ(document.site().frame->imageWidth, 0);    // no frame opened: the camera's own size
    ASSERT_TRUE(document.site().frame->result);
    EXPECT_EQ(document.site().frame->result->status, w->verification().worstStatus());
    // What the document holds is what a site file reads back.
    const data::SiteReadResult read = data::readSite(data::writeSite(document.site()), QStringLiteral("t"));
    ASSERT_TRUE(read.site);
    EXPECT_TRUE(data::sameSite(*read.site, document.site()));
}

// The note under the results after a save is made again when the language changes.
TEST_F(FrameCheckHooks, TheSavesNoteFollowsTheLanguage)
{
    struct Russian {
        ~Russian()
        {
            i18n::setLanguage(i18n::Language::russian);
            QApplication::processEvents();
        }
    } russianAfter;
    SettingsStore store(std::make_unique<QSettings>(path("s.ini"), QSettings::IniFormat));
    SiteDocument document(store, data::loadCheckData(QString()));
    auto dlg = open("pass.ini");
    document.setNameAndInputs(QString(), dlg->document()->inputs());
    document.setSchemeLayout(dlg->document()->schemeLayout());
    document.recalculate();
    FrameCheckOpener::of(document).open(nullptr);
    FrameCheckWindow* w = FrameCheckOpener::of(document).window();
    ASSERT_NE(w, nullptr);
    w->setCorners(plate);
    ASSERT_TRUE(w->verification().ok());
    QTest::mouseClick(w->saveButton(), Qt::LeftButton);
    const auto noteShown = [w](const QString& text) {
        for (const QLabel* label : w->findChildren<QLabel*>())
            if (label->text() == text)
                return true;
        return false;
    };
    const QString russian = QStringLiteral("Проверка по кадру внесена в площадку; сохраните площадку (Ctrl+S).");
    EXPECT_TRUE(noteShown(russian));
    ASSERT_EQ(i18n::setLanguage(i18n::Language::english), QString());
    QApplication::processEvents();
    EXPECT_TRUE(noteShown(QStringLiteral("The frame check is in the site now; save the site (Ctrl+S).")));
    EXPECT_EQ(w->saveButton()->text(), QStringLiteral("Save to site"));
    i18n::setLanguage(i18n::Language::russian);
    QApplication::processEvents();
    EXPECT_TRUE(noteShown(russian));
}

}  // namespace
