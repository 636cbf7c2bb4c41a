// Renders the main window and the checks window to PNG files, for a look by eye, under the
// desktop's palette and under a dark one.
// Usage: checks_preview <folder>   (runs off-screen unless QT_QPA_PLATFORM is set)
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPalette>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

#include "checks_window.h"
#include "feasibility_view.h"
#include "kadrion_dlg.h"
#include "settings_store.h"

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
        std::fprintf(stderr, "usage: checks_preview <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QTemporaryDir dir;
    using namespace kadrion;

    for (const bool dark : {false, true}) {
        if (dark)
            QApplication::setPalette(darkPalette());
        CKadrionDlg dlg(std::make_unique<SettingsStore>(
            std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)));
        dlg.show();
        QSignalSpy pass(&dlg, &CKadrionDlg::recalculated);
        pass.wait(2000);
        dlg.toggleChecks();
        ChecksWindow* w = dlg.checksWindow();
        if (!dark) {
            // A profile with failures, and one setting typed wrong, to show every kind of row.
            w->profileBox()->setCurrentIndex(w->profileBox()->findData(QStringLiteral("strict")));
            w->settingEdit(CheckSettingId::shutter)->setText(QStringLiteral("1/250"));
            w->settingEdit(CheckSettingId::illuminatorRange)->setText(QStringLiteral("abc"));
        }
        QApplication::processEvents();
        if (dlg.mapView())
            dlg.mapView()->waitForMap();
        const QString suffix = dark ? QStringLiteral("-dark") : QString();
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
    dlg.toggleChecks();
    ChecksWindow* w = dlg.checksWindow();
    w->settingEdit(CheckSettingId::lens)->setText(QStringLiteral("2.8-12"));
    w->settingEdit(CheckSettingId::illuminatorOffset)->setText(QStringLiteral("0.3"));
    QApplication::processEvents();
    if (dlg.mapView())
        dlg.mapView()->waitForMap();
    w->grab().save(out.filePath(QStringLiteral("checks-offset.png")));
    dlg.done(QDialog::Rejected);
    return 0;
}
