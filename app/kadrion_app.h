// The application object: runs the main window modally; the program ends when it closes.
#pragma once

#include <QApplication>

namespace kadrion {

class CKadrionApp : public QApplication {
    Q_OBJECT
public:
    CKadrionApp(int& argc, char** argv);
    // Shows the main window and returns when it is closed.
    int run();
};

}  // namespace kadrion
