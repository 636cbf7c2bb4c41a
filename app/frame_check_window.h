// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Проверка по кадру": a frame the installed camera took, the four corners of one
// plate clicked on it, and what they say (the core's frame verification) beside the plan. The
// frame view only shows and edits corners; the numbers come from kadrion::verifyFrame.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "calc_record.h"
#include "checks.h"
#include "plate_pose.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace kadrion {

// The frame with zoom (wheel), pan (drag on the picture), corners (click to add, drag to move,
// Backspace to undo the last, Esc to clear), the plate's outline and its character-height bar.
class FrameView : public QWidget {
    Q_OBJECT
public:
    explicit FrameView(QWidget* parent = nullptr);

    void setFrame(const QImage& frame);
    const QImage& frame() const { return frame_; }
    // Corners in frame pixels; at most four are kept.
    void setCorners(const std::vector<FramePixel>& corners);
    const std::vector<FramePixel>& corners() const { return corners_; }
    // The character height over the plate's height, for the bar (0: no bar).
    void setCharFraction(double fraction);

    // Widget point <-> frame pixel under the current zoom and pan.
    QPointF toWidget(const FramePixel& p) const;
    FramePixel toFrame(const QPointF& p) const;
    double zoom() const { return zoom_; }
    // Fits the whole frame into the view.
    void fit();

signals:
    void cornersChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    int cornerAt(const QPointF& p) const;

    QImage frame_;
    std::vector<FramePixel> corners_;
    double charFraction_ = 0;
    double zoom_ = 1;
    QPointF origin_;            // widget position of the frame's (0, 0)
    bool moved_ = false;        // zoomed or panned since the frame was set: no more fitting
    int dragged_ = -1;          // corner being dragged
    bool panning_ = false;
    QPointF pressAt_;
    QPointF lastAt_;
};

class FrameCheckWindow : public QWidget {
    Q_OBJECT
public:
    // The plan as the checks see it: the pass's record, its dialog record and the check settings.
    FrameCheckWindow(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                     QWidget* parent = nullptr);

    void setPlan(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings);
    // Opens a PNG or JPEG frame; false with the reason shown in the window. A frame read with
    // errors (a cut-short JPEG) is opened, and the window says so above every result.
    bool openFrame(const QString& path);
    void setFrame(const QImage& frame, const QString& path = QString());
    QString framePath() const { return framePath_; }
    void setCorners(const std::vector<FramePixel>& corners);
    std::vector<FramePixel> corners() const;
    // The last result (not ok until four corners are set).
    const FrameVerification& verification() const { return result_; }

    // Who picks the frame file: a file dialog unless a test sets another.
    void setFrameChooser(std::function<QString(QWidget*)> chooser) { chooseFrame_ = std::move(chooser); }

    FrameView* view() const { return view_; }
    QTableWidget* table() const { return table_; }
    QLabel* message() const { return message_; }
    // "Сохранить в площадку": enabled while the corners give a pose.
    QPushButton* saveButton() const { return save_; }
    // Puts a line under the results (what the save did, or why it did not).
    void showNote(const QString& text);
    // The same, made again in the new language when the language changes.
    void showNote(std::function<QString()> text);

protected:
    // Another language: the fixed texts are set again and the result shown again in it.
    void changeEvent(QEvent* event) override;

signals:
    void resultChanged();
    // The user asked to keep this frame check in the site.
    void saveRequested();

private:
    void retranslate();
    // New corners, frame or plan: the note about a save goes, the result is shown again.
    void recompute();
    void showResult();
    void showFrame(const QImage& frame, const QString& path, const QString& damage);
    // The result's message, under the line about a damaged frame when there is one.
    void showMessage(const QString& text);
    void chooseAndOpen();

    CalcRecord computed_;
    CalcRecord typed_;
    CheckSettings settings_;
    QString framePath_;
    QString frameDamage_;       // the decoder's words when the frame was read with errors
    FrameVerification result_;
    FrameView* view_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* note_ = nullptr;
    std::function<QString()> noteText_;
    // Why the last frame could not be opened (its path and the reason), until the next result.
    std::optional<std::pair<QString, QString>> openFailure_;
    std::function<QString(QWidget*)> chooseFrame_;
};

}  // namespace kadrion
