// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera_ranking_panel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "language.h"
#include "text_rules.h"

namespace kadrion {

namespace {

enum Column { columnCamera, columnAnswer, columnFrames, columnStretch, columnCause, columnFocal, columnChoose, columnCount };

QString toQ(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

CameraRankingPanel::CameraRankingPanel(std::vector<CameraModel> catalogue, QWidget* parent)
    : QWidget(parent), catalogue_(std::move(catalogue))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    fold_ = new QToolButton(this);
    fold_->setCheckable(true);
    fold_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fold_->setArrowType(Qt::RightArrow);
    fold_->setAutoRaise(true);
    outer->addWidget(fold_);
    content_ = new QWidget(this);
    auto* inner = new QVBoxLayout(content_);
    inner->setContentsMargins(0, 0, 0, 0);
    status_ = new QLabel(content_);
    status_->setWordWrap(true);
    inner->addWidget(status_);
    table_ = new QTableWidget(0, columnCount, content_);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    table_->verticalHeader()->hide();
    table_->setTabKeyNavigation(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setSectionResizeMode(columnCamera, QHeaderView::Stretch);
    for (int c = 0; c < columnCount; ++c)
        table_->setHorizontalHeaderItem(c, new QTableWidgetItem);
    table_->setMinimumHeight(160);
    inner->addWidget(table_);
    outer->addWidget(content_);
    content_->hide();
    connect(fold_, &QToolButton::toggled, this, [this](bool open) {
        fold_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        content_->setVisible(open);
        if (open)
            start();
        else
            stop();
    });
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, &CameraRankingPanel::start);
    retranslate();
}

CameraRankingPanel::~CameraRankingPanel()
{
    stop();
}

void CameraRankingPanel::retranslate()
{
    fold_->setText(tr("Подбор камеры"));
    const QStringList headers{tr("Камера"), tr("Ответ"), tr("Кадров"), tr("Участок, м"), tr("Причина"), tr("F, мм"),
                              QString()};
    for (int c = 0; c < columnCount; ++c)
        table_->horizontalHeaderItem(c)->setText(headers[c]);
}

void CameraRankingPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !fold_)
        return;
    retranslate();
    // The causes are the core's texts: ranked again in the new language.
    if (fold_->isChecked())
        start();
}

void CameraRankingPanel::setPass(const RecalcInput& input, const CheckSettings& settings)
{
    input_ = input;
    settings_ = settings;
    if (!fold_->isChecked())
        return;
    if (catalogue_.empty())
        return start();     // nothing to rank: its message at once
    // The ranking shown is of older inputs: it goes at once, the new one waits for the pause.
    stop();
    ranking_.clear();
    fill();
    status_->setText(tr("Камеры проверяются..."));
    settle_.start();
}

void CameraRankingPanel::clear()
{
    stop();
    input_.reset();
    ranking_.clear();
    fill();
}

void CameraRankingPanel::stop()
{
    settle_.stop();
    if (job_.joinable()) {
        job_.request_stop();
        job_.join();
    }
    // What a stopped job still posts carries an old generation and is dropped.
    ++generation_;
    running_ = false;
}

void CameraRankingPanel::start()
{
    stop();
    ranking_.clear();
    fill();
    if (!input_)
        return;
    if (catalogue_.empty()) {
        status_->setText(tr("В каталоге нет камер: добавьте их файлами *.json в папку cameras рядом с файлом настроек."));
        return;
    }
    status_->setText(tr("Камеры проверяются..."));
    running_ = true;
    ++started_;
    const unsigned generation = generation_;
    job_ = std::jthread([this, input = *input_, settings = settings_, catalogue = catalogue_, generation](std::stop_token stop) {
        std::vector<CameraRank> ranked;
        try {
            ranked = rankCameras(input, settings, catalogue, stop);
        } catch (const std::exception&) {
            ranked.clear();
        }
        if (stop.stop_requested())
            return;
        QMetaObject::invokeMethod(
            this, [this, generation, ranked = std::move(ranked)]() mutable { deliver(generation, std::move(ranked)); },
            Qt::QueuedConnection);
    });
}

void CameraRankingPanel::waitForRanking()
{
    if (settle_.isActive()) {
        settle_.stop();
        start();
    }
    if (job_.joinable())
        job_.join();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void CameraRankingPanel::deliver(unsigned generation, std::vector<CameraRank> ranking)
{
    if (generation != generation_)
        return;
    running_ = false;
    ranking_ = std::move(ranking);
    fill();
}

const CameraModel* CameraRankingPanel::model(const std::string& id) const
{
    for (const CameraModel& m : catalogue_)
        if (m.id == id)
            return &m;
    return nullptr;
}

void CameraRankingPanel::fill()
{
    table_->setRowCount(0);
    buttons_.clear();
    if (!running_)
        status_->setText(ranking_.empty() ? QString()
                                          : tr("Каждая камера — при лучшей установке объектива и автоматической выдержке."));
    table_->setRowCount(static_cast<int>(ranking_.size()));
    for (int row = 0; row < table_->rowCount(); ++row) {
        const CameraRank& r = ranking_[std::size_t(row)];
        const CameraModel* m = model(r.id);
        const auto set = [&](int column, const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(align);
            table_->setItem(row, column, item);
        };
        const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
        set(columnCamera, m ? i18n::shownName(*m) : toQ(r.id));
        set(columnAnswer, r.answer.reads ? tr("читаются") : tr("не читаются"));
        set(columnFrames, toQ(formatTrimmed(r.answer.frames, 0)), right);
        set(columnStretch,
            r.answer.from && r.answer.to ? QStringLiteral("%1–%2").arg(toQ(formatFixed(*r.answer.from, 1)), toQ(formatFixed(*r.answer.to, 1)))
                                         : QStringLiteral("—"),
            right);
        set(columnCause, r.answer.reads || !r.answer.cause ? QString() : toQ(unreadableText(*r.answer.cause)));
        set(columnFocal, toQ(formatTrimmed(r.focalM * 1000, 1)), right);
        table_->item(row, columnAnswer)->setForeground(r.answer.reads ? QColor(0x1f, 0x6f, 0x2a) : QColor(0x9a, 0x10, 0x10));
        auto* choose = new QPushButton(tr("Выбрать"), table_);
        choose->setAutoDefault(false);
        choose->setAccessibleName(tr("Выбрать камеру %1").arg(m ? i18n::shownName(*m) : toQ(r.id)));
        const QString id = toQ(r.id);
        connect(choose, &QPushButton::clicked, this, [this, id] { emit cameraChosen(id); });
        table_->setCellWidget(row, columnChoose, choose);
        buttons_.push_back(choose);
    }
    table_->resizeRowsToContents();
}

}  // namespace kadrion
