// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the main window and the checks window to PNG files, for a look by eye, under the
// desktop's palette and under a dark one; then the checks window with its lanes part open and
// the frame check window with a plate's corners set.
// Usage: checks_preview <folder> [en]   (runs off-screen unless QT_QPA_PLATFORM is set; "en": in
// English, the files named with "-en")
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "changes_panel.h"
#include "checks_window.h"
#include "feasibility_view.h"
#include "frame_check_opener.h"
#include "kadrion_dlg.h"
#include "site_document.h"
#include "report_action.h"
#include "checks_companion.h"
#include "lanes_panel.h"
#include "language.h"
#include "settings_store.h"
#include "sun_panel.h"
#include "folded_part.h"

namespace {

QPalette darkPalette()
{
    QPalette p;
    const QColor window(49, 54, 59), base(35, 38, 41), text(239, 240, 241);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, QColor(61, 174, 233));
    p.setColor(QPalette::HighlightedText, text);
    return p;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: checks_preview <folder> [en]\n");
        return 2;
    }
    const bool english = argc > 2 && QByteArray(argv[2]) == "en";
    if (english && !kadrion::i18n::setLanguage(kadrion::i18n::Language::english).isEmpty()) {
        std::fprintf(stderr, "checks_preview: no English translation\n");
        return 1;
    }
    const QString lang = english ? QStringLiteral("-en") : QString();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QTemporaryDir dir;
    using namespace kadrion;

    for (const bool dark : {false, true}) {
        if (dark)
            QApplication::setPalette(darkPalette());
        CKadrionDlg dlg(std::make_unique<SettingsStore>(
            std::make_unique<QSettings>(dir.filePath(dark ? QStringLiteral("dark.ini") : QStringLiteral("settings.ini")),
                                        QSettings::IniFormat)));
        dlg.show();
        QSignalSpy pass(&dlg, &CKadrionDlg::recalculated);
        pass.wait(2000);
        dlg.checks().toggle();
        ChecksWindow* w = dlg.checks().window();
        if (!dark) {
            // A profile with failures, and one setting typed wrong, to show every kind of row.
            w->profileBox()->setCurrentIndex(w->profileBox()->findData(QStringLiteral("strict")));
            w->settingEdit(CheckSettingId::shutter)->setText(QStringLiteral("1/250"));
            w->settingEdit(CheckSettingId::illuminatorRange)->setText(QStringLiteral("abc"));
        }
        QApplication::processEvents();
        if (dlg.checks().mapView())
            dlg.checks().mapView()->waitForMap();
        w->changesPanel()->waitForChanges();
        const QString suffix = (dark ? QStringLiteral("-dark") : QString()) + lang;
        dlg.grab().save(out.filePath(QStringLiteral("main%1.png").arg(suffix)));
        w->grab().save(out.filePath(QStringLiteral("checks%1.png").arg(suffix)));
        dlg.done(QDialog::Rejected);
    }

    // A wide offset seen through a varifocal lens: the near and far plates are out of frame.
    QApplication::setPalette(QPalette());
    CKadrionDlg dlg(std::make_unique<SettingsStore>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("offset.ini")), QSettings::IniFormat)));
    dlg.show();
    QSignalSpy pass(&dlg, &CKadrionDlg::recalculated);
    pass.wait(2000);
    dlg.controls().h->setText(QStringLiteral("8"));
    dlg.typeHeightAndDistance(QStringLiteral("4"), QStringLiteral("15"));
    dlg.checks().toggle();
    ChecksWindow* w = dlg.checks().window();
    w->settingEdit(CheckSettingId::lens)->setText(QStringLiteral("2.8-12"));
    w->settingEdit(CheckSettingId::illuminatorOffset)->setText(QStringLiteral("0.3"));
    QApplication::processEvents();
    if (dlg.checks().mapView())
        dlg.checks().mapView()->waitForMap();
    w->changesPanel()->waitForChanges();
    w->grab().save(out.filePath(QStringLiteral("checks-offset%1.png").arg(lang)));
    dlg.done(QDialog::Rejected);

    // The lanes part open with three lanes and a vehicle's shadow, under both palettes; then the
    // frame check window with the plate's corners where the plan's camera sees them.
    for (const bool dark : {false, true}) {
        QApplication::setPalette(dark ? darkPalette() : QPalette());
        CKadrionDlg lanesDlg(std::make_unique<SettingsStore>(std::make_unique<QSettings>(
            dir.filePath(QStringLiteral("lanes%1.ini").arg(int(dark))), QSettings::IniFormat)));
        lanesDlg.show();
        QSignalSpy lanesPass(&lanesDlg, &CKadrionDlg::recalculated);
        lanesPass.wait(2000);
        lanesDlg.checks().toggle();
        ChecksWindow* c = lanesDlg.checks().window();
        auto* lanes = c->findChild<LanesPanel*>();
        lanes->foldButton()->click();
        lanes->lanesBox()->setValue(3);
        lanes->classBox()->setCurrentIndex(lanes->classBox()->count() - 1);
        QApplication::processEvents();
        if (lanesDlg.checks().mapView())
            lanesDlg.checks().mapView()->waitForMap();
        const QString suffix = (dark ? QStringLiteral("-dark") : QString()) + lang;
        // All of the scrolled body, the lanes part below the map included.
        c->body()->widget()->grab().save(out.filePath(QStringLiteral("checks-lanes%1.png").arg(suffix)));

        // The sun at a place facing east, and the camera's own view, both parts open.
        lanesDlg.checks().sunPart()->setOpen(true);
        SunPanel* sun = lanesDlg.checks().sunPanel();
        QTest::keyClicks(sun->placeEdit(), QStringLiteral("55.7522, 37.6156"));
        QTest::keyClicks(sun->headingEdit(), QStringLiteral("100"));
        lanesDlg.checks().viewPart()->setOpen(true);
        QApplication::processEvents();
        lanesDlg.checks().sunPart()->grab().save(out.filePath(QStringLiteral("checks-sun%1.png").arg(suffix)));
        lanesDlg.checks().viewPart()->grab().save(out.filePath(QStringLiteral("checks-view%1.png").arg(suffix)));

        c->findChild<QPushButton*>(QStringLiteral("frameCheckButton"))->click();
        FrameCheckWindow* f = FrameCheckOpener::of(*lanesDlg.document()).window();
        const std::optional<InstalledCamera> cam = installedCamera(*c->record(), *c->typedRecord(), c->settings());
        if (f && cam) {
            const CalcRecord& r = *c->record();
            const double a = std::sqrt(std::max(0.0, r.L * r.L - r.h * r.h));
            const double hw = 0.26, hh = 0.056;
            std::vector<FramePixel> corners;
            for (const auto& [y, z] : {std::pair{r.h + hw, hh}, std::pair{r.h - hw, hh}, std::pair{r.h - hw, -hh},
                                       std::pair{r.h + hw, -hh}})
                if (const auto px = planFramePixel(r, *cam, a, y, z))
                    corners.push_back(*px);
            QImage frame(c->typedRecord()->cameraW, c->typedRecord()->cameraH, QImage::Format_RGB32);
            frame.fill(QColor(90, 90, 90));
            QPainter painter(&frame);
            QPolygonF plate;
            for (const FramePixel& p : corners)
                plate << QPointF(p.x, p.y);
            painter.setBrush(Qt::white);
            painter.drawPolygon(plate);
            painter.end();
            f->setFrame(frame);
            f->setCorners(corners);
            QApplication::processEvents();
            f->grab().save(out.filePath(QStringLiteral("frame-check%1.png").arg(suffix)));
        }
        lanesDlg.done(QDialog::Rejected);
    }
    return 0;
}
