// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the window's picture on one page.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace kadrion {

// Lets the user pick and set up the printer; false when they cancel.
class PrinterChooser {
public:
    virtual ~PrinterChooser() = default;
    virtual bool choose(QWidget* owner, QPrinter& printer) = 0;
};

// Qt's print dialog, modal to owner (set up by setUpPrintDialog).
class DialogPrinterChooser final : public PrinterChooser {
public:
    bool choose(QWidget* owner, QPrinter& printer) override;
};

// Without page ranges, selection or current page; copies and collation are left to the printer.
// Printing to a PDF file is always offered, as Linux print dialogs do; with no printer installed
// it is the one choice, and the file is proposed in the user's documents folder.
void setUpPrintDialog(QPrintDialog& dialog, QPrinter& printer);

using NoticeSink = std::function<void(const QString&)>;
// The Russian texts; they are used in the program's language.
inline const QString kSnapshotNotPrintedNotice = QStringLiteral("Снимок не распечатан!");
// The PDF file proposed when printing to a file, in the documents folder.
inline const QString kSnapshotPdfName = QStringLiteral("Lumvero-Кадрион.pdf");

// Job name, with its trailing space.
inline const QString kSnapshotPrintJobName = QStringLiteral("Lumvero Кадрион - Снимок программы ");

// Prints image on one page (portrait unless the user turns it in the dialog), upright, at the
// top left of the printable area, PW device pixels wide (the printable width) and PW * H / W high
// (truncated); what passes the page's bottom is cut, never shrunk. An empty image opens no
// dialog. True when a page was printed; cancel is silent, a printer or file that cannot be
// written tells notice "Снимок не распечатан!".
bool printSnapshot(const QImage& image, PrinterChooser& chooser, QWidget* owner = nullptr,
                   const NoticeSink& notice = {});

}  // namespace kadrion
