// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera_view_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "text_rules.h"

namespace kadrion {

namespace {

// The slider reaches this share of the rated zone beyond its ends, so that the plate can be
// moved out of the readable stretch and seen failing.
constexpr double reachBeyondShare = 0.25;
constexpr double leastReachM = 4.0;
// Of the panel's picture, the frame's share of the height; the crops share the rest.
constexpr double frameShare = 0.6;

QString metres(double m)
{
    return QString::fromStdString(formatFixed(m, 1));
}

}  // namespace

CameraFrameView::CameraFrameView(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(320, 260);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CameraFrameView::setPicture(const CameraPicture& picture, const CameraViewGeometry& view)
{
    picture_ = picture;
    view_ = view;
    update();
}

void CameraFrameView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (picture_.frame.isNull())
        return;
    // The frame, its shape kept, pixels as they are (no smoothing: what the camera gives).
    const QSizeF frameSize = QSizeF(picture_.frame.size()).scaled(QSizeF(width(), height() * frameShare), Qt::KeepAspectRatio);
    const QRectF frameRect(QPointF((width() - frameSize.width()) / 2, 0), frameSize);
    p.drawImage(frameRect, picture_.frame);
    if (!picture_.cropRect.isEmpty()) {
        // Where the crop is, on the frame.
        const double k = frameSize.width() / picture_.frame.width();
        p.setPen(QPen(QColor(230, 60, 30), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(frameRect.left() + picture_.cropRect.left() * k, frameRect.top() + picture_.cropRect.top() * k,
                          picture_.cropRect.width() * k, picture_.cropRect.height() * k));
    }
    if (picture_.crop.isNull())
        return;
    const double top = frameRect.bottom() + 6;
    const double half = (width() - 8) / 2.0;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(palette().windowText().color());
    paintPixelCrop(p, QRectF(0, top, half, height() - top), picture_.crop, picture_.cropRect, view_,
                   cropCaption(true));
    paintPixelCrop(p, QRectF(half + 8, top, half, height() - top), picture_.sharpCrop, picture_.cropRect, view_,
                   cropCaption(false));
}

CameraViewPanel::CameraViewPanel(QWidget* parent) : QWidget(parent)
{
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setTickPosition(QSlider::NoTicks);
    place_ = new QLabel(this);
    figures_ = new QLabel(this);
    figures_->setWordWrap(true);
    frame_ = new CameraFrameView(this);

    auto* stopsRow = new QHBoxLayout;
    for (std::size_t i = 0; i < checkPointCount; ++i) {
        stops_[i] = new QPushButton(this);
        stopsRow->addWidget(stops_[i]);
        connect(stops_[i], &QPushButton::clicked, this, [this, i] {
            if (view_.stops[i])
                setAlong(*view_.stops[i]);
        });
    }
    stopsRow->addStretch(1);
    stopsRow->addWidget(place_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(slider_);
    layout->addLayout(stopsRow);
    layout->addWidget(figures_);
    layout->addWidget(frame_, 1);

    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (moving_)
            return;
        scene_.along = alongAt(value);
        redraw();
    });
    retranslate();
}

void CameraViewPanel::setPass(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings)
{
    computed_ = computed;
    typed_ = typed;
    settings_ = settings;
    checks_ = runInstallerChecks(computed_, typed_, settings_);
    scene_.along.reset();
    rebuildReach();
    redraw();
}

void CameraViewPanel::setScene(const VehicleClass& vehicle, const LaneSettings& lanes)
{
    scene_.vehicle = vehicle;
    scene_.lanes = lanes;
    redraw();
}

void CameraViewPanel::setAlong(double along)
{
    if (!std::isfinite(along))
        return;
    scene_.along = std::clamp(along, reachFrom_, reachTo_);
    redraw();
}

int CameraViewPanel::valueAt(double along) const
{
    return int(std::lround((along - reachFrom_) / sliderStepM));
}

void CameraViewPanel::rebuildReach()
{
    double lo = 1e300, hi = -1e300;
    const auto take = [&](const std::optional<double>& a) {
        if (a) {
            lo = std::min(lo, *a);
            hi = std::max(hi, *a);
        }
    };
    if (checks_) {
        for (const std::optional<CheckPoint>& p : checks_->points)
            take(p ? std::optional<double>(p->along) : std::nullopt);
        take(checks_->readable.fromAlong);
        take(checks_->readable.toAlong);
    }
    if (!(lo <= hi)) {
        lo = hi = std::sqrt(std::max((computed_.L - computed_.h) * (computed_.L + computed_.h), 0.0));
    }
    const double beyond = std::max(leastReachM / 2, (hi - lo) * reachBeyondShare);
    reachFrom_ = std::max(0.0, lo - beyond);
    reachTo_ = hi + beyond;
    moving_ = true;
    slider_->setRange(0, std::max(1, valueAt(reachTo_)));
    moving_ = false;
}

void CameraViewPanel::redraw()
{
    if (!checks_)
        return;
    view_ = cameraView(computed_, typed_, settings_, *checks_, scene_);
    for (std::size_t i = 0; i < checkPointCount; ++i)
        stops_[i]->setEnabled(view_.ok && view_.stops[i].has_value());
    if (!view_.ok) {
        frame_->setPicture(CameraPicture{}, view_);
        place_->clear();
        figures_->setText(QString::fromStdString(view_.error));
        return;
    }
    moving_ = true;
    slider_->setValue(valueAt(view_.along));
    moving_ = false;
    place_->setText(tr("%1 м от опоры по земле").arg(metres(view_.point.d)));
    const CheckPoint& p = view_.point;
    QString figures = tr("символ %1 пикс, номер %2 пикс").arg(QString::fromStdString(formatFixed(p.charPx, 1)),
                                                             QString::fromStdString(formatFixed(p.platePx, 1)));
    figures += QStringLiteral("; ")
               + tr("смаз %1 пикс, пятно %2 пикс, перекос %3 пикс")
                     .arg(QString::fromStdString(formatFixed(p.blurPx.value_or(0.0), 1)),
                          QString::fromStdString(formatFixed(p.blurSpotPx.value_or(0.0), 1)),
                          QString::fromStdString(formatFixed(p.skewPx.value_or(0.0), 1)));
    if (!p.inFrame)
        figures += QStringLiteral("; ") + QString::fromStdString(unreadableText(Unreadable{UnreadableCause::outOfFrame, {}}));
    figures_->setText(figures);
    frame_->setPicture(renderCameraPicture(view_), view_);
}

void CameraViewPanel::retranslate()
{
    title_->setText(tr("Вид с камеры"));
    for (std::size_t i = 0; i < checkPointCount; ++i)
        stops_[i]->setText(QString::fromStdString(shownCheckText(pointLabel(static_cast<CheckPointId>(i)))));
    redraw();
}

void CameraViewPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

}  // namespace kadrion
