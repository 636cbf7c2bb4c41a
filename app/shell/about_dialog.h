// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: the program's icon, name and version, and "OK".
#pragma once

#include <QDialog>

namespace kadrion {

// Modal About box built from the About template; run it with exec().
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace kadrion
