// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame_check_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <cmath>

#include "frame_check_window.h"
#include "site_document.h"

namespace kadrion {

namespace {

// The site file keeps corners to a hundredth of a pixel: kept so here, the site read back is the
// site saved.
FramePixel keptPixel(const FramePixel& p)
{
    return {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100};
}

}  // namespace

FrameCheckOpener::FrameCheckOpener(SiteDocument& document) : QObject(&document), document_(document)
{
    setObjectName(QStringLiteral("frameCheckOpener"));
    connect(&document_, &SiteDocument::recalculated, this, &FrameCheckOpener::followPass);
    // Another site opened: its own frame check, if it keeps one.
    connect(&document_, &SiteDocument::choicesReplaced, this, &FrameCheckOpener::restore);
}

// A window made with no main window to own it goes with its document.
FrameCheckOpener::~FrameCheckOpener()
{
    if (window_ && !window_->parentWidget())
        delete window_.data();
}

FrameCheckOpener& FrameCheckOpener::of(SiteDocument& document)
{
    if (auto* existing = document.findChild<FrameCheckOpener*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new FrameCheckOpener(document);
}

void FrameCheckOpener::open(QWidget* from)
{
    if (!window_) {
        QWidget* top = from ? from->window() : nullptr;
        while (top && top->parentWidget())
            top = top->parentWidget()->window();
        window_ = new FrameCheckWindow(document_.lastGoodRecord().value_or(CalcRecord{}),
                                       document_.lastGoodTyped().value_or(CalcRecord{}), document_.checkSettings(),
                                       top);
        window_->setAttribute(Qt::WA_DeleteOnClose, false);
        connect(window_, &FrameCheckWindow::saveRequested, this, &FrameCheckOpener::keepInSite);
        restore();
    }
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void FrameCheckOpener::followPass()
{
    if (window_ && document_.lastGoodRecord())
        window_->setPlan(*document_.lastGoodRecord(), document_.lastGoodTyped().value_or(*document_.lastGoodRecord()),
                         document_.checkSettings());
}

void FrameCheckOpener::restore()
{
    if (!window_)
        return;
    followPass();
    const std::optional<data::SiteFrame>& kept = document_.site().frame;
    if (!kept)
        return;
    // A frame that is no longer where it was: the corners would be read against the wrong size.
    if (!window_->openFrame(kept->image))
        return;
    window_->setCorners(kept->corners);
}

std::optional<data::SiteFrame> FrameCheckOpener::siteFrame(const FrameCheckWindow& window)
{
    if (window.corners().size() != plateCornerCount)
        return std::nullopt;
    data::SiteFrame frame;
    frame.image = window.framePath();
    const QImage& image = window.view()->frame();
    frame.imageWidth = image.isNull() ? 0 : image.width();
    frame.imageRows = image.isNull() ? 0 : image.height();
    for (const FramePixel& p : window.corners())
        frame.corners.push_back(keptPixel(p));
    const FrameVerification& v = window.verification();
    if (v.ok()) {
        const PlateGeometry& g = v.pose.measured;
        frame.result = data::SiteFrameResult{g.platePx,      g.charPx,        g.slant,   g.heightAbovePlate,
                                             g.along,        g.offset,        g.verticalDeg, g.horizontalDeg,
                                             g.tiltDeg,      g.rollDeg,       v.pose.ambiguous, v.worstStatus()};
    }
    return frame;
}

void FrameCheckOpener::keepInSite()
{
    if (!window_)
        return;
    std::optional<data::SiteFrame> frame = siteFrame(*window_);
    if (!frame)
        return;
    // The corners as the file keeps them, so that what is shown is what is saved.
    window_->setCorners(frame->corners);
    frame = siteFrame(*window_);
    document_.setFrame(frame);
    // The notes are made again when the language changes.
    if (!save_) {
        window_->showNote([] { return tr("Проверка по кадру внесена в площадку; сохраните площадку (Ctrl+S)."); });
        return;
    }
    if (save_()) {
        const QString path = QDir::toNativeSeparators(document_.path());
        window_->showNote([path] { return tr("Проверка по кадру сохранена в площадке «%1».").arg(path); });
    } else {
        window_->showNote(
            [] { return tr("Площадка не сохранена: проверка по кадру внесена в неё, но не записана в файл."); });
    }
}

}  // namespace kadrion
