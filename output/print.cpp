// SPDX-License-Identifier: GPL-3.0-or-later
#include "print.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include "language.h"

namespace kadrion {

void setUpPrintDialog(QPrintDialog& dialog, QPrinter& printer)
{
    // Most Linux machines have no printer: a PDF file is then the only way to print at all.
    if (QPrinterInfo::availablePrinterNames().isEmpty() && printer.outputFileName().isEmpty()) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists())
            folder = QDir::homePath();
        printer.setOutputFileName(QDir(folder).filePath(i18n::translate("Print", "Lumvero-Кадрион.pdf")));
    }
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
}

bool DialogPrinterChooser::choose(QWidget* owner, QPrinter& printer)
{
    QPrintDialog dialog(&printer, owner);
    setUpPrintDialog(dialog, printer);
    return dialog.exec() == QDialog::Accepted;
}

bool printSnapshot(const QImage& image, PrinterChooser& chooser, QWidget* owner, const NoticeSink& notice)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return false;

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(i18n::translate("Print", "Lumvero Кадрион - Снимок программы "));
    printer.setFullPage(false);  // the page's origin is the top left of the printable area
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPrintRange(QPrinter::AllPages);
    if (!chooser.choose(owner, printer))
        return false;

    const auto failed = [&] {
        if (notice)
            notice(i18n::translate("Print", "Снимок не распечатан!"));
        return false;
    };
    QPainter painter;
    if (!painter.begin(&printer))
        return failed();
    const int printableWidth = printer.width();
    const int printableHeight = printer.height();
    // 64-bit: a tall picture on a high-resolution printer must not overflow.
    const long long printedHeight =
        static_cast<long long>(printableWidth) * image.height() / image.width();
    if (printedHeight <= printableHeight) {
        painter.drawImage(QRect(0, 0, printableWidth, static_cast<int>(printedHeight)), image);
    } else {
        // The page cuts what passes its bottom: only the rows that land on it are sent, at the
        // same scale.
        const double visibleRows =
            static_cast<double>(image.height()) * printableHeight / static_cast<double>(printedHeight);
        painter.drawImage(QRectF(0, 0, printableWidth, printableHeight), image,
                          QRectF(0, 0, image.width(), visibleRows));
    }
    return painter.end() || failed();
}

}  // namespace kadrion
