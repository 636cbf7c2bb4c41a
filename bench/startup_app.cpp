// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up probe: the program's own application object and main window, ended at the moment the
// first recalculation pass has finished (its diagrams painted). The configuration folder is the
// caller's (kadrion-bench gives it a fresh one), so every run is a first run.
#include <QObject>

#include <cstdio>
#include <unistd.h>

#include "kadrion_app.h"
#include "kadrion_dlg.h"

int main(int argc, char** argv)
{
    kadrion::CKadrionApp app(argc, argv);
    kadrion::CKadrionDlg dialog;
    QObject::connect(&dialog, &kadrion::CKadrionDlg::recalculated, [](bool ok) {
        std::fflush(nullptr);
        _exit(ok ? 0 : 3);
    });
    dialog.show();
    return app.exec() == 0 ? 4 : 5;  // only reached when no pass ever came
}
