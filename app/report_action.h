// SPDX-License-Identifier: GPL-3.0-or-later
// "Отчёт PDF…": the last pass of the open document, its site's name and its check result as an
// A4 report, saved through the one save flow.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

#include "save_flow.h"

class QAction;
class QWidget;

namespace kadrion {

class SiteDocument;
struct ReportContent;

class ReportAction : public QObject {
    Q_OBJECT
public:
    ReportAction(QWidget& owner, SiteDocument& document);
    ~ReportAction() override;

    QAction* action() const { return action_; }
    // The action's text in the language shown now.
    void retranslate();
    // Seams: the save dialog and the clock that dates the report and its proposed name.
    void setChooser(std::unique_ptr<SaveFileChooser> chooser);
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // Adds what other windows hold to the content before it is written (the lanes, when open).
    void setContentHook(std::function<void(ReportContent&)> hook) { hook_ = std::move(hook); }
    // Asks where and writes the report; the notice popup tells the outcome.
    SaveResult save();

private:
    QWidget& owner_;
    SiteDocument& document_;
    QAction* action_ = nullptr;
    std::unique_ptr<SaveFileChooser> chooser_;
    Clock clock_;
    std::function<void(ReportContent&)> hook_;
};

}  // namespace kadrion
