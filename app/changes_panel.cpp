// SPDX-License-Identifier: GPL-3.0-or-later
#include "changes_panel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <exception>

namespace kadrion {

namespace {

QString toQ(const std::string& s)
{
    return QString::fromStdString(s);
}

}  // namespace

ChangesPanel::ChangesPanel(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    heading_ = new QLabel(this);
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    layout->addWidget(heading_);
    status_ = new QLabel(this);
    layout->addWidget(status_);
    rows_ = new QVBoxLayout;
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(2);
    layout->addLayout(rows_);
    settle_.setSingleShot(true);
    settle_.setInterval(settleMs);
    connect(&settle_, &QTimer::timeout, this, &ChangesPanel::start);
    QWidget::hide();
}

ChangesPanel::~ChangesPanel()
{
    stop();
}

void ChangesPanel::stop()
{
    settle_.stop();
    input_.reset();
    if (job_.joinable()) {
        job_.request_stop();
        job_.join();
    }
    // Whatever the stopped search still posts carries an old generation and is dropped.
    ++generation_;
    searching_ = false;
}

void ChangesPanel::clear()
{
    stop();
    show({});
    QWidget::hide();
}

void ChangesPanel::setPass(const RecalcInput& input, const CheckSettings& settings, bool reads)
{
    if (reads)
        return clear();
    // Straight to "searching", never through hidden: each hide and show lays the whole checks
    // window out again, once per typed character.
    stop();
    removeRows();
    changes_.clear();
    heading_->setText(tr("Что изменить:"));
    status_->setText(tr("Ищу, что изменить..."));
    status_->show();
    QWidget::show();
    searching_ = true;
    input_ = input;
    settings_ = settings;
    settle_.start();
}

void ChangesPanel::start()
{
    if (!input_)
        return;
    const RecalcInput input = std::move(*input_);
    input_.reset();
    ++started_;
    const unsigned generation = generation_;
    job_ = std::jthread([this, input, settings = settings_, generation](std::stop_token stopToken) {
        std::vector<CheckChange> found;
        try {
            found = suggestChanges(input, settings, MapGrid{}, stopToken);
        } catch (const std::exception&) {
            found.clear();  // nothing to offer rather than a half search
        }
        if (stopToken.stop_requested())
            return;
        QMetaObject::invokeMethod(
            this, [this, generation, found = std::move(found)]() mutable { deliver(generation, std::move(found)); },
            Qt::QueuedConnection);
    });
}

void ChangesPanel::waitForChanges()
{
    if (settle_.isActive()) {
        settle_.stop();
        start();
    }
    if (job_.joinable())
        job_.join();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void ChangesPanel::deliver(unsigned generation, std::vector<CheckChange> changes)
{
    if (generation != generation_)
        return;     // changes of a pass since replaced
    searching_ = false;
    show(changes);
    emit changesShown();
}

void ChangesPanel::removeRows()
{
    for (QWidget* w : rowWidgets_)
        delete w;
    rowWidgets_.clear();
    buttons_.clear();
}

void ChangesPanel::show(const std::vector<CheckChange>& changes)
{
    removeRows();
    changes_ = changes;
    status_->setText(changes.empty() ? tr("Изменений, при которых номера читаются, не найдено.") : QString());
    status_->setVisible(changes.empty());
    for (const CheckChange& c : changes_) {
        auto* row = new QWidget(this);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* text = new QLabel(toQ(c.text), row);
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        line->addWidget(text, 1);
        if (!c.steps.empty()) {
            auto* apply = new QPushButton(tr("Применить"), row);
            apply->setAccessibleName(tr("Применить: %1").arg(toQ(c.text)));
            apply->setAutoDefault(false);
            const std::vector<ChangeStep> steps = c.steps;
            connect(apply, &QPushButton::clicked, this, [this, steps] { emit stepsChosen(steps); });
            line->addWidget(apply, 0, Qt::AlignTop);
            buttons_.push_back(apply);
        }
        rows_->addWidget(row);
        row->show();    // a layout shows a new child only once the event loop runs
        rowWidgets_.push_back(row);
    }
}

}  // namespace kadrion
