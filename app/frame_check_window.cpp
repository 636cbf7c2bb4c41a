// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_check_window.h"

#include <QFile>
#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "check_texts.h"
#include "frame_image.h"
#include "input_file.h"
#include "text.h"

namespace kadrion {

namespace {

// A corner within this many screen pixels of the cursor is grabbed rather than a new one set.
constexpr double grabRadiusPx = 8.0;
// A press that moves less than this is a click.
constexpr double clickSlopPx = 4.0;
constexpr double zoomStep = 1.25;
constexpr double minZoom = 0.02;
constexpr double maxZoom = 64.0;
const QColor outlineColour(0, 200, 255);
const QColor cornerColour(255, 220, 0);
const QColor barColour(255, 60, 60);

}  // namespace

// ---- the frame view ----

FrameView::FrameView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setMinimumSize(320, 240);
    retranslate();
}

void FrameView::retranslate()
{
    setAccessibleName(tr("Кадр"));
    setToolTip(tr("Щёлкните углы номера по часовой стрелке, начиная с левого верхнего; перетащите угол, чтобы "
                  "поправить; колесо — масштаб, перетаскивание кадра — сдвиг; Backspace — отменить угол, Esc — "
                  "очистить"));
}

void FrameView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void FrameView::setFrame(const QImage& frame)
{
    frame_ = frame;
    corners_.clear();
    moved_ = false;
    fit();
    emit cornersChanged();
}

void FrameView::setCorners(const std::vector<FramePixel>& corners)
{
    corners_.assign(corners.begin(), corners.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(corners.size(), plateCornerCount)));
    update();
    emit cornersChanged();
}

void FrameView::setCharFraction(double fraction)
{
    charFraction_ = std::isfinite(fraction) && fraction > 0 ? fraction : 0;
    update();
}

void FrameView::fit()
{
    if (frame_.isNull() || width() <= 0 || height() <= 0)
        return;
    zoom_ = std::min(width() / static_cast<double>(frame_.width()), height() / static_cast<double>(frame_.height()));
    zoom_ = std::clamp(zoom_, minZoom, maxZoom);
    origin_ = QPointF((width() - frame_.width() * zoom_) / 2, (height() - frame_.height() * zoom_) / 2);
    update();
}

QPointF FrameView::toWidget(const FramePixel& p) const
{
    return origin_ + QPointF(p.x * zoom_, p.y * zoom_);
}

FramePixel FrameView::toFrame(const QPointF& p) const
{
    const QPointF f = (p - origin_) / zoom_;
    return {f.x(), f.y()};
}

int FrameView::cornerAt(const QPointF& p) const
{
    for (std::size_t i = 0; i < corners_.size(); ++i)
        if (QLineF(toWidget(corners_[i]), p).length() <= grabRadiusPx)
            return static_cast<int>(i);
    return -1;
}

void FrameView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Fitted to every new size (a frame set before the window was shown too) until zoomed or moved.
    if (!moved_)
        fit();
}

void FrameView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(40, 40, 40));
    if (frame_.isNull()) {
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, tr("Откройте кадр с камеры (PNG или JPEG)"));
        return;
    }
    // The frame, then the outline, the character bar and the corners over it.
    p.setRenderHint(QPainter::SmoothPixmapTransform, zoom_ < 1);
    p.drawImage(QRectF(origin_, QSizeF(frame_.width() * zoom_, frame_.height() * zoom_)), frame_);
    p.setRenderHint(QPainter::Antialiasing, true);
    QPolygonF outline;
    for (const FramePixel& c : corners_)
        outline << toWidget(c);
    p.setPen(QPen(outlineColour, 1.5));
    if (corners_.size() == plateCornerCount)
        p.drawPolygon(outline);
    else
        p.drawPolyline(outline);
    if (corners_.size() == plateCornerCount && charFraction_ > 0) {
        // The character height drawn through the plate's middle, along its vertical edges.
        const QPointF tl = toWidget(corners_[0]), tr = toWidget(corners_[1]), br = toWidget(corners_[2]),
                      bl = toWidget(corners_[3]);
        const QPointF centre = (tl + tr + br + bl) / 4;
        const QPointF top = (tl + tr) / 2, bottom = (bl + br) / 2;
        const QPointF a = centre + (top - centre) * charFraction_;
        const QPointF b = centre + (bottom - centre) * charFraction_;
        const QPointF across = (tr - tl) / std::max(1.0, QLineF(tl, tr).length()) * 4;
        p.setPen(QPen(barColour, 2));
        p.drawLine(a, b);
        p.drawLine(a - across, a + across);
        p.drawLine(b - across, b + across);
    }
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        const QPointF c = toWidget(corners_[i]);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(cornerColour);
        p.drawEllipse(c, 3.5, 3.5);
        p.setPen(cornerColour);
        p.drawText(c + QPointF(6, -6), QString::number(i + 1));
    }
}

void FrameView::mousePressEvent(QMouseEvent* event)
{
    setFocus();
    pressAt_ = lastAt_ = event->position();
    dragged_ = event->button() == Qt::LeftButton ? cornerAt(event->position()) : -1;
    panning_ = dragged_ < 0;
}

void FrameView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (dragged_ >= 0) {
        corners_[static_cast<std::size_t>(dragged_)] = toFrame(at);
        update();
        emit cornersChanged();
    } else if (panning_ && QLineF(pressAt_, at).length() >= clickSlopPx) {
        origin_ += at - lastAt_;
        moved_ = true;
        update();
    }
    lastAt_ = at;
}

void FrameView::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = QLineF(pressAt_, event->position()).length() < clickSlopPx;
    if (panning_ && click && event->button() == Qt::LeftButton && !frame_.isNull()
        && corners_.size() < plateCornerCount) {
        corners_.push_back(toFrame(event->position()));
        update();
        emit cornersChanged();
    }
    dragged_ = -1;
    panning_ = false;
}

void FrameView::wheelEvent(QWheelEvent* event)
{
    if (frame_.isNull())
        return;
    const double steps = event->angleDelta().y() / 120.0;
    const double next = std::clamp(zoom_ * std::pow(zoomStep, steps), minZoom, maxZoom);
    // The frame pixel under the cursor stays under it.
    const FramePixel under = toFrame(event->position());
    zoom_ = next;
    origin_ = event->position() - QPointF(under.x * zoom_, under.y * zoom_);
    moved_ = true;
    update();
}

void FrameView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace && !corners_.empty()) {
        corners_.pop_back();
    } else if (event->key() == Qt::Key_Escape && !corners_.empty()) {
        corners_.clear();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    update();
    emit cornersChanged();
}

// ---- the window ----

FrameCheckWindow::FrameCheckWindow(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), computed_(computed), typed_(typed), settings_(settings)
{
    chooseFrame_ = [](QWidget* owner) {
        return QFileDialog::getOpenFileName(owner, tr("Кадр с камеры"), QString(),
                                            tr("Изображения (*.png *.jpg *.jpeg);;Все файлы (*)"));
    };
    view_ = new FrameView(this);
    table_ = new QTableWidget(0, 5, this);
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    // Every column in the table's width: the names take what is left and wrap.
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table_->setWordWrap(true);
    table_->setMinimumWidth(420);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The texts are set by retranslate().
    open_ = new QPushButton(this);
    clear_ = new QPushButton(this);
    save_ = new QPushButton(this);
    note_ = new QLabel(this);
    note_->setWordWrap(true);
    note_->hide();

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open_);
    buttons->addWidget(clear_);
    buttons->addStretch();
    buttons->addWidget(save_);
    rightLayout->addLayout(buttons);
    rightLayout->addWidget(message_);
    rightLayout->addWidget(table_, 1);
    rightLayout->addWidget(note_);
    auto* split = new QSplitter(this);
    split->addWidget(view_);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split);
    resize(1100, 600);

    connect(open_, &QPushButton::clicked, this, &FrameCheckWindow::chooseAndOpen);
    connect(clear_, &QPushButton::clicked, this, [this] { view_->setCorners({}); });
    connect(save_, &QPushButton::clicked, this, &FrameCheckWindow::saveRequested);
    connect(view_, &FrameView::cornersChanged, this, &FrameCheckWindow::recompute);
    const double plateH = settings_.plate.heightM;
    view_->setCharFraction(plateH > 0 ? settings_.plate.charHeightM / plateH : 0);
    retranslate();
    recompute();
}

void FrameCheckWindow::retranslate()
{
    setWindowTitle(tr("Проверка по кадру"));
    table_->setHorizontalHeaderLabels({tr("Величина"), tr("По кадру"), tr("По плану"), tr("Разница"), tr("Оценка")});
    open_->setText(tr("Открыть кадр…"));
    clear_->setText(tr("Очистить углы"));
    save_->setText(tr("Сохранить в площадку"));
    save_->setToolTip(tr("Кадр, углы и результат сохраняются в файле площадки"));
}

void FrameCheckWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !view_)
        return;
    retranslate();
    // The pose's notes, the rows and their statuses are the core's: made again from the corners.
    showResult();
    if (openFailure_)
        message_->setText(tr("Кадр «%1» не открыть: %2").arg(openFailure_->first, openFailure_->second));
    if (noteText_)
        note_->setText(noteText_());
}

void FrameCheckWindow::setPlan(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings)
{
    computed_ = computed;
    typed_ = typed;
    settings_ = settings;
    const double plateH = settings_.plate.heightM;
    view_->setCharFraction(plateH > 0 ? settings_.plate.charHeightM / plateH : 0);
    recompute();
}

void FrameCheckWindow::chooseAndOpen()
{
    const QString path = chooseFrame_ ? chooseFrame_(this) : QString();
    if (!path.isEmpty())
        openFrame(path);
}

bool FrameCheckWindow::openFrame(const QString& path)
{
    // Through the program's own opener: a FIFO or a device named here would hang the window.
    QFile file;
    QString why;
    if (!data::openInputFile(file, path, why)) {
        openFailure_ = std::pair(path, why);
        message_->setText(tr("Кадр «%1» не открыть: %2").arg(path, why));
        return false;
    }
    const data::FrameImage read = data::readFrameImage(file);
    if (read.image.isNull()) {
        openFailure_ = std::pair(path, read.error);
        message_->setText(tr("Кадр «%1» не открыть: %2").arg(path, read.error));
        return false;
    }
    showFrame(read.image, path, read.damage);
    return true;
}

void FrameCheckWindow::setFrame(const QImage& frame, const QString& path)
{
    showFrame(frame, path, QString());
}

void FrameCheckWindow::showFrame(const QImage& frame, const QString& path, const QString& damage)
{
    framePath_ = path;
    frameDamage_ = damage;
    view_->setFrame(frame);
}

void FrameCheckWindow::showMessage(const QString& text)
{
    // A damaged frame is said first whatever the corners give: the grey part shows no plate.
    if (frameDamage_.isEmpty())
        message_->setText(text);
    else
        message_->setText(data::frameDamageText(framePath_, frameDamage_) + QLatin1Char('\n') + text);
}

void FrameCheckWindow::setCorners(const std::vector<FramePixel>& corners)
{
    view_->setCorners(corners);
}

std::vector<FramePixel> FrameCheckWindow::corners() const
{
    return view_->corners();
}

void FrameCheckWindow::showNote(const QString& text)
{
    noteText_ = nullptr;
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

void FrameCheckWindow::showNote(std::function<QString()> text)
{
    showNote(text ? text() : QString());
    noteText_ = std::move(text);
}

void FrameCheckWindow::recompute()
{
    // A note about the last save no longer holds once the corners move.
    showNote(QString());
    openFailure_.reset();
    showResult();
}

void FrameCheckWindow::showResult()
{
    const std::vector<FramePixel>& corners = view_->corners();
    save_->setEnabled(false);
    table_->setRowCount(0);
    if (view_->frame().isNull() && corners.empty()) {
        result_ = FrameVerification{};
        showMessage(tr("Откройте кадр с установленной камеры и щёлкните четыре угла одного номера: левый "
                             "верхний, правый верхний, правый нижний, левый нижний."));
        emit resultChanged();
        return;
    }
    if (corners.size() < plateCornerCount) {
        result_ = FrameVerification{};
        showMessage(tr("Отмечено углов: %1 из 4. Следующий: %2.")
                              .arg(corners.size())
                              .arg(QString::fromStdString(plateCornerText(static_cast<PlateCorner>(corners.size())))));
        emit resultChanged();
        return;
    }
    const QImage& frame = view_->frame();
    result_ = verifyFrame(computed_, typed_, settings_, corners, frame.isNull() ? 0 : frame.width(),
                          frame.isNull() ? 0 : frame.height());
    if (!result_.ok()) {
        showMessage(QString::fromStdString(result_.pose.error));
        emit resultChanged();
        return;
    }
    QStringList lines;
    for (const std::string& n : result_.pose.notes)
        lines << QString::fromStdString(n);
    if (!result_.plan)
        lines << tr("План не доходит до этого расстояния: сравнивать не с чем.");
    lines << tr("Итог по кадру: %1").arg(QString::fromStdString(shownCheckText(statusText(result_.worstStatus()))));
    showMessage(lines.join(QLatin1Char('\n')));
    save_->setEnabled(true);
    const std::vector<VerifyRow> rows = verifyRows(result_);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const VerifyRow& r = rows[i];
        const int row = static_cast<int>(i);
        const QString label = QString::fromStdString(r.unit.empty() ? r.label : r.label + ", " + r.unit);
        table_->setItem(row, 0, new QTableWidgetItem(label));
        table_->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(r.measured)));
        table_->setItem(row, 2, new QTableWidgetItem(r.plan.empty() ? QStringLiteral("—") : QString::fromStdString(r.plan)));
        table_->setItem(row, 3,
                        new QTableWidgetItem(r.difference.empty() ? QStringLiteral("—") : QString::fromStdString(r.difference)));
        // A value far from the plan says so where a rule's rating goes: the camera is not where planned.
        auto* status = new QTableWidgetItem(r.status        ? QString::fromStdString(shownCheckText(statusText(*r.status)))
                                            : r.farFromPlan ? QString::fromStdString(text::translate("PlatePose", planMismatchText))
                                                            : QString());
        if (r.status || r.farFromPlan) {
            status->setBackground(statusColours(r.status.value_or(CheckStatus::fail)).tint);
            status->setForeground(Qt::black);
        }
        if (r.farFromPlan) {
            QFont bold = table_->font();
            bold.setBold(true);
            table_->item(row, 3)->setFont(bold);
        }
        table_->setItem(row, 4, status);
    }
    table_->resizeRowsToContents();
    emit resultChanged();
}

}  // namespace kadrion
