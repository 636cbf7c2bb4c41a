// SPDX-License-Identifier: GPL-3.0-or-later
// The road scheme seen from above, drawn to scale from the core's scene layout: lane band,
// frame and recognition zone, recognition field, car, path, rulers and the warnings panel.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

#include <vector>

#include "canvas.h"
#include "label_place.h"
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
    // A text the scheme plans to draw: where its formula puts it, moved or left out (shown false)
    // where it would be cut or run into another.
    struct SchemeText {
        int x = 0;
        int y = 0;
        QString text;
        TextHAlign hAlign = TextHAlign::Left;
        TextVAlign vAlign = TextVAlign::Top;
        bool shown = true;
    };
    // A ruler: its line, then its ticks in drawing order, each with the index of its label or -1.
    struct RulerTick {
        QPoint from;
        QPoint to;
        int label = -1;
    };
    struct SchemeRuler {
        QPoint from;
        QPoint to;
        std::vector<RulerTick> ticks;
        std::vector<SchemeText> labels;
    };
    // The information labels; H and F stand one under the other and move together.
    struct InfoTexts {
        SchemeText offset;     // h
        SchemeText distance;   // L
        SchemeText path;       // dL
        SchemeText height;     // H
        SchemeText focal;      // F
    };
    struct PanelLine {
        int y = 0;
        QString text;
        const QFont* font = nullptr;
        QColor colour;
    };

    void drawScene(Canvas& canvas, const SceneLayout& layout, int w, int h,
                   const std::vector<PanelLine>& panel) const;
    void drawLaneBand(Canvas& canvas, const SceneLayout& layout, int w) const;
    void drawPathBands(Canvas& canvas, const SceneLayout& layout) const;
    void drawRecognitionField(Canvas& canvas, const SceneLayout& layout) const;
    void drawPathBoundaries(Canvas& canvas, const SceneLayout& layout) const;
    void drawFrameAndZoneEdges(Canvas& canvas, const SceneLayout& layout) const;
    void drawFrameSides(Canvas& canvas, const SceneLayout& layout) const;
    void drawCar(Canvas& canvas, const SceneLayout& layout) const;
    void drawRoadEdges(Canvas& canvas, const SceneLayout& layout, int w) const;
    InfoTexts infoTexts(Canvas& canvas, const SceneLayout& layout) const;
    void drawInfo(Canvas& canvas, const SceneLayout& layout, const InfoTexts& texts) const;
    void drawCamera(Canvas& canvas, const SceneLayout& layout) const;
    SchemeRuler distanceRuler(const SceneLayout& layout, int w, int h) const;
    SchemeRuler offsetRuler(const SceneLayout& layout, int w, int h) const;
    void drawRuler(Canvas& canvas, const SchemeRuler& ruler) const;
    std::vector<PanelLine> warningsPanelLines(Canvas& canvas, int h) const;
    void drawWarningsPanel(Canvas& canvas, const std::vector<PanelLine>& lines) const;

    WarningList warnings_;
    int cameraLeftFromCar_ = 0;
    bool showCar_ = true;
    bool showInfo_ = false;
    bool showPath_ = true;
};

}  // namespace kadrion
