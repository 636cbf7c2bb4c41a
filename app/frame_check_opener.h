// SPDX-License-Identifier: GPL-3.0-or-later
// The window "Проверка по кадру" of one site document: made when first asked for (from the checks
// window or the main window's background menu), its plan the document's last good pass and check
// settings, followed on every pass; it opens on the frame check the site keeps, and "Сохранить в
// площадку" puts the frame check into the site and saves it.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

#include "frame_check_window.h"
#include "site_file.h"

class QWidget;

namespace kadrion {

class SiteDocument;

class FrameCheckOpener : public QObject {
    Q_OBJECT
public:
    // The document's own opener, made on first use (one window per document wherever it is asked
    // for).
    static FrameCheckOpener& of(SiteDocument& document);
    ~FrameCheckOpener() override;

    // Saves the open site (asks where while none is open); false when not saved. Without one the
    // frame check only goes into the document, which then differs from its file.
    void setSiteSaver(std::function<bool()> save) { save_ = std::move(save); }

    // Shows and raises the window, made the first time as a window of from's top-level window.
    void open(QWidget* from);
    // None before the first open.
    FrameCheckWindow* window() const { return window_.data(); }

    // The frame check as the site keeps it; none while the window has fewer than four corners.
    static std::optional<data::SiteFrame> siteFrame(const FrameCheckWindow& window);

private:
    explicit FrameCheckOpener(SiteDocument& document);
    void followPass();
    void restore();
    void keepInSite();

    SiteDocument& document_;
    QPointer<FrameCheckWindow> window_;
    std::function<bool()> save_;
};

}  // namespace kadrion
