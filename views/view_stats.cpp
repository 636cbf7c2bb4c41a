// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_stats.h"

#include <QFontMetrics>

#include <optional>
#include <span>

#include "canvas.h"
#include "label_place.h"
#include "stats_text.h"
#include "text.h"

namespace kadrion {

namespace {

constexpr int labelX = 10;
constexpr int headingY = 4;
constexpr int firstRowGap = 8;   // the first row stands a line height + 8 px down
constexpr int rowGap = 2;        // further rows: a line height + 2 px apart
constexpr int shiftedValueOffset = 20;
constexpr int frameGap = 2;      // least gap between a value and the frame or its label

}  // namespace

CViewStats::CViewStats(QWidget* parent)
    : CViewBase(parent)
{
}

void CViewStats::paintPicture(Canvas& canvas, int w, int h) const
{
    fillBackground(canvas, w, h);
    if (!hasRecord_) {
        drawViewFrame(canvas, w, h);
        return;
    }

    // Opaque texts on the background colour: each text's cell is filled behind it.
    canvas.setBackgroundMode(BackgroundMode::Opaque);
    canvas.setBackgroundColour(backgroundColour());
    canvas.setTextAlign(TextHAlign::Left, TextVAlign::Top);
    canvas.setTextColour(textColour());

    {
        Canvas::Scope scope(canvas);
        canvas.selectFont(underlineFont());
        // The core keeps the heading in its "Stats" texts; it is worded when drawn.
        canvas.textOut(labelX, headingY, QString::fromStdString(text::translate("Stats", statsHeading)));
    }

    // A text's height is its font's cell height, whatever the text.
    const int lineHeight = QFontMetrics(normalFont()).height();
    auto rowY = [lineHeight](int row) { return lineHeight + firstRowGap + row * (lineHeight + rowGap); };
    const auto rows = statsRows(record_);
    const int valueX = (w * 25) / 32;
    {
        Canvas::Scope scope(canvas);
        canvas.selectFont(normalFont());
        // All labels first: a value's opaque cell covers a label that runs into its column.
        for (int k = 0; k < statsRowCount; ++k)
            canvas.textOut(labelX, rowY(k), QString::fromStdString(rows[k].label));
    }
    {
        // A value the frame would cut moves left along its row to end a small gap inside the
        // frame, as long as it stays clear of its label; otherwise it is left out.
        Canvas::Scope scope(canvas);
        canvas.selectFont(normalFont());
        const LabelBox inside{1, 1, w - 1 - frameGap, h - 1};
        for (int k = 0; k < statsRowCount; ++k) {
            const StatsRow& row = rows[k];
            const QString value = QString::fromStdString(row.value);
            const QString label = QString::fromStdString(row.label);
            const int x = row.shiftedLeft ? valueX - shiftedValueOffset : valueX;
            const LabelBox cell = textCell(x, rowY(k), canvas.textExtent(value), TextHAlign::Left, TextVAlign::Top);
            const LabelBox labelCell = textCell(labelX, rowY(k), canvas.textExtent(label), TextHAlign::Left,
                                                TextVAlign::Top).widened(frameGap);
            const std::optional<LabelShift> shift =
                cell.right <= inside.right ? LabelShift{}
                                           : nearestClearShift(cell, inside, std::span(&labelCell, 1),
                                                               LabelFreedom::Horizontal);
            if (shift)
                canvas.textOut(x + shift->dx, rowY(k), value);
        }
    }

    drawViewFrame(canvas, w, h);
}

}  // namespace kadrion
