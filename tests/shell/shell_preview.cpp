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
#include <QLineEdit>
#include <QRadioButton>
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
    const BuiltDialog built = buildDialog(mainDialogTemplate(), &dialog);
    // Show what the first run shows, and the hidden controls' texts in a second picture.
    const char* values[][2] = {{"1000", "2"}, {"1001", "15"}, {"1002", "2"}, {"1009", "2.5"}, {"1004", "25"},
                               {"1005", "25"}, {"1030", "768"}, {"1031", "576"}, {"1049", "0"}};
    for (const auto& v : values)
        built.controlAs<QLineEdit>(QString::fromLatin1(v[0]).toInt())->setText(QString::fromLatin1(v[1]));
    built.controlAs<QRadioButton>(ctl::Matrix13)->setChecked(true);
    built.controlAs<QRadioButton>(ctl::PictureSketch)->setChecked(true);
    for (int id : {ctl::ShowCar, ctl::ShowPath, ctl::ShowInfo})
        built.controlAs<QCheckBox>(id)->setChecked(true);
    built.control(ctl::Sketch)->show();
    dialog.show();
    save(dialog.grab(), "main-dialog.png");
    for (const auto& [row, widget] : built.all())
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
