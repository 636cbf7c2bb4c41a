// SPDX-License-Identifier: GPL-3.0-or-later
// The computed parameters table: heading, eight rows of label and value, empty picture.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include <algorithm>
#include <array>

#include "stats_text.h"
#include "view_stats.h"
#include "view_test_support.h"

namespace kadrion {
namespace {

using test::Drawn;
using test::drawView;

using namespace test::colours;
constexpr int W = 351;
constexpr int H = 257;

// Row tops: a 15 px cell, the first row 15 + 8 down, the others 15 + 2 apart.
constexpr std::array<int, statsRowCount> rowTops{23, 40, 57, 74, 91, 108, 125, 142};
constexpr int valueX = 274;          // 25/32 of 351
constexpr int shiftedValueX = 254;   // the angle rows, 20 px left of the value column

CalcRecord sampleRecord()
{
    CalcRecord r{};
    r.F = 0.0123;
    r.digitRate = 23;
    r.exposure = 0.002;
    r.dL = 7.4;
    r.alpha = 0.1;
    r.beta = 0.2;
    r.viewAngleH = 0.3;
    r.viewAngleV = 0.25;
    r.fieldOpt = 2.5;
    r.plateOptPx = 159.5;
    return r;
}

TEST(StatsView, WithoutRecordShowsBackgroundAndFrameOnly)
{
    CViewStats view;
    const Drawn d = drawView(view, W, H);
    EXPECT_TRUE(d.texts.empty());
    EXPECT_TRUE(test::interiorIs(d.image, background));
    EXPECT_EQ(d.at(0, 0), frameGrey);
    EXPECT_EQ(d.at(W - 1, H - 1), frameGrey);
    // The same through the widget's own buffered paint.
    EXPECT_EQ(renderView(view, QSize(W, H)), d.image);
}

TEST(StatsView, RowsStandOnTheirLinesWithValuesInTheValueColumn)
{
    CViewStats view;
    const CalcRecord r = sampleRecord();
    view.setRecord(r);
    const Drawn d = drawView(view, W, H);

    const auto heading = d.find(QStringLiteral("Вычисленные параметры:"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->x, 10);
    EXPECT_EQ(heading->y, 4);
    EXPECT_TRUE(heading->font.underline());

    const auto rows = statsRows(r);
    for (int k = 0; k < statsRowCount; ++k) {
        SCOPED_TRACE(k);
        const auto label = d.find(QString::fromStdString(rows[k].label));
        const auto value = d.find(QString::fromStdString(rows[k].value));
        ASSERT_TRUE(label && value);
        EXPECT_EQ(label->x, 10);
        EXPECT_EQ(label->y, rowTops[k]);
        EXPECT_EQ(value->y, rowTops[k]);
        // A value the frame would cut ends a 2 px gap inside it instead (the sample's view angles).
        const int width = QFontMetrics(view.normalFont()).horizontalAdvance(value->text);
        EXPECT_EQ(value->x, std::min(rows[k].shiftedLeft ? shiftedValueX : valueX, W - 3 - width));
        EXPECT_FALSE(label->font.underline());
    }
    for (const test::TextDraw& t : d.texts) {
        EXPECT_EQ(t.colour, textBlue);
        EXPECT_EQ(t.mode, BackgroundMode::Opaque);
        EXPECT_EQ(t.hAlign, TextHAlign::Left);
        EXPECT_EQ(t.vAlign, TextVAlign::Top);
    }
    EXPECT_EQ(d.texts.size(), 1u + 2u * statsRowCount);
}

TEST(StatsView, ShowsTheRecordsValuesAsFormatted)
{
    CViewStats view;
    view.setRecord(sampleRecord());
    const Drawn d = drawView(view, W, H);
    for (const char* text : {"12.3 мм", "23", "1/500 сек", "7.4 м", "5.7 (H) 11.5 (V)", "2.50 м", "160 пикс"})
        EXPECT_TRUE(d.find(QString::fromUtf8(text))) << text;
}

TEST(StatsView, RowInkFillsEachRowBand)
{
    CViewStats view;
    view.setRecord(sampleRecord());
    const QImage image = renderView(view, QSize(W, H));
    auto inkIn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += image.pixelColor(x, y) != background;
        return n;
    };
    for (int k = 0; k < statsRowCount; ++k) {
        const int y = rowTops[k];
        EXPECT_GT(inkIn(10, 120, y, y + 15), 30) << "label of row " << k;
        EXPECT_GT(inkIn(shiftedValueX, W - 2, y, y + 15), 10) << "value of row " << k;
    }
    // Below the last row (142 + 15 + 2) the table is empty.
    EXPECT_EQ(inkIn(2, W - 2, 159, H - 2), 0);
}

}  // namespace
}  // namespace kadrion
