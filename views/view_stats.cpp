#include "view_stats.h"

#include "canvas.h"
#include "stats_text.h"

namespace kadrion {

namespace {

constexpr int labelX = 10;
constexpr int headingY = 4;
constexpr int firstRowGap = 8;   // first row: line height + 8
constexpr int rowGap = 2;        // further rows: line height + 2 apart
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

    int a = 0;
    {
        Canvas::FontScope font(canvas, normalFont());
        a = canvas.textExtent(QStringLiteral("asd")).height();
    }
    {
        Canvas::FontScope font(canvas, underlineFont());
        canvas.textOut(labelX, headingY, QString::fromUtf8(statsHeading));
    }

    const auto rows = statsRows(record_);
    const int xv = (w * 25) / 32;
    auto rowY = [a](int k) { return a + firstRowGap + (k - 1) * (a + rowGap); };
    {
        Canvas::FontScope font(canvas, normalFont());
        for (int k = 1; k <= statsRowCount; ++k)
            canvas.textOut(labelX, rowY(k), QString::fromStdString(rows[k - 1].label));
    }
    {
        Canvas::FontScope font(canvas, normalFont());
        for (int k = 1; k <= statsRowCount; ++k) {
            const StatsRow& row = rows[k - 1];
            const int x = row.shiftedLeft ? xv - shiftedValueOffset : xv;
            canvas.textOut(x, rowY(k), QString::fromStdString(row.value));
        }
    }

    drawViewFrame(canvas, w, h);
}

}  // namespace kadrion
