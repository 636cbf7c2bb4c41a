// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks_companion.h"

#include <QAction>
#include <QComboBox>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "camera_ranking_panel.h"
#include "camera_view_panel.h"
#include "checks_window.h"
#include "feasibility_view.h"
#include "folded_part.h"
#include "lanes_panel.h"
#include "plate_view.h"
#include "site_document.h"
#include "sun_panel.h"
#include "text_rules.h"
#include "vehicle_data.h"
#include "window_frame.h"

namespace kadrion {

namespace {

// The checks window's first size, pixels.
constexpr QSize checksWindowSizePx{880, 640};
// The feasibility map panel below the table adds this much height, pixels.
constexpr int mapPanelHeightPx = 300;
// The sun's year is scanned again this long after the last change: a scan takes about a tenth
// of a second, too long for every typed character.
constexpr int sunRescanDelayMs = 300;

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
    lanes_ = new LanesPanel(*window_, data::loadVehicleData(data::userVehiclesFolder()).classes, window_);
    window_->panelArea()->addWidget(lanes_);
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

    // The sun against the camera: the site's place and heading typed there go into the site.
    sun_ = new SunPanel;
    sunPart_ = new FoldedPart([] { return tr("Солнце"); }, sun_, window_);
    sunPart_->setObjectName(QStringLiteral("checksSun"));
    window_->panelArea()->addWidget(sunPart_);
    sun_->setPlace(document_.site().place);
    connect(sun_, &SunPanel::placeEdited, &document_, &SiteDocument::setPlace);
    sunDelay_ = new QTimer(this);
    sunDelay_->setSingleShot(true);
    sunDelay_->setInterval(sunRescanDelayMs);
    connect(sunDelay_, &QTimer::timeout, this, &ChecksCompanion::rescanSun);
    // The camera's own picture along the track.
    view_ = new CameraViewPanel;
    viewPart_ = new FoldedPart([] { return tr("Вид с камеры"); }, view_, window_);
    viewPart_->setObjectName(QStringLiteral("checksCameraView"));
    window_->panelArea()->addWidget(viewPart_);
    connect(window_, &ChecksWindow::checked, this, &ChecksCompanion::refreshParts);
    // The lanes part's choices run no pass: the view takes them as they change.
    connect(&document_, &SiteDocument::changed, this, &ChecksCompanion::refreshScene);
    connect(lanes_->classBox(), &QComboBox::currentIndexChanged, this, &ChecksCompanion::refreshScene);
    connect(sunPart_, &FoldedPart::opened, this, [this](bool open) {
        if (open)
            rescanSun();
    });
    connect(viewPart_, &FoldedPart::opened, this, [this](bool open) {
        if (open)
            refreshParts();
    });
    // A site opened or a step undone puts another place back.
    const auto placeBack = [this] {
        if (sun_ && !(sun_->place() == document_.site().place)) {
            sun_->setPlace(document_.site().place);
            if (sunPart_->isOpen())
                rescanSun();
        }
    };
    connect(&document_, &SiteDocument::choicesReplaced, this, placeBack);
    connect(&document_, &SiteDocument::choicesRestored, this, placeBack);
}

void ChecksCompanion::refreshParts()
{
    if (sunPart_ && sunPart_->isOpen())
        sunDelay_->start();
    if (viewPart_ && viewPart_->isOpen()) {
        refreshScene();
        if (document_.lastPassOk() && document_.lastGoodRecord() && document_.lastGoodTyped())
            view_->setPass(*document_.lastGoodRecord(), *document_.lastGoodTyped(), document_.checkSettings());
    }
}

void ChecksCompanion::refreshScene()
{
    // The lanes and the vehicle of the lanes part, as the site holds them.
    if (!lanes_ || !viewPart_ || !viewPart_->isOpen())
        return;
    const std::optional<std::size_t> k = lanes_->chosenClass();
    const VehicleClass vehicle = k ? lanes_->classes()[*k] : ViewScene{}.vehicle;
    const LaneSettings lanes = document_.checkChoices().lanes.settings();
    // Drawn again only when the scene changed (a pass draws the view anyway).
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(QString::fromStdString(vehicle.id))
                            .arg(lanes.count)
                            .arg(lanes.edgeM ? QString::number(*lanes.edgeM, 'g', 17) : QString())
                            .arg(lanes.plateHeightM ? QString::number(*lanes.plateHeightM, 'g', 17) : QString());
    if (key != sceneKey_) {
        sceneKey_ = key;
        view_->setScene(vehicle, lanes);
    }
}

void ChecksCompanion::rescanSun()
{
    sunDelay_->stop();
    if (!sun_)
        return;
    if (document_.lastPassOk() && document_.lastGoodRecord() && document_.lastGoodTyped())
        sun_->setCamera(*document_.lastGoodRecord(), *document_.lastGoodTyped(), document_.checkSettings());
    else
        sun_->clearCamera();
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
