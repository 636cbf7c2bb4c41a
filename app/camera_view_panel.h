// SPDX-License-Identifier: GPL-3.0-or-later
// «Вид с камеры»: the installed camera's synthetic frame with the plate where it will be, the
// plate's crop pixel by pixel with and without its blur, and a slider along the track whose stops
// are the three rated points. It takes a pass and the check settings as plain data and follows
// every change: a new pass, new settings or the slider redraw it at once.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

#include "camera_picture.h"
#include "checks.h"
#include "plate_view.h"

class QLabel;
class QPushButton;
class QSlider;

namespace kadrion {

// The frame scaled to fit (its shape kept) above the two crops; it only paints what it is given.
class CameraFrameView : public QWidget {
    Q_OBJECT
public:
    explicit CameraFrameView(QWidget* parent = nullptr);
    void setPicture(const CameraPicture& picture, const CameraViewGeometry& view);
    const CameraPicture& picture() const { return picture_; }
    QSize sizeHint() const override { return {720, 560}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CameraPicture picture_;
    CameraViewGeometry view_;
};

class CameraViewPanel : public QWidget {
    Q_OBJECT
public:
    explicit CameraViewPanel(QWidget* parent = nullptr);

    // The pass to show: `computed` its record, `typed` its dialog record, and the check settings;
    // the checks are run here. The plate goes back to the optimum point.
    void setPass(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings);
    // The vehicle carrying the plate and the lanes drawn (the built-in car and one lane before).
    void setScene(const VehicleClass& vehicle, const LaneSettings& lanes);
    // The plate a metres along its track (clamped to the slider's reach).
    void setAlong(double along);

    const CameraViewGeometry& view() const { return view_; }
    const std::optional<CheckResult>& checks() const { return checks_; }
    const ViewScene& scene() const { return scene_; }
    QSlider* slider() const { return slider_; }
    QPushButton* stopButton(CheckPointId p) const { return stops_[static_cast<std::size_t>(p)]; }
    QLabel* placeLabel() const { return place_; }
    QLabel* figuresLabel() const { return figures_; }
    CameraFrameView* frameView() const { return frame_; }

    // The slider's reach along the track, metres of a, and its step.
    static constexpr double sliderStepM = 0.01;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void rebuildReach();
    void redraw();
    double alongAt(int value) const { return reachFrom_ + value * sliderStepM; }
    int valueAt(double along) const;

    CalcRecord computed_{};
    CalcRecord typed_{};
    CheckSettings settings_{};
    std::optional<CheckResult> checks_;
    ViewScene scene_;
    CameraViewGeometry view_;
    double reachFrom_ = 0;
    double reachTo_ = 0;
    bool moving_ = false;

    QLabel* title_ = nullptr;
    QSlider* slider_ = nullptr;
    QPushButton* stops_[checkPointCount] = {};
    QLabel* place_ = nullptr;
    QLabel* figures_ = nullptr;
    CameraFrameView* frame_ = nullptr;
};

}  // namespace kadrion
