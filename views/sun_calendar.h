// SPDX-License-Identifier: GPL-3.0-or-later
// The year's sun against the camera as a calendar: the days of the year across, the local time
// of day up, each kind of glare its own colour and hatching (so it reads without colour), the
// months and hours along the axes and a legend. The layout is a value (SunCalendarLayout) the
// paint draws and the tests measure; the painter serves the window's panel and kadrion-calc.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "label_place.h"
#include "sun_glare.h"

class QFontMetrics;
class QPainter;

namespace kadrion {

// How each kind is painted: the order here is the drawing order (the wide backlit band first,
// the sun in the frame last, on top).
struct GlareLook {
    GlareKind kind;
    QColor colour;
    Qt::BrushStyle hatch;
};
const std::array<GlareLook, glareKindCount>& glareLooks();
const GlareLook& glareLook(GlareKind kind);

// One text of the picture and the cell it fills.
struct CalendarText {
    QString text;
    LabelBox box;
    TextHAlign hAlign = TextHAlign::Left;
};

struct SunCalendarLayout {
    QRect plot;                             // days across, 0:00 at the bottom, 24:00 at the top
    std::vector<CalendarText> texts;        // months, hours, the legend's words, the placeholder
    std::array<QRect, glareKindCount> swatches{};   // the legend's samples, in glareLooks() order
    int days = 365;
    int slotsPerDay = 288;

    // The plot's pixels of one day's column and of a run of slots in it.
    QRect cell(int day, int fromSlot, int toSlot) const;
};
// The layout in `area` for a year of `days` days and `slotsPerDay` steps a day, texts measured
// with `metrics`; `placeholder` non-empty: shown in the plot instead of the cells.
SunCalendarLayout sunCalendarLayout(const QRect& area, const QFontMetrics& metrics, int days, int slotsPerDay,
                                    const QString& placeholder = {});

// Paints the year (or the placeholder) into the layout.
void paintSunCalendar(QPainter& painter, const SunCalendarLayout& layout, const GlareYear* year);

// The calendar drawn alone into an image of `size` (kadrion-calc's --sun-calendar).
QImage sunCalendarImage(const GlareYear& year, QSize size, const QFont& font);

// The widget: setYear shows a year, clearYear the placeholder.
class SunCalendar : public QWidget {
    Q_OBJECT
public:
    explicit SunCalendar(QWidget* parent = nullptr);
    void setYear(const GlareYear& year);
    void clearYear(const QString& placeholder);
    const GlareYear* year() const { return year_.get(); }
    SunCalendarLayout layout() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<const GlareYear> year_;
    QString placeholder_;
};

}  // namespace kadrion
