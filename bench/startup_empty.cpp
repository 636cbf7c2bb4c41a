// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up floor: an empty Qt dialog of the given size (the main window's first-run size) that,
// like the program, waits the one-shot 100 ms timer started in its constructor; ended when that
// timer has fired and the dialog's first paint has finished (whichever comes last).
#include <QApplication>
#include <QDialog>
#include <QPaintEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int startupPassDelayMs = 100;  // the program's own delay before its first pass

class FirstPaintDialog : public QDialog {
public:
    FirstPaintDialog()
    {
        QTimer::singleShot(startupPassDelayMs, this, [this] {
            timerFired_ = true;
            finishIfDone();
        });
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QDialog::paintEvent(event);
        painted_ = true;
        finishIfDone();
    }

private:
    void finishIfDone()
    {
        if (!timerFired_ || !painted_)
            return;
        std::fflush(nullptr);
        _exit(0);
    }

    bool timerFired_ = false;
    bool painted_ = false;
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
