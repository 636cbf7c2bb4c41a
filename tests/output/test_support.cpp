// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>

#include <cstdlib>

namespace kadrion::test {

namespace {

class DiagramWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width() / 2, height()), kDiagramLeft);
        painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), kDiagramRight);
    }
};

void paintYellow(QWidget* control)
{
    QPalette palette = control->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, kControlColour);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

}  // namespace

TestDialog::TestDialog()
{
    resize(480, 320);
    auto* diagram = new DiagramWidget(this);
    diagram->setGeometry(kDiagramRect);
    (new QLabel(QStringLiteral("Высота H"), this))->setGeometry(20, 160, 90, 20);
    (new QLabel(QStringLiteral("Дальность L"), this))->setGeometry(20, 190, 90, 20);
    inputEdit_ = new QLineEdit(QStringLiteral("6"), this);
    inputEdit_->setGeometry(120, 160, 80, 24);

    auto* print = new QPushButton(QStringLiteral("Распечатать"), this);
    print->setGeometry(340, 20, 120, 28);
    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
    save->setGeometry(340, 56, 120, 28);
    auto* exit = new QPushButton(QStringLiteral("Выход"), this);
    exit->setGeometry(340, 92, 120, 28);
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    help->setGeometry(340, 128, 120, 28);
    auto* commentLabel = new QLabel(QStringLiteral("Комментарий"), this);
    commentLabel->setGeometry(240, 170, 100, 20);
    auto* comment = new QLineEdit(this);
    comment->setGeometry(240, 195, 220, 24);
    controls_ = {print, save, exit, help, commentLabel, comment};
    for (QWidget* control : controls_)
        paintYellow(control);
}

QLineEdit* TestDialog::commentEdit() const
{
    return static_cast<QLineEdit*>(controls_[5]);
}

void TestDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), kDialogBackground);
    painter.fillRect(kLogoRect, kLogoColour);
}

bool near(QColor actual, QColor expected, int tolerance)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
           && std::abs(actual.green() - expected.green()) <= tolerance
           && std::abs(actual.blue() - expected.blue()) <= tolerance;
}

bool areaIs(const QImage& image, const QRect& rect, QColor colour, int tolerance, int inset,
            QString* where)
{
    const QRect inner = rect.adjusted(inset, inset, -inset, -inset);
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (!near(pixel, colour, tolerance)) {
                if (where)
                    *where = QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(pixel.name());
                return false;
            }
        }
    }
    return true;
}

QColor meanColour(const QImage& image, const QRect& rect)
{
    long long r = 0, g = 0, b = 0, n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            r += pixel.red();
            g += pixel.green();
            b += pixel.blue();
            ++n;
        }
    }
    if (n == 0)
        return {};
    return QColor(int(r / n), int(g / n), int(b / n));
}

bool FakePrinterChooser::choose(QWidget* chosenOwner, QPrinter& printer)
{
    ++calls;
    owner = chosenOwner;
    docName = printer.docName();
    if (!accept_)
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath_);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    return true;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

}  // namespace kadrion::test
