// SPDX-License-Identifier: GPL-3.0-or-later
// The checks window's life beside the main window: made when first asked for (with the
// feasibility map and the lanes under its table), shown beside the main window where the screen
// allows, hidden on the second ask, and the map started again for each new pass while shown.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

class QAction;
class QTimer;
class QWidget;

namespace kadrion {

class CameraRankingPanel;
class CameraViewPanel;
class ChecksWindow;
class FoldedPart;
class LanesPanel;
class SunPanel;
class FeasibilityMapView;
class SiteDocument;

class ChecksCompanion : public QObject {
    Q_OBJECT
public:
    // sharedActions (the site's keys) work in the checks window too.
    ChecksCompanion(QWidget& mainWindow, SiteDocument& document, QList<QAction*> sharedActions);
    ~ChecksCompanion() override;

    // None before the window was first opened.
    ChecksWindow* window() const { return window_.data(); }
    FeasibilityMapView* mapView() const { return mapView_; }
    CameraRankingPanel* rankingPanel() const { return ranking_; }
    // The sun against the camera and the camera's own view, each folded until asked for.
    SunPanel* sunPanel() const { return sun_; }
    FoldedPart* sunPart() const { return sunPart_; }
    CameraViewPanel* viewPanel() const { return view_; }
    FoldedPart* viewPart() const { return viewPart_; }

    // Shows the window beside the main window, or hides it when it is shown (button, F2).
    void toggle();
    // The same with the given desktop rectangle instead of the main window's screen's; with
    // std::nullopt the window shows where it last was.
    void toggle(std::optional<QRect> desktop);
    // Starts the map of the last pass's inputs when the window is shown.
    void refreshMap();
    void close();

signals:
    // A cell chosen on the map: its height and distance as the main window's edits take them.
    void cellChosen(const QString& hText, const QString& lText);

private:
    void create();
    // The open parts follow the last pass: the sun's year after typing pauses (a year's scan is
    // too long for every key), the camera's view at once.
    void refreshParts();
    void rescanSun();
    // The camera's view takes the lanes part's vehicle and lanes when they changed.
    void refreshScene();

    QWidget& main_;
    SiteDocument& document_;
    QList<QAction*> sharedActions_;
    QPointer<ChecksWindow> window_;
    FeasibilityMapView* mapView_ = nullptr;
    CameraRankingPanel* ranking_ = nullptr;
    SunPanel* sun_ = nullptr;
    FoldedPart* sunPart_ = nullptr;
    CameraViewPanel* view_ = nullptr;
    FoldedPart* viewPart_ = nullptr;
    QTimer* sunDelay_ = nullptr;
    LanesPanel* lanes_ = nullptr;
    QString sceneKey_;  // the vehicle and lanes the camera's view last drew
};

}  // namespace kadrion
