// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_dialog.h"

#include "dialog_builder.h"
#include "shell_resources.h"

#include <QPushButton>

namespace kadrion {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setWindowIcon(programIcon());
    QPushButton* ok = buildAboutDialog(this);
    setFixedSize(size());
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace kadrion
