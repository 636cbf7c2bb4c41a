#include "view_stats.h"

#include <QFontMetrics>

#include "canvas.h"
#include "stats_text.h"

namespace kadrion {

namespace {

constexpr int labelX = 10;
constexpr int headingY = 4;
constexpr int firstRowGap = 8;   // the first row stands a line height + 8 px down
constexpr int rowGap = 2;        // further rows: a line height + 2 px apart
constexpr int shiftedValueOffset = 20;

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
        canvas.textOut(labelX, headingY, QString::fromUtf8(statsHeading));
    }

    // A text's height is its font's cell height, whatever the text.
    const int lineHeight = QFontMetrics(normalFont()).height();
    auto rowY = [lineHeight](int row) { return lineHeight + firstRowGap + row * (lineHeight + rowGap); };
    const auto rows = statsRows(record_);
    const int valueX = (w * 25) / 32;
    Canvas::Scope scope(canvas);
    canvas.selectFont(normalFont());
    // All labels first: a value's opaque cell covers a label that runs into its column.
    for (int k = 0; k < statsRowCount; ++k)
        canvas.textOut(labelX, rowY(k), QString::fromStdString(rows[k].label));
    for (int k = 0; k < statsRowCount; ++k) {
        const StatsRow& row = rows[k];
        const int x = row.shiftedLeft ? valueX - shiftedValueOffset : valueX;
        canvas.textOut(x, rowY(k), QString::fromStdString(row.value));
    }

    drawViewFrame(canvas, w, h);
}

}  // namespace kadrion
