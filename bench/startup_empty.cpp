// Start-up floor: an empty Qt dialog of the given size (the main window's first-run size),
// ended at the moment its first paint has finished.
#include <QApplication>
#include <QDialog>
#include <QPaintEvent>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

class FirstPaintDialog : public QDialog {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        QDialog::paintEvent(event);
        std::fflush(nullptr);
        _exit(0);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    FirstPaintDialog dialog;
    const int w = argc > 2 ? std::atoi(argv[1]) : 1000;
    const int h = argc > 2 ? std::atoi(argv[2]) : 648;
    dialog.resize(w, h);
    dialog.show();
    return app.exec() == 0 ? 4 : 5;  // only reached when no paint ever came
}
