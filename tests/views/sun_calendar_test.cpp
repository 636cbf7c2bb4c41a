// SPDX-License-Identifier: GPL-3.0-or-later
// The sun's calendar: pixels where the layout puts a year's glare, each kind in its colour over
// its pale ground, nothing where there is none; the kinds apart in grey and in hatching; every
// text whole inside the picture and apart from the others at small and large sizes.
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

#include "sun_calendar.h"

namespace kadrion {
namespace {

// A year with the sun in frame on days 30-60 from 8:00 to 10:00 and backlit on days 200-250
// from 16:40 to 19:10.
GlareYear sampleYear()
{
    GlareYear y;
    y.year = 2026;
    y.days = 365;
    y.stepS = 300;
    y.slotsPerDay = 288;
    y.valid = true;
    y.cells.assign(365 * 288, 0);
    for (int d = 30; d <= 60; ++d)
        for (int s = 96; s < 120; ++s)
            y.cells[d * 288 + s] |= glareBit(GlareKind::inFrame);
    for (int d = 200; d <= 250; ++d)
        for (int s = 200; s < 230; ++s)
            y.cells[d * 288 + s] |= glareBit(GlareKind::backlit);
    return y;
}

// The share of pixels in the box that are the kind's hatching or its ground.
double kindShare(const QImage& image, const QRect& box, GlareKind kind)
{
    const QColor c = glareLook(kind).colour;
    const QColor ground = c.lighter(175);
    int hits = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            hits += p == c.rgb() || p == ground.rgb();
        }
    return double(hits) / (box.width() * box.height());
}

QFont testFont()
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(12);
    return f;
}

TEST(SunCalendar, PixelsWhereTheLayoutPutsTheYear)
{
    const GlareYear year = sampleYear();
    const QSize size(720, 360);
    const QImage image = sunCalendarImage(year, size, testFont());
    const SunCalendarLayout l =
        sunCalendarLayout(QRect(QPoint(0, 0), size), QFontMetrics(testFont(), &image), year.days, year.slotsPerDay);
    // Inside each run, a pixel short of its edges.
    const QRect inFrame = l.cell(32, 98, 118).united(l.cell(58, 98, 118)).adjusted(1, 1, -1, -1);
    const QRect backlit = l.cell(202, 202, 228).united(l.cell(248, 202, 228)).adjusted(1, 1, -1, -1);
    EXPECT_GT(kindShare(image, inFrame, GlareKind::inFrame), 0.95);
    EXPECT_GT(kindShare(image, backlit, GlareKind::backlit), 0.95);
    // Hatched, not flat: both the colour and its ground show.
    int strong = 0;
    for (int y = inFrame.top(); y <= inFrame.bottom(); ++y)
        for (int x = inFrame.left(); x <= inFrame.right(); ++x)
            strong += image.pixel(x, y) == glareLook(GlareKind::inFrame).colour.rgb();
    EXPECT_GT(strong, 0);
    EXPECT_LT(strong, inFrame.width() * inFrame.height());
    // Night and the days without glare stay white: no kind in March's small hours.
    const QRect empty = l.cell(70, 10, 40).united(l.cell(90, 10, 40)).adjusted(2, 2, -2, -2);
    for (GlareKind k : glareKinds)
        EXPECT_EQ(kindShare(image, empty, k), 0.0);
    // The legend's swatches show each kind's look.
    for (std::size_t i = 0; i < glareLooks().size(); ++i)
        EXPECT_GT(kindShare(image, l.swatches[i].adjusted(1, 1, -1, -1), glareLooks()[i].kind), 0.95) << i;
}

TEST(SunCalendar, KindsReadWithoutColour)
{
    std::set<int> hatches;
    std::vector<int> greys;
    for (const GlareLook& l : glareLooks()) {
        hatches.insert(int(l.hatch));
        greys.push_back(qGray(l.colour.rgb()));
    }
    EXPECT_EQ(hatches.size(), glareKindCount);
    for (std::size_t i = 0; i < greys.size(); ++i)
        for (std::size_t j = i + 1; j < greys.size(); ++j)
            EXPECT_GE(std::abs(greys[i] - greys[j]), 15) << i << " " << j;
}

struct SizeCase {
    const char* name;
    QSize size;
    bool placeholder;
};
void PrintTo(const SizeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SunCalendarTexts : public testing::TestWithParam<SizeCase> {};

TEST_P(SunCalendarTexts, WholeAndApart)
{
    SunCalendar w;
    w.setFont(testFont());
    w.resize(GetParam().size);
    if (GetParam().placeholder)
        w.clearYear(QStringLiteral("Задайте место площадки и направление камеры"));
    else
        w.setYear(sampleYear());
    const SunCalendarLayout l = w.layout();
    ASSERT_FALSE(l.plot.isEmpty());
    const LabelBox area{0, 0, w.width(), w.height()};
    std::vector<LabelBox> boxes;
    for (const CalendarText& t : l.texts) {
        EXPECT_TRUE(contains(area, t.box)) << t.text.toStdString();
        EXPECT_GE(t.box.width(), w.fontMetrics().horizontalAdvance(t.text)) << t.text.toStdString();
        boxes.push_back(t.box);
    }
    for (const QRect& s : l.swatches)
        boxes.push_back(LabelBox{s.left(), s.top(), s.right() + 1, s.bottom() + 1});
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            // The placeholder stands in the empty plot, over nothing else.
            EXPECT_FALSE(overlaps(boxes[i], boxes[j])) << i << " " << j;
        }
    // The hours 0:00 and 24:00 and at least a month's name are there.
    int months = 0, hours = 0;
    for (const CalendarText& t : l.texts) {
        months += t.hAlign == TextHAlign::Center && t.text.size() == 3;
        hours += t.hAlign == TextHAlign::Right;
    }
    EXPECT_GE(months, 1);
    EXPECT_GE(hours, 3);
    // It paints without a fault at that size.
    const QImage shot = w.grab().toImage();
    EXPECT_EQ(shot.size(), GetParam().size * w.devicePixelRatio());
}

INSTANTIATE_TEST_SUITE_P(
    Views, SunCalendarTexts,
    testing::Values(SizeCase{"Smallest", {320, 200}, false}, SizeCase{"Panel", {640, 320}, false},
                    SizeCase{"Wide", {1200, 500}, false}, SizeCase{"Narrow", {320, 420}, false},
                    SizeCase{"PlaceholderSmall", {320, 200}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadrion
