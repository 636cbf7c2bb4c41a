// SPDX-License-Identifier: GPL-3.0-or-later
// A part of the checks window folded under its title until asked for: a title button with an
// arrow that shows or hides the part's content. Heavy parts compute only while open.
#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace kadrion {

class FoldedPart : public QWidget {
    Q_OBJECT
public:
    // `title` gives the button's text in the shown language (asked again on a language change);
    // the part takes `content` as its child.
    FoldedPart(std::function<QString()> title, QWidget* content, QWidget* parent = nullptr);

    bool isOpen() const;
    void setOpen(bool open);
    QToolButton* foldButton() const { return fold_; }
    QWidget* content() const { return content_; }

signals:
    void opened(bool open);

protected:
    void changeEvent(QEvent* event) override;

private:
    std::function<QString()> title_;
    QToolButton* fold_ = nullptr;
    QWidget* content_ = nullptr;
};

}  // namespace kadrion
