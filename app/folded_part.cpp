// SPDX-License-Identifier: GPL-3.0-or-later
#include "folded_part.h"

#include <QEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace kadrion {

FoldedPart::FoldedPart(std::function<QString()> title, QWidget* content, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), content_(content)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    fold_ = new QToolButton(this);
    fold_->setCheckable(true);
    fold_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fold_->setArrowType(Qt::RightArrow);
    fold_->setAutoRaise(true);
    fold_->setText(title_());
    outer->addWidget(fold_);
    content_->setParent(this);
    content_->setVisible(false);
    outer->addWidget(content_);
    connect(fold_, &QToolButton::toggled, this, [this](bool open) {
        fold_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        content_->setVisible(open);
        emit opened(open);
    });
}

bool FoldedPart::isOpen() const
{
    return fold_->isChecked();
}

void FoldedPart::setOpen(bool open)
{
    fold_->setChecked(open);
}

void FoldedPart::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && fold_)
        fold_->setText(title_());
    QWidget::changeEvent(event);
}

}  // namespace kadrion
