// SPDX-License-Identifier: GPL-3.0-or-later
// The feasibility map as a picture: cells coloured (and patterned, so it reads without colour)
// by the checks' answer over H up and L across (read cells in three greens by their images), axes in metres, a legend, the lens mode
// and the current installation marked. The painter serves the window's panel and kadrion-calc.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "feasibility.h"

class QFontMetrics;
class QPainter;

namespace kadrion {

// What one picture shows. `map` empty: the placeholder text instead of cells.
struct MapPicture {
    std::shared_ptr<const FeasibilityMap> map;
    MapGrid grid;                       // the axes (also while no map is there)
    std::optional<QPointF> current;     // (L, H) of the installation as typed
    QString lensText;                   // the title: lens, profile, shutter, frame rate; one line
    QString placeholder;                // shown where the cells go when there is no map
    double needed = impliedMinFrames;   // the legend's images while there is no map (the map's own after)
};

// What a cell is painted as: not read (red, crossed), read with few, more or many images
// against those needed (three greens apart in grey-scale), or invalid (grey, dotted).
enum class CellLook : std::uint8_t { no, few, more, many, invalid };

// The least whole images of each green: ceil(needed), ceil(2 needed), ceil(4 needed).
struct ReadShades {
    long long few = 1;
    long long more = 2;
    long long many = 4;
};
ReadShades readShades(double needed);
CellLook cellLook(const MapCell& cell, const ReadShades& shades);

// Where the parts go inside the area. The legend takes a second line when the widest legend a
// map can have does not fit one in the application font.
struct MapLayout {
    QRect title;
    QRect plot;
    QRect legend;
    int legendLines = 1;
};
MapLayout mapLayout(const QRect& area);

// One legend entry as placed: a swatch of a look, or the current position's mark.
struct MapLegendEntry {
    std::optional<CellLook> look;   // empty: the mark
    QString text;                   // as drawn: cut only when even the layout's lines are too narrow
    QRect mark;                     // the swatch or the mark's box
    QRect label;
};
// "не читаются", "читаются: 3–5 кадров", "6–11", "12 и больше" (for 3 needed; a green whose
// range is empty is left out), "расчёт невозможен", then "текущие H, L" with `withCurrent`.
std::vector<MapLegendEntry> mapLegend(const MapLayout& layout, const QFontMetrics& fm, double needed,
                                      bool withCurrent);

// The map's title: the installed lens (the plan's: Fo fixed in Fo mode, otherwise chosen per
// cell), the profile, the shutter and the frame rate the cells are checked with.
QString mapTitleText(const RecalcInput& input, const CheckSettings& settings);

// The cell under a point of the plot, as (row, column); nullopt outside the cells.
std::optional<std::pair<int, int>> cellAt(const MapLayout& layout, const MapGrid& grid, QPoint point);

// The tooltip of one cell: its answer ("Номера читаются: 6 кадров (нужно 5)", "Номера не
// читаются: <why>"), H and L as a click types them, then F, the readable stretch with its images
// and the worst rule with its value; for an invalid cell H, L and the pass's message.
QString cellToolTip(const FeasibilityMap& map, int row, int column);

void paintFeasibilityMap(QPainter& painter, const QRect& area, const MapPicture& picture);
QImage renderFeasibilityMap(const MapPicture& picture, QSize size);

// What the panel's worker runs for each grid: computeFeasibilityMap unless a test puts in its own.
// Returns nullopt when stopped or the grid has a problem; may throw.
using MapComputer = std::function<std::optional<FeasibilityMap>(const RecalcInput&, const CheckSettings&,
                                                                const MapGrid&, std::stop_token)>;

// The map panel: computes in the background (a coarse grid first, then the full one), shows
// the newest map only, a tooltip per cell, and a click (or Enter on the keyboard cursor) asks
// for that cell's H and L to be typed into the main window. A map that cannot be made (a grid
// with a problem, an error in the worker) is named in the panel instead of the cells.
class FeasibilityMapView : public QWidget {
    Q_OBJECT
public:
    explicit FeasibilityMapView(QWidget* parent = nullptr);
    // Stops the map being computed and waits for its thread: none outlives the panel.
    ~FeasibilityMapView() override;

    // Replaces the computation for the passes from now on (tests: one that throws or blocks).
    void setMapComputer(MapComputer computer);

    // A new pass: the map being computed is cancelled, the one shown is dropped (never a
    // picture of other inputs), and a new one is started. `current` is (L, H) as typed. A pass
    // that changes only H or L (sameMapCells), on the same grid, settings and language, keeps the
    // map shown or being computed and moves the mark alone: its cells would be the same.
    void setPass(const RecalcInput& input, const CheckSettings& settings, std::optional<QPointF> current);
    void setGrid(const MapGrid& grid);
    const MapGrid& grid() const { return picture_.grid; }

    // The map shown (empty while the first grid of a pass is still computing).
    std::shared_ptr<const FeasibilityMap> shownMap() const { return picture_.map; }
    bool refined() const { return refined_; }
    // From setPass until its job has ended, whichever way: false again after the full map, a
    // failure or a stop.
    bool computing() const { return !finished_; }
    // Why the current pass has no map (Russian), empty while none failed.
    const QString& failure() const { return failure_; }
    // Waits for the current job and hands its maps over (tests and kadrion-calc).
    void waitForMap();

    QSize sizeHint() const override { return {560, 260}; }

signals:
    // A cell was chosen: type these texts into the main window (the cell's centre rounded to
    // the grid's step, as the cell was computed).
    void cellChosen(const QString& hText, const QString& lText);
    // A map of the current pass is shown: coarse (refined false) or full.
    void mapShown(bool refined);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    // Another language: the pass is started again, so that its title and its cells' messages
    // (the core's) are made in it; a pass started since the change is already.
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void stopJob();
    void deliver(unsigned generation, std::shared_ptr<const FeasibilityMap> map, bool refined);
    // The job of `generation` has ended; `failure` says why without a full map (empty: it has one).
    void jobEnded(unsigned generation, const QString& failure);
    void choose(int row, int column);
    // The cell holding the current H and L; nullopt off the grid or without them.
    std::optional<std::pair<int, int>> currentCell(const MapGrid& g) const;

    struct Pass {
        RecalcInput input;
        CheckSettings settings;
        std::optional<QPointF> current;
        bool english = false;     // the language its texts were made in
        MapGrid grid;             // the grid its map is computed on
    };
    // The map of `pass_` serves this pass as it is: computing or shown, failed by nothing.
    bool keepsMap(const RecalcInput& input, const CheckSettings& settings, bool english) const;
    std::optional<Pass> pass_;
    MapPicture picture_;
    std::optional<std::pair<int, int>> cursor_;  // keyboard cursor (row, column) on the shown map
    MapComputer computer_;
    // Stopped through its own stop_token, the one cancel path (by setPass and the destructor).
    std::jthread job_;
    // The job of pass_ was stopped (a new computer): its map cannot be kept.
    bool jobStopped_ = true;
    unsigned generation_ = 0;
    bool refined_ = false;
    bool finished_ = true;
    QString failure_;
};

}  // namespace kadrion
