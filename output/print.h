// Printing the window's picture on one page.
#pragma once

#include <QImage>
#include <QString>

class QPrinter;
class QWidget;

namespace kadrion {

// Lets the user pick and set up the printer; false when they cancel.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    virtual bool choose(QWidget* owner, QPrinter& printer) = 0;
};

// Qt's print dialog, modal to owner, without page ranges, selection, current page or print to
// file; copies and collation are left to the printer.
class DialogPrinterChooser final : public PrinterChooser {
public:
    bool choose(QWidget* owner, QPrinter& printer) override;
};

// Job name, with its trailing space.
inline const QString kSnapshotPrintJobName = QStringLiteral("Lumvero Кадрион - Снимок программы ");

// Prints image on one page (portrait unless the user turns it in the dialog), upright, at the
// top left of the printable area, PW device pixels wide (the printable width) and PW * H / W high
// (truncated); what passes the page's bottom is cut, never shrunk. An empty image opens no
// dialog. True when a page was printed; cancel and printer failures are silent.
bool printSnapshot(const QImage& image, PrinterChooser& chooser, QWidget* owner = nullptr);

}  // namespace kadrion
