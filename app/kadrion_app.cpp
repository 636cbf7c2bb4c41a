#include "kadrion_app.h"

#include "kadrion_dlg.h"
#include "shell_resources.h"

namespace kadrion {

CKadrionApp::CKadrionApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setOrganizationName(QStringLiteral("Orbelin"));
    setApplicationName(QStringLiteral("Lumvero_Kadrion1.4"));
    setApplicationDisplayName(QStringLiteral("Lumvero Кадрион"));
    // Ties the window to its menu entry (and icon) on Wayland, where the entry is found by this id.
    setDesktopFileName(QStringLiteral("ru.orbelin.Kadrion"));
    setWindowIcon(programIcon());
    // Leaving the last window (the main one) ends the program even with the help window open.
    setQuitOnLastWindowClosed(false);
}

int CKadrionApp::run()
{
    CKadrionDlg dialog;
    dialog.exec();
    return 0;
}

}  // namespace kadrion
