// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's pixel rules: which pixels lines, rectangles, polygons and texts cover.
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "view_base.h"
#include "view_test_support.h"

namespace kadrion {
namespace {

constexpr QColor paper{255, 255, 255};
constexpr QColor ink{200, 0, 0};
constexpr QColor fill{0, 0, 200};

// Draws on a white 40 x 20 image (or the size given) and hands back the picture.
QImage paint(const std::function<void(Canvas&)>& draw, QSize size = QSize(40, 20))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(paper);
    QPainter painter(&image);
    Canvas canvas(painter);
    draw(canvas);
    painter.end();
    return image;
}

// --- lines -----------------------------------------------------------------------------------

struct LineCase {
    std::string name;
    CanvasPen pen;
    QPoint from;
    QPoint to;
    std::vector<QPoint> lit;
    std::vector<QPoint> unlit;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

class LineRule : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRule, CoversExactlyThePixelsOfTheRule)
{
    const LineCase& c = GetParam();
    const QImage image = paint([&](Canvas& canvas) {
        canvas.selectPen(c.pen);
        canvas.moveTo(c.from.x(), c.from.y());
        canvas.lineTo(c.to.x(), c.to.y());
    });
    for (QPoint p : c.lit)
        EXPECT_EQ(image.pixelColor(p), ink) << "expected ink at " << p.x() << "," << p.y();
    for (QPoint p : c.unlit)
        EXPECT_EQ(image.pixelColor(p), paper) << "expected paper at " << p.x() << "," << p.y();
}

std::vector<QPoint> row(int y, int x0, int x1)   // x0..x1 inclusive
{
    std::vector<QPoint> v;
    for (int x = x0; x <= x1; ++x)
        v.emplace_back(x, y);
    return v;
}

std::vector<QPoint> column(int x, int y0, int y1)
{
    std::vector<QPoint> v;
    for (int y = y0; y <= y1; ++y)
        v.emplace_back(x, y);
    return v;
}

std::vector<QPoint> join(std::vector<QPoint> a, const std::vector<QPoint>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const CanvasPen thin{PenStyle::Solid, 1, ink};
const CanvasPen wide{PenStyle::Solid, 2, ink};

INSTANTIATE_TEST_SUITE_P(
    Canvas, LineRule,
    ::testing::Values(
        // A 1 px line lights its start and every pixel up to, not including, its end.
        LineCase{"horizontal", thin, {2, 5}, {10, 5}, row(5, 2, 9), {{10, 5}, {1, 5}, {5, 4}, {5, 6}}},
        LineCase{"leftwards", thin, {10, 5}, {2, 5}, row(5, 3, 10), {{2, 5}, {11, 5}}},
        LineCase{"vertical", thin, {3, 1}, {3, 8}, column(3, 1, 7), {{3, 8}, {3, 0}, {2, 4}}},
        LineCase{"diagonal", thin, {0, 0}, {5, 5}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}, {{5, 5}, {1, 0}}},
        LineCase{"zero length", thin, {4, 4}, {4, 4}, {}, {{4, 4}}},
        // A 2 px pen covers the line's row and the one above it, ends included.
        LineCase{"2 px horizontal", wide, {2, 5}, {10, 5}, join(row(4, 2, 10), row(5, 2, 10)),
                 join(row(3, 2, 10), row(6, 2, 10))},
        LineCase{"2 px vertical", wide, {6, 2}, {6, 12}, join(column(5, 2, 12), column(6, 2, 12)),
                 join(column(4, 2, 12), column(7, 2, 12))},
        // Far outside the view: clipped, the visible part still drawn on its row.
        LineCase{"huge horizontal", thin, {-100000000, 7}, {100000000, 7}, row(7, 0, 39), row(6, 0, 39)},
        LineCase{"huge diagonal", thin, {-100000000, -100000000}, {100000000, 100000000},
                 {{0, 0}, {7, 7}, {19, 19}}, {{1, 0}, {0, 1}}},
        LineCase{"huge 2 px", wide, {-100000000, 10}, {100000000, 10}, join(row(9, 0, 39), row(10, 0, 39)),
                 row(11, 0, 39)}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(CanvasDash, DashedPenDraws18AndLeaves6)
{
    for (BackgroundMode mode : {BackgroundMode::Transparent, BackgroundMode::Opaque}) {
        const QImage image = paint([&](Canvas& canvas) {
            canvas.setBackgroundMode(mode);
            canvas.setBackgroundColour(fill);
            canvas.selectPen({PenStyle::Dash, 1, ink});
            canvas.moveTo(0, 2);
            canvas.lineTo(40, 2);
        });
        const QColor gap = mode == BackgroundMode::Opaque ? fill : paper;
        for (int x = 0; x < 18; ++x)
            EXPECT_EQ(image.pixelColor(x, 2), ink) << x;
        for (int x = 18; x < 24; ++x)
            EXPECT_EQ(image.pixelColor(x, 2), gap) << x;
        for (int x = 24; x < 40; ++x)
            EXPECT_EQ(image.pixelColor(x, 2), ink) << x;
    }
}

// --- rectangles and polygons -------------------------------------------------------------------

TEST(CanvasRectangle, OutlinesAndFillsLeftTopToRightBottomExclusive)
{
    // Corners in either order give the same rectangle.
    for (auto corners : {std::array{2, 3, 8, 7}, std::array{8, 7, 2, 3}}) {
        const QImage image = paint([&](Canvas& canvas) {
            canvas.selectPen(thin);
            canvas.selectBrush(fill);
            canvas.rectangle(corners[0], corners[1], corners[2], corners[3]);
        });
        for (QPoint p : join(join(row(3, 2, 7), row(6, 2, 7)), join(column(2, 3, 6), column(7, 3, 6))))
            EXPECT_EQ(image.pixelColor(p), ink) << p.x() << "," << p.y();
        for (QPoint p : join(row(4, 3, 6), row(5, 3, 6)))
            EXPECT_EQ(image.pixelColor(p), fill) << p.x() << "," << p.y();
        for (QPoint p : join(row(7, 2, 8), column(8, 3, 7)))
            EXPECT_EQ(image.pixelColor(p), paper) << p.x() << "," << p.y();
    }
}

TEST(CanvasRectangle, FillRectNeedsOrderedCornersFillSolidRectDoesNot)
{
    const QImage image = paint([](Canvas& canvas) {
        canvas.fillRect(10, 10, 5, 15, ink);        // right < left: nothing
        canvas.fillSolidRect(30, 8, 20, 4, fill);   // normalised: [20,30) x [4,8)
        canvas.fillRect(1, 1, 3, 2, ink);           // [1,3) x [1,2)
    });
    EXPECT_EQ(paint([](Canvas&) {}).pixelColor(7, 12), image.pixelColor(7, 12));
    EXPECT_EQ(image.pixelColor(20, 4), fill);
    EXPECT_EQ(image.pixelColor(29, 7), fill);
    EXPECT_EQ(image.pixelColor(30, 7), paper);
    EXPECT_EQ(image.pixelColor(29, 8), paper);
    EXPECT_EQ(image.pixelColor(2, 1), ink);
    EXPECT_EQ(image.pixelColor(3, 1), paper);
    EXPECT_EQ(image.pixelColor(2, 2), paper);
}

TEST(CanvasPolygon, FillsInsideAndOutlinesClosed)
{
    const QImage image = paint([](Canvas& canvas) {
        canvas.selectPen(thin);
        canvas.selectBrush(fill);
        const std::array<QPoint, 4> square{QPoint(2, 2), QPoint(12, 2), QPoint(12, 12), QPoint(2, 12)};
        canvas.polygon(square);
    });
    EXPECT_EQ(image.pixelColor(7, 7), fill);
    for (QPoint p : {QPoint(2, 2), QPoint(12, 2), QPoint(12, 12), QPoint(2, 12), QPoint(7, 2), QPoint(2, 7)})
        EXPECT_EQ(image.pixelColor(p), ink) << p.x() << "," << p.y();
    EXPECT_EQ(image.pixelColor(13, 7), paper);
}

TEST(CanvasPolygon, HugeCoordinatesAreClippedNotOverflowed)
{
    const QImage image = paint([](Canvas& canvas) {
        canvas.selectPen({PenStyle::Null, 1, ink});
        canvas.selectBrush(fill);
        const int big = 100000000;
        const std::array<QPoint, 4> all{QPoint(-big, -big), QPoint(big, -big), QPoint(big, big), QPoint(-big, big)};
        canvas.polygon(all);
    });
    EXPECT_TRUE(test::interiorIs(image, fill));
    EXPECT_EQ(image.pixelColor(0, 0), fill);
    EXPECT_EQ(image.pixelColor(39, 19), fill);
}

// --- texts -----------------------------------------------------------------------------------

struct AlignCase {
    std::string name;
    TextHAlign h;
    TextVAlign v;
};

void PrintTo(const AlignCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextAnchor : public ::testing::TestWithParam<AlignCase> {};

// The text's cell stands left of, centred on or right of x, below or above y; all ink inside it.
TEST_P(TextAnchor, InkStaysInTheCellPlacedByTheAlignment)
{
    const AlignCase& c = GetParam();
    const QFont font = cellHeightFont(15, 400);
    const QString text = QStringLiteral("Жук");
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(text);
    const int h = fm.height();
    const int x = 60, y = 30;
    const QImage image = paint(
        [&](Canvas& canvas) {
            canvas.selectFont(font);
            canvas.setBackgroundMode(BackgroundMode::Transparent);
            canvas.setTextColour(Qt::black);
            canvas.setTextAlign(c.h, c.v);
            canvas.textOut(x, y, text);
        },
        QSize(120, 60));
    const int left = c.h == TextHAlign::Left ? x : c.h == TextHAlign::Center ? x - w / 2 : x - w;
    const int top = c.v == TextVAlign::Top ? y : y - h;
    int inkInside = 0, inkOutside = 0;
    for (int py = 0; py < image.height(); ++py)
        for (int px = 0; px < image.width(); ++px) {
            if (image.pixelColor(px, py) == paper)
                continue;
            const bool inside = px >= left - 1 && px < left + w + 1 && py >= top && py < top + h;
            (inside ? inkInside : inkOutside)++;
        }
    EXPECT_GT(inkInside, 20);
    EXPECT_EQ(inkOutside, 0);
}

INSTANTIATE_TEST_SUITE_P(Canvas, TextAnchor,
                         ::testing::Values(AlignCase{"LeftTop", TextHAlign::Left, TextVAlign::Top},
                                           AlignCase{"CenterTop", TextHAlign::Center, TextVAlign::Top},
                                           AlignCase{"RightTop", TextHAlign::Right, TextVAlign::Top},
                                           AlignCase{"LeftBottom", TextHAlign::Left, TextVAlign::Bottom},
                                           AlignCase{"CenterBottom", TextHAlign::Center, TextVAlign::Bottom},
                                           AlignCase{"RightBottom", TextHAlign::Right, TextVAlign::Bottom}),
                         [](const auto& info) { return info.param.name; });

TEST(CanvasText, OpaqueModeFillsTheCellTransparentLeavesIt)
{
    const QFont font = cellHeightFont(15, 400);
    for (BackgroundMode mode : {BackgroundMode::Opaque, BackgroundMode::Transparent}) {
        QSize extent;
        const QImage image = paint([&](Canvas& canvas) {
            canvas.selectFont(font);
            canvas.setBackgroundMode(mode);
            canvas.setBackgroundColour(fill);
            canvas.textOut(3, 2, QStringLiteral("."));
            extent = canvas.textExtent(QStringLiteral("."));
        });
        EXPECT_EQ(extent.height(), 15);
        // The cell's top-left corner carries no ink, only the background (or nothing).
        EXPECT_EQ(image.pixelColor(3, 2), mode == BackgroundMode::Opaque ? fill : paper);
        EXPECT_EQ(image.pixelColor(3 + extent.width(), 2), paper);
    }
}

// --- fonts ------------------------------------------------------------------------------------

struct FontCase {
    int cell;
    int weight;
};

void PrintTo(const FontCase& c, std::ostream* os)
{
    *os << "cell " << c.cell << " weight " << c.weight;
}

class CellFont : public ::testing::TestWithParam<FontCase> {};

TEST_P(CellFont, MeasuredHeightIsTheCellHeightWithCyrillicGlyphs)
{
    const QFont font = cellHeightFont(GetParam().cell, GetParam().weight);
    const QFontMetrics fm(font);
    EXPECT_EQ(fm.height(), GetParam().cell);
    EXPECT_EQ(fm.ascent() + fm.descent(), GetParam().cell);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    for (QChar ch : QStringLiteral("ЖжЫыЭэЮю"))
        EXPECT_TRUE(fm.inFont(ch)) << int(ch.unicode());
}

INSTANTIATE_TEST_SUITE_P(Canvas, CellFont,
                         ::testing::Values(FontCase{15, 400}, FontCase{15, 500}, FontCase{16, 700},
                                           FontCase{12, 400}, FontCase{14, 400}, FontCase{20, 500}));

// Sizes kept from an earlier run are taken only while they still measure their cell: a wrong one
// (another font, another renderer) is searched for again, and the search's answer is what is kept.
TEST(CellFontSizes, AKeptSizeIsCheckedAndAWrongOneSearchedAgain)
{
    const int right = QFontInfo(cellHeightFont(15, 400)).pixelSize();
    // A kept size for a key this run has already chosen is not taken either.
    seedCellHeightFontSizes({{QStringLiteral("17/400"), 3}, {QStringLiteral("15/400"), right + 5}});
    const QFont wrong = cellHeightFont(17, 400);
    EXPECT_EQ(QFontMetrics(wrong).height(), 17);
    EXPECT_NE(wrong.pixelSize(), 3);
    EXPECT_EQ(cellHeightFontSizes().value(QStringLiteral("17/400")), wrong.pixelSize());
    EXPECT_EQ(cellHeightFont(15, 400).pixelSize(), right);
    EXPECT_EQ(cellHeightFontSizes().value(QStringLiteral("15/400")), right);
    EXPECT_TRUE(cellHeightFontIdentity().startsWith(QStringLiteral("Liberation Sans|")));
}

}  // namespace
}  // namespace kadrion
