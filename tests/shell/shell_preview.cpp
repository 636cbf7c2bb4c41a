// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the pictures and the dialogs built from the templates to PNG files, for a look by eye.
// Usage: shell_preview <folder>   (runs off-screen unless QT_QPA_PLATFORM is set)
#include "about_dialog.h"
#include "dialog_builder.h"
#include "dialog_templates.h"
#include "help_window.h"
#include "notice_popup.h"
#include "shell_resources.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QButtonGroup>
#include <QCheckBox>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: shell_preview <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    auto save = [&](const QPixmap& pixmap, const char* name) {
        if (!pixmap.save(out.filePath(QString::fromLatin1(name))))
            std::fprintf(stderr, "cannot write %s\n", name);
    };
    using namespace kadrion;

    save(sketchPixmap(), "sketch.png");
    save(logoPixmap(), "logo.png");
    for (int size : kProgramIconSizesPx)
        save(programIconPixmap(size), qPrintable(QStringLiteral("icon-%1.png").arg(size)));

    QDialog dialog;
    QPalette colours = dialog.palette();
    colours.setColor(QPalette::Window, kDialogBackground);
    dialog.setPalette(colours);
    const MainDialogControls c = buildMainDialog(&dialog);
    // Show what the first run shows, and the hidden controls' texts in a second picture.
    const std::pair<QLineEdit*, const char*> values[] = {{c.hStand, "2"}, {c.l, "15"},        {c.h, "2"},
                                                          {c.roadWidth, "2.5"}, {c.v, "25"},   {c.n, "25"},
                                                          {c.cameraW, "768"}, {c.cameraH, "576"}, {c.fo, "0"}};
    for (const auto& [edit, text] : values)
        edit->setText(QString::fromLatin1(text));
    c.matrix->button(1)->setChecked(true);
    c.picture->button(0)->setChecked(true);
    for (QCheckBox* box : {c.showCar, c.showPath, c.showInfo})
        box->setChecked(true);
    c.sketch->show();
    dialog.show();
    save(dialog.grab(), "main-dialog.png");
    for (QWidget* widget : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        widget->show();
    save(dialog.grab(), "main-dialog-all.png");

    CAboutDlg about;
    about.show();
    save(about.grab(), "about.png");

    CDlgPopup popup;
    popup.showNotice(QString::fromUtf8("Снимок сохранен: /home/user/Снимки/Кадрион 2026-12-15 10-30-00.jpg"));
    save(popup.grab(), "notice.png");

    HelpWindow help;
    help.resize(520, 700);
    help.show();
    save(help.grab(), "help.png");
    return 0;
}
