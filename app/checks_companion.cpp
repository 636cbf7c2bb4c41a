#include "checks_companion.h"

#include <QAction>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "camera_ranking_panel.h"
#include "checks_window.h"
#include "feasibility_view.h"
#include "lanes_panel.h"
#include "site_document.h"
#include "text_rules.h"
#include "vehicle_data.h"
#include "window_frame.h"

namespace kadrion {

namespace {

// The checks window's first size, pixels.
constexpr QSize checksWindowSizePx{880, 640};
// The feasibility map panel below the table adds this much height, pixels.
constexpr int mapPanelHeightPx = 300;

}  // namespace

ChecksCompanion::ChecksCompanion(QWidget& mainWindow, SiteDocument& document, QList<QAction*> sharedActions)
    : QObject(&mainWindow), main_(mainWindow), document_(document), sharedActions_(std::move(sharedActions))
{
}

ChecksCompanion::~ChecksCompanion()
{
    // A window of its own (no parent, so never held above the main window): it goes with it.
    delete window_.data();
}

void ChecksCompanion::create()
{
    // A normal top-level window beside the main one: a parent would keep it above the main window
    // and take the clicks meant for it.
    window_ = new ChecksWindow(document_, nullptr);
    // The site's keys work there too: Ctrl+S saves the choices made in it.
    window_->addActions(sharedActions_);
    // The feasibility map below the table: follows every refresh of the checks (a pass or a
    // changed choice, only while the window is shown); a chosen cell goes to the main window.
    mapView_ = new FeasibilityMapView(window_);
    mapView_->setMinimumSize(360, 240);
    window_->panelArea()->addWidget(mapView_);
    connect(window_, &ChecksWindow::checked, this, [this] { refreshMap(); });
    connect(mapView_, &FeasibilityMapView::cellChosen, this, &ChecksCompanion::cellChosen);
    // A change of H and L is typed into the main window as a map click is.
    connect(window_, &ChecksWindow::placeChosen, this, &ChecksCompanion::cellChosen);
    // Lanes and the vehicles in the way, folded under the map until asked for.
    window_->panelArea()->addWidget(
        new LanesPanel(*window_, data::loadVehicleData(data::userVehiclesFolder()).classes, window_));
    // Which of the catalogue's cameras reads here, folded too; «Выбрать» makes one the installed camera.
    ranking_ = new CameraRankingPanel(document_.cameraData().cameras, window_);
    window_->panelArea()->addWidget(ranking_);
    connect(window_, &ChecksWindow::checked, this, [this] {
        if (const std::optional<RecalcInput>& last = document_.lastInput(); last && document_.lastPassOk())
            ranking_->setPass(*last, document_.checkSettings());
        else
            ranking_->clear();
    });
    connect(ranking_, &CameraRankingPanel::cameraChosen, window_, &ChecksWindow::chooseCamera);
}

void ChecksCompanion::toggle()
{
    const QScreen* screen = main_.screen();
    toggle(screen ? std::optional<QRect>(screen->availableGeometry()) : std::nullopt);
}

void ChecksCompanion::toggle(std::optional<QRect> desktop)
{
    if (window_ && window_->isVisible()) {
        window_->hide();
        return;
    }
    if (!window_)
        create();
    if (desktop) {
        // Frames meet frames: the main window's frame is the input and the checks window's frame,
        // title bar and borders included, goes where the placement says.
        showAtFrameGeometry(*window_, checksWindowGeometry(main_.frameGeometry(), *desktop,
                                                           checksWindowSizePx + QSize(0, mapPanelHeightPx)));
    } else {
        window_->show();
    }
    window_->raise();
    window_->activateWindow();
}

void ChecksCompanion::refreshMap()
{
    const std::optional<RecalcInput>& last = document_.lastInput();
    if (!mapView_ || !window_ || !window_->isVisible() || !last)
        return;
    const DialogInputs& in = last->inputs;
    const double H = parseReal(commasToPoints(in.hStandText));
    const double L = parseReal(commasToPoints(in.lText));
    mapView_->setPass(*last, document_.checkSettings(), QPointF(L, H));
}

void ChecksCompanion::close()
{
    if (window_)
        window_->close();
}

}  // namespace kadrion
