// The road scheme seen from above, drawn to scale from the core's scene layout: lane band,
// frame and recognition zone, recognition field, car, path, rulers and the warnings panel.
#pragma once

#include "scene_layout.h"
#include "view_base.h"
#include "warnings.h"

namespace kadrion {

class CViewTop : public CViewBase {
    Q_OBJECT
public:
    explicit CViewTop(QWidget* parent = nullptr);

    // Display flags: each setter stores and schedules a paint (update()).
    void setShowCar(bool show);
    void setShowPath(bool show);
    void setShowInfo(bool show);
    void setCameraLeftFromCar(int left);   // 0 or 1 (any non-zero value counts as 1)
    bool showCar() const { return showCar_; }
    bool showPath() const { return showPath_; }
    bool showInfo() const { return showInfo_; }
    int cameraLeftFromCar() const { return cameraLeftFromCar_; }

    // The message list drawn in the warnings panel.
    WarningList& warnings() { return warnings_; }
    const WarningList& warnings() const { return warnings_; }
    // Replaces the entries and schedules a paint.
    void setWarnings(const WarningList& list);

    // The scene for the current record, client size and mirroring, as the next paint lays it out.
    SceneLayout currentLayout() const;

protected:
    void paintPicture(Canvas& canvas, int w, int h) const override;

private:
    void drawScene(Canvas& canvas, const SceneLayout& layout, int w, int h) const;
    void drawLaneBand(Canvas& canvas, const SceneLayout& layout, int w) const;
    void drawPathBands(Canvas& canvas, const SceneLayout& layout) const;
    void drawRecognitionField(Canvas& canvas, const SceneLayout& layout) const;
    void drawPathBoundaries(Canvas& canvas, const SceneLayout& layout) const;
    void drawFrameAndZoneEdges(Canvas& canvas, const SceneLayout& layout) const;
    void drawFrameSides(Canvas& canvas, const SceneLayout& layout) const;
    void drawCar(Canvas& canvas, const SceneLayout& layout) const;
    void drawRoadEdges(Canvas& canvas, const SceneLayout& layout, int w) const;
    void drawInfo(Canvas& canvas, const SceneLayout& layout) const;
    void drawCamera(Canvas& canvas, const SceneLayout& layout) const;
    void drawDistanceRuler(Canvas& canvas, const SceneLayout& layout, int w, int h) const;
    void drawOffsetRuler(Canvas& canvas, const SceneLayout& layout, int w, int h) const;
    void drawWarningsPanel(Canvas& canvas, int h) const;

    WarningList warnings_;
    int cameraLeftFromCar_ = 0;
    bool showCar_ = true;
    bool showInfo_ = false;
    bool showPath_ = true;
};

}  // namespace kadrion
