// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: runs the main window modally; the program ends when it closes.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QStringList>

#include "language.h"

namespace kadrion {

// Exit status of an unknown option: nothing was opened.
inline constexpr int exitUsage = 2;

class CKadrionApp : public QApplication {
    Q_OBJECT
public:
    CKadrionApp(int& argc, char** argv);
    // Shows the main window and returns when it is closed; a site file named as the first
    // argument is opened in it. An option it does not know: one line on stderr and exitUsage,
    // no window.
    int run();

private:
    // Speaks startLanguage(); a translation that cannot be loaded is said once on stderr and the
    // program stays Russian.
    void speakStartLanguage();
};

// The language the program starts in: --lang when given, else the choice kept from the window's
// menu in the user's settings (Russian when none). Needs no application object (--help uses it).
i18n::Language startLanguage(const QStringList& arguments);

// What the start-up environment says about the desktop session.
struct SessionEnvironment {
    QByteArray requestedPlatform;  // QT_QPA_PLATFORM as the user set it, empty when unset
    QByteArray sessionType;        // XDG_SESSION_TYPE
    bool waylandDisplay = false;   // WAYLAND_DISPLAY is set
    bool x11Display = false;       // DISPLAY is set (on a Wayland session: XWayland runs)
};

// The platform list to start Qt with, empty to leave Qt's own choice. The notice popup and the
// help window are placed beside the main window, which Wayland does not let a client do: on a
// Wayland session with XWayland the program asks for X11 first, falling back to Wayland. A
// platform the user asked for is kept.
QByteArray preferredPlatform(const SessionEnvironment& env);

// The same for this process's environment; sets QT_QPA_PLATFORM when a choice is made. Call
// before the application object is created.
void choosePlatform();

}  // namespace kadrion
