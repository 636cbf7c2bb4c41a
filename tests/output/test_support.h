// SPDX-License-Identifier: GPL-3.0-or-later
// A small stand-in for the main dialog and the seams that let the output tests run without a
// person: a file chooser and a printer chooser that answer at once, and a notice log.
#pragma once

#include "print.h"
#include "save_jpeg.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;

namespace kadrion::test {

inline const QColor kDialogBackground(70, 110, 170);
inline const QColor kLogoColour(230, 120, 20);
inline const QColor kDiagramLeft(200, 30, 30);
inline const QColor kDiagramRight(30, 170, 60);
inline const QColor kControlColour(250, 240, 40);

inline const QRect kLogoRect(400, 250, 60, 40);
inline const QRect kDiagramRect(20, 20, 200, 120);

// Painted background with a logo, two labels and an input field, a painted diagram at a known
// place and the six output and navigation controls, filled yellow so that any of them in the
// picture shows.
class TestDialog : public QDialog {
public:
    TestDialog();

    // In the order the main dialog hides them: print, save, exit, help, the comment label and field.
    std::array<QWidget*, 6> hiddenControls() const { return controls_; }
    QLineEdit* inputEdit() const { return inputEdit_; }
    QLineEdit* commentEdit() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::array<QWidget*, 6> controls_{};
    QLineEdit* inputEdit_ = nullptr;
};

// True when each channel differs by at most tolerance.
bool near(QColor actual, QColor expected, int tolerance);
// Every pixel of rect (shrunk by inset on each side) near colour; the first miss in *where.
bool areaIs(const QImage& image, const QRect& rect, QColor colour, int tolerance, int inset,
            QString* where = nullptr);
QColor meanColour(const QImage& image, const QRect& rect);

class FakeFileChooser final : public SaveFileChooser {
public:
    explicit FakeFileChooser(std::optional<QString> answer) : answer_(std::move(answer)) {}
    std::optional<QString> choose(QWidget* owner, const QString& proposedName) override
    {
        owners.push_back(owner);
        proposedNames.push_back(proposedName);
        return answer_;
    }
    std::vector<QWidget*> owners;
    QStringList proposedNames;

private:
    std::optional<QString> answer_;
};

// Chooses a PDF file on A4 with 10 mm margins, as a user would set them in the print dialog.
class FakePrinterChooser final : public PrinterChooser {
public:
    FakePrinterChooser(QString pdfPath, bool accept) : pdfPath_(std::move(pdfPath)), accept_(accept) {}
    bool choose(QWidget* owner, QPrinter& printer) override;
    int calls = 0;
    QWidget* owner = nullptr;
    QString docName;

private:
    QString pdfPath_;
    bool accept_;
};

struct NoticeLog {
    QStringList texts;
    NoticeSink sink()
    {
        return [this](const QString& text) { texts.push_back(text); };
    }
};

// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);
// Names in a folder, hidden ones included, sorted.
QStringList folderEntries(const QString& path);

}  // namespace kadrion::test
