// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the screenshots the README and the software-centre entry show: the main window with a site
// open and its checks window with the feasibility map, off-screen, first-run settings, no scaling.
// Usage: kadrion-screenshots <site.kadrion> <folder> [profile=ID] [shutter=TEXT] [lens=TEXT] [lang=en]
// [palette=dark] (scripts/screenshots.sh runs it); the site "-" draws the first run without a site,
// lang=en draws the windows in English and palette=dark under a dark desktop palette. The checks window keeps its own choices apart from the site's,
// so the check settings are typed into it as the installer would. Writes main-window.png and
// checks-window.png into the folder; status 1 when either fails or a setting is not known.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <memory>
#include <optional>

#include "changes_panel.h"
#include "checks_window.h"
#include "feasibility_view.h"
#include "kadrion_dlg.h"
#include "site_document.h"
#include "report_action.h"
#include "checks_companion.h"
#include "language.h"
#include "settings_store.h"

namespace {

// The widget as drawn, in 8-bit colour: a third of the size of the grab's 32-bit PNG.
bool savePicture(QWidget& widget, const QString& path)
{
    const QImage picture = widget.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (picture.save(path, "PNG", 9))
        return true;
    std::fprintf(stderr, "kadrion-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: kadrion-screenshots <site.kadrion> <folder> [profile=ID] [shutter=TEXT] [lens=TEXT] [lang=en] [palette=dark]\n");
        return 2;
    }
    const QString site = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    QDir().mkpath(out.path());
    using namespace kadrion;
    for (int i = 3; i < argc; ++i) {
        const QString setting = QString::fromLocal8Bit(argv[i]);
        if (setting == QLatin1String("palette=dark")) {
            QPalette dark(QColor(239, 240, 241), QColor(49, 54, 59));
            dark.setColor(QPalette::Base, QColor(35, 38, 41));
            dark.setColor(QPalette::Text, QColor(239, 240, 241));
            QApplication::setPalette(dark);
            continue;
        }
        if (!setting.startsWith(QLatin1String("lang=")))
            continue;
        const std::optional<i18n::Language> language = i18n::languageFromCode(setting.mid(5));
        if (!language || !i18n::setLanguage(*language).isEmpty()) {
            std::fprintf(stderr, "kadrion-screenshots: cannot speak %s\n", qPrintable(setting));
            return 1;
        }
    }

    // A private settings file: the pictures never depend on this machine's last session.
    QTemporaryDir dir;
    CKadrionDlg dlg(std::make_unique<SettingsStore>(
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)));
    dlg.show();
    QSignalSpy pass(&dlg, &CKadrionDlg::recalculated);
    pass.wait(2000);
    if (site != QLatin1String("-") && !dlg.sites().openSite(site)) {
        std::fprintf(stderr, "kadrion-screenshots: cannot open %s\n", qPrintable(site));
        return 1;
    }
    dlg.checks().toggle();
    ChecksWindow* checks = dlg.checks().window();
    if (!checks)
        return 1;
    for (int i = 3; i < argc; ++i) {
        const QString setting = QString::fromLocal8Bit(argv[i]);
        const QString name = setting.section(QLatin1Char('='), 0, 0), text = setting.section(QLatin1Char('='), 1);
        const int profile = checks->profileBox()->findData(text);
        if (name == QLatin1String("lang") || name == QLatin1String("palette"))
            continue;  // taken before the window was made
        if (name == QLatin1String("profile") && profile >= 0)
            checks->profileBox()->setCurrentIndex(profile);
        else if (name == QLatin1String("shutter"))
            checks->settingEdit(CheckSettingId::shutter)->setText(text);
        else if (name == QLatin1String("lens"))
            checks->settingEdit(CheckSettingId::lens)->setText(text);
        else {
            std::fprintf(stderr, "kadrion-screenshots: unknown setting %s\n", qPrintable(setting));
            return 1;
        }
    }
    QApplication::processEvents();
    if (dlg.checks().mapView())
        dlg.checks().mapView()->waitForMap();
    checks->changesPanel()->waitForChanges();
    // No text cursor or selected field in the pictures.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    QApplication::processEvents();
    const bool ok = savePicture(dlg, out.filePath(QStringLiteral("main-window.png")))
                    && savePicture(*checks, out.filePath(QStringLiteral("checks-window.png")));
    dlg.done(QDialog::Rejected);
    return ok ? 0 : 1;
}
