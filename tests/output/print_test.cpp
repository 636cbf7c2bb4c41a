// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the picture: one page, upright, at the top left of the printable area, as wide as it,
// cut rather than shrunk; the job name; nothing printed on cancel or for an empty picture.
// The page is printed to PDF and rendered back with poppler's pdftoppm.
#include "print.h"
#include "test_support.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace kadrion::test {
namespace {

const QColor kTopLeft(200, 30, 30);
const QColor kTopRight(30, 170, 60);
const QColor kBottomLeft(40, 60, 200);
const QColor kBottomRight(120, 60, 160);

QImage quadrants(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const int w = size.width() / 2, h = size.height() / 2;
    painter.fillRect(0, 0, w, h, kTopLeft);
    painter.fillRect(w, 0, size.width() - w, h, kTopRight);
    painter.fillRect(0, h, w, size.height() - h, kBottomLeft);
    painter.fillRect(w, h, size.width() - w, size.height() - h, kBottomRight);
    return image;
}

// Output of a poppler tool; empty when it cannot run.
QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The value of "Field:" in pdfinfo's output, with trailing spaces kept.
QString pdfInfoField(const QString& info, const QString& field)
{
    for (const QString& line : info.split(u'\n')) {
        if (!line.startsWith(field + u':'))
            continue;
        QString value = line.mid(field.size() + 1);
        while (value.startsWith(u' '))
            value.remove(0, 1);
        return value;
    }
    return {};
}

// Bounding box of everything not white on the page.
QRect inkBox(const QImage& page)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (!near(page.pixelColor(x, y), Qt::white, 40))
                box |= QRect(x, y, 1, 1);
    return box;
}

// A4 with 10 mm margins (as the fake printer chooser sets it), rendered at 50 dpi.
constexpr double kDpi = 50;
constexpr double mmToPx(double mm) { return mm / 25.4 * kDpi; }
constexpr double kMargin = mmToPx(10);
constexpr double kPrintableWidth = mmToPx(190);

struct PrintCase {
    const char* label;
    QSize picture;
    bool cutAtBottom;
    double inkHeightPx;  // at 50 dpi; the printable width is 374.0 px
};

void PrintTo(const PrintCase& c, std::ostream* os)
{
    *os << c.label << " (" << c.picture.width() << " x " << c.picture.height() << ")";
}

class PrintTest : public ::testing::TestWithParam<PrintCase> {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "poppler-utils (pdftoppm, pdfinfo) are not installed";
        ASSERT_TRUE(dir.isValid());
    }
    QString pdf() const { return dir.filePath(QStringLiteral("page.pdf")); }

    QTemporaryDir dir;
};

TEST_P(PrintTest, OnePageWithThePictureUprightAtTheTopLeftAsWideAsThePrintableArea)
{
    const PrintCase& c = GetParam();
    FakePrinterChooser chooser(pdf(), true);
    QWidget owner;

    ASSERT_TRUE(printSnapshot(quadrants(c.picture), chooser, &owner));

    EXPECT_EQ(chooser.calls, 1);
    EXPECT_EQ(chooser.owner, &owner);
    EXPECT_EQ(chooser.docName, QStringLiteral("Lumvero Кадрион - Снимок программы "));
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf()});
    EXPECT_EQ(pdfInfoField(info, QStringLiteral("Pages")).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(pdfInfoField(info, QStringLiteral("Title")).trimmed(),
              QStringLiteral("Lumvero Кадрион - Снимок программы"));

    const QString prefix = dir.filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(int(kDpi)), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf(), prefix});
    const QImage page(prefix + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_LT(page.width(), page.height()) << "portrait";

    const QRect ink = inkBox(page);
    constexpr double slack = 1.5;
    EXPECT_NEAR(ink.left(), kMargin, slack);
    EXPECT_NEAR(ink.top(), kMargin, slack);
    EXPECT_NEAR(ink.width(), kPrintableWidth, 2 * slack);
    EXPECT_NEAR(ink.height(), c.inkHeightPx, 2 * slack);

    // Upright and not mirrored: the top left quarter's colour is at the top left.
    const auto at = [&](double fx, double fy) {
        return page.pixelColor(int(ink.left() + fx * ink.width()), int(ink.top() + fy * ink.height()));
    };
    EXPECT_TRUE(near(at(0.25, 0.1), kTopLeft, 40)) << at(0.25, 0.1).name().toStdString();
    EXPECT_TRUE(near(at(0.75, 0.1), kTopRight, 40)) << at(0.75, 0.1).name().toStdString();
    if (!c.cutAtBottom) {
        EXPECT_TRUE(near(at(0.25, 0.9), kBottomLeft, 40)) << at(0.25, 0.9).name().toStdString();
        EXPECT_TRUE(near(at(0.75, 0.9), kBottomRight, 40)) << at(0.75, 0.9).name().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PrintTest,
    ::testing::Values(PrintCase{"window-sized picture", QSize(1000, 600), false, 224.4},
                      PrintCase{"small picture is enlarged to the width", QSize(200, 150), false, 280.5},
                      // From the top margin to the bottom one: 277 mm.
                      PrintCase{"picture taller than the page is cut, not shrunk", QSize(300, 900), true, 545.3}));

TEST(PrintSnapshot, CancelPrintsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakePrinterChooser chooser(dir.filePath(QStringLiteral("page.pdf")), false);

    EXPECT_FALSE(printSnapshot(quadrants(QSize(100, 60)), chooser));

    EXPECT_EQ(chooser.calls, 1);
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
}

TEST(PrintSnapshot, AnEmptyPictureOpensNoDialog)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakePrinterChooser chooser(dir.filePath(QStringLiteral("page.pdf")), true);

    for (const QImage& empty : {QImage(), QImage(0, 10, QImage::Format_RGB32), QImage(10, 0, QImage::Format_RGB32)})
        EXPECT_FALSE(printSnapshot(empty, chooser));

    EXPECT_EQ(chooser.calls, 0);
    EXPECT_TRUE(folderEntries(dir.path()).isEmpty());
}

// A printer that cannot start (here: a PDF file in a folder that does not exist) is told to the
// user; it never ends in a silent nothing.
TEST(PrintSnapshot, APrinterThatFailsIsTold)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FakePrinterChooser chooser(dir.filePath(QStringLiteral("missing/folder/page.pdf")), true);
    NoticeLog notices;

    EXPECT_FALSE(printSnapshot(quadrants(QSize(100, 60)), chooser, nullptr, notices.sink()));

    EXPECT_EQ(notices.texts, QStringList{QStringLiteral("Снимок не распечатан!")});
}

TEST(PrintSnapshot, CancelAndSuccessTellNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    NoticeLog notices;
    FakePrinterChooser cancel(dir.filePath(QStringLiteral("page.pdf")), false);
    EXPECT_FALSE(printSnapshot(quadrants(QSize(100, 60)), cancel, nullptr, notices.sink()));
    FakePrinterChooser print(dir.filePath(QStringLiteral("page.pdf")), true);
    EXPECT_TRUE(printSnapshot(quadrants(QSize(100, 60)), print, nullptr, notices.sink()));
    EXPECT_TRUE(notices.texts.isEmpty());
}

// The print dialog always lists printing to a PDF file; with no printer installed (as on this
// test machine) that is the choice it opens with, its file proposed in a writable folder, and its
// Print button works.
TEST(PrintDialog, OffersAPdfFileAndChoosesItWithoutAPrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer);
    setUpPrintDialog(dialog, printer);
    EXPECT_TRUE(dialog.testOption(QAbstractPrintDialog::PrintToFile));
    dialog.open();
    QStringList choices;
    QComboBox* printers = nullptr;
    for (QComboBox* box : dialog.findChildren<QComboBox*>()) {
        for (int i = 0; i < box->count(); ++i) {
            if (box->itemText(i).contains(QStringLiteral("PDF"))) {
                printers = box;
                choices.push_back(box->itemText(i));
            }
        }
    }
    ASSERT_NE(printers, nullptr) << "no PDF choice in the print dialog";
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_TRUE(printers->currentText().contains(QStringLiteral("PDF"))) << printers->currentText().toStdString();
        EXPECT_TRUE(printer.outputFileName().endsWith(QStringLiteral("/Lumvero-Кадрион.pdf")))
            << printer.outputFileName().toStdString();
        EXPECT_TRUE(QFileInfo(QFileInfo(printer.outputFileName()).path()).isWritable());
    }
    dialog.reject();
}

}  // namespace
}  // namespace kadrion::test
