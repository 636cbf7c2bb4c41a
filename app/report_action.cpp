// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_action.h"

#include <QAction>
#include <QWidget>

#include "notice_popup.h"
#include "report_pdf.h"
#include "site_document.h"

namespace kadrion {

ReportAction::ReportAction(QWidget& owner, SiteDocument& document)
    : QObject(&owner), owner_(owner), document_(document), chooser_(std::make_unique<DialogReportFileChooser>())
{
    action_ = new QAction(&owner_);
    retranslate();
    connect(action_, &QAction::triggered, this, [this] { save(); });
}

void ReportAction::retranslate() { action_->setText(tr("Отчёт PDF…")); }

ReportAction::~ReportAction() = default;

void ReportAction::setChooser(std::unique_ptr<SaveFileChooser> chooser)
{
    if (chooser)
        chooser_ = std::move(chooser);
}

SaveResult ReportAction::save()
{
    ReportContent content;
    // The open site by its name (or its file's), else the comment as typed.
    content.siteName = document_.isOpen() ? document_.displayName() : document_.site().name;
    if (document_.lastInput())
        content.input = *document_.lastInput();
    content.result = document_.lastResult();
    // What the checks window shows: the document's choices, the profile named or the first.
    content.checkSettings = document_.checkSettings();
    if (content.result.ok)
        content.checks = document_.checkResult();
    // The frame check the site keeps, read against this pass.
    if (content.result.ok && document_.site().frame && document_.lastGoodRecord()) {
        const data::SiteFrame& f = *document_.site().frame;
        content.frameCheck =
            reportFrameCheck(*document_.lastGoodRecord(), document_.lastGoodTyped().value_or(*document_.lastGoodRecord()),
                             content.checkSettings, f.image, f.corners, f.imageWidth, f.imageRows);
    }
    if (hook_)
        hook_(content);
    return saveReportPdf(std::move(content), &owner_, *chooser_, clock_, [](const QString& text) { showNotice(text); },
                         document_.isOpen());
}

}  // namespace kadrion
