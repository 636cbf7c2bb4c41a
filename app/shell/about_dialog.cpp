#include "about_dialog.h"

#include "dialog_builder.h"
#include "dialog_templates.h"
#include "shell_resources.h"

#include <QPushButton>

namespace kadrion {

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setWindowIcon(programIcon());
    const BuiltDialog built = buildDialog(aboutDialogTemplate(), this);
    setFixedSize(size());
    if (auto* ok = built.controlAs<QPushButton>(ctl::Ok)) {
        ok->setAutoDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    }
}

}  // namespace kadrion
