// SPDX-License-Identifier: GPL-3.0-or-later
#include "kadrion_app.h"

#include <QEventLoop>
#include <QTimer>

#include "check_data.h"
#include "kadrion_dlg.h"
#include "notice_popup.h"
#include "shell_resources.h"
#include "settings_store.h"
#include "site_controller.h"
#include "start_options.h"

#include <cstdio>
#include <optional>


namespace kadrion {

CKadrionApp::CKadrionApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QString::fromLatin1(data::settingsOrganisation));
    setApplicationName(QString::fromLatin1(data::settingsApplication));
    // No application display name: X11 would append it to every window caption that does not
    // end with it already, and the help window's caption is exactly "Помощь".
    // Ties the window to its menu entry (and icon) on Wayland, where the entry is found by this id.
    setDesktopFileName(QStringLiteral("ru.orbelin.Kadrion"));
    setWindowIcon(programIcon());
    speakStartLanguage();
    // Leaving the last window (the main one) ends the program even with the help window open.
    setQuitOnLastWindowClosed(false);
}

i18n::Language startLanguage(const QStringList& arguments)
{
    if (const std::optional<i18n::Language> asked = languageArgument(arguments))
        return *asked;
    const SettingsStore store;
    const std::optional<QString> stored = store.readGroupString(kLanguageGroup, kLanguageKey);
    const std::optional<i18n::LanguageChoice> choice = stored ? i18n::choiceFromCode(*stored) : std::nullopt;
    return i18n::resolveChoice(choice.value_or(i18n::LanguageChoice::russian));
}

void CKadrionApp::speakStartLanguage()
{
    // The Russian start installs Qt's own Russian texts too (file, print and message dialogs).
    if (const QString problem = i18n::setLanguage(startLanguage(arguments())); !problem.isEmpty()) {
        const QByteArray line =
            (QStringLiteral("kadrion: ") + tr("английский перевод не загружен (%1), окно на русском").arg(problem)
             + QLatin1Char('\n'))
                .toUtf8();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
    }
}

int CKadrionApp::run()
{
    // Qt has taken its own options by now; any other option is a slip, said where it was typed
    // rather than as a file the window cannot open.
    const QStringList args = arguments();
    if (const QString problem = unknownOptionMessage(args); !problem.isEmpty()) {
        const QByteArray line =
            (QStringLiteral("kadrion: ") + tr("%1 (см. kadrion --help)").arg(data::escapedText(problem))
             + QLatin1Char('\n'))
                .toUtf8();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
        return exitUsage;
    }
    CKadrionDlg dialog;
    // "kadrion FILE.kadrion": the site opens once the window is up, so a message about the file
    // has a window to sit on.
    if (const QString path = siteArgument(args); !path.isEmpty())
        QTimer::singleShot(0, &dialog, [&dialog, path] { dialog.sites().openSite(path); });
    dialog.exec();
    if (const QString notice = dialog.closeNotice(); !notice.isEmpty()) {
        const QByteArray line = (QStringLiteral("kadrion: ") + notice + QLatin1Char('\n')).toUtf8();
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stderr);
        // The notice outlives the window for its usual time, so that it can be read.
        CDlgPopup popup;
        popup.placeBeside(&dialog);
        popup.showNotice(notice);
        QEventLoop wait;
        connect(popup.hideTimer(), &QTimer::timeout, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return 0;
}

QByteArray preferredPlatform(const SessionEnvironment& env)
{
    if (!env.requestedPlatform.isEmpty())
        return {};
    const bool wayland = env.sessionType == "wayland" || env.waylandDisplay;
    if (wayland && env.x11Display)
        return QByteArrayLiteral("xcb;wayland");
    return {};
}

void choosePlatform()
{
    const SessionEnvironment env{qgetenv("QT_QPA_PLATFORM"), qgetenv("XDG_SESSION_TYPE"),
                                 !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"),
                                 !qEnvironmentVariableIsEmpty("DISPLAY")};
    const QByteArray platform = preferredPlatform(env);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

}  // namespace kadrion
