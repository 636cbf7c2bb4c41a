// SPDX-License-Identifier: GPL-3.0-or-later
// The diagrams on a high-density screen: every client pixel fills its whole block of device
// pixels as at 1x, and texts are drawn at the finer resolution.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>

#include "canvas.h"
#include "view_stats.h"
#include "view_test_support.h"

namespace kadrion {
namespace {

// Device pixels of `dense` (ratio 2) whose 2 x 2 block is not the 1x pixel of `plain`.
int blocksUnlike(const QImage& plain, const QImage& dense)
{
    int unlike = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    unlike += dense.pixel(2 * x + dx, 2 * y + dy) != plain.pixel(x, y) ? 1 : 0;
    return unlike;
}

// The pixel rules of lines and fills, drawn at ratio 1 and at ratio 2.
QImage drawLines(qreal ratio)
{
    QImage image(QSize(24, 16) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    Canvas canvas(painter);
    {
        Canvas::Scope penScope(canvas);
        canvas.selectPen({PenStyle::Solid, 1, Qt::black});
        canvas.moveTo(1, 1);
        canvas.lineTo(22, 9);
        canvas.lineTo(3, 14);
    }
    {
        Canvas::Scope penScope(canvas);
        canvas.selectPen({PenStyle::Dash, 1, Qt::red});
        canvas.setBackgroundMode(BackgroundMode::Opaque);
        canvas.setBackgroundColour(Qt::yellow);
        canvas.moveTo(0, 12);
        canvas.lineTo(23, 12);
    }
    canvas.fillRect(5, 2, 9, 5, Qt::blue);
    return image;
}

TEST(CanvasAtDoubleDensity, EveryPixelFillsItsBlock)
{
    const QImage plain = drawLines(1.0);
    const QImage dense = drawLines(2.0);
    ASSERT_EQ(dense.size(), plain.size() * 2);
    EXPECT_EQ(blocksUnlike(plain, dense), 0);
}

// Run with QT_SCALE_FACTOR=2; skipped at 1x.
TEST(HiDpiViews, TheTableKeepsItsPixelsAndDrawsItsTextsFiner)
{
    if (qApp->devicePixelRatio() < 2.0)
        GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    CViewStats view;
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
    view.setRecord(r);
    view.resize(351, 257);
    view.show();
    const QImage plain = test::drawView(view, 351, 257).image;
    const QImage dense = view.grab().toImage();
    ASSERT_EQ(dense.size(), QSize(702, 514));
    // The frame and background are the 1x pixels; the texts differ inside their blocks.
    for (int x = 0; x < 351; x += 7) {
        EXPECT_EQ(dense.pixel(2 * x, 0), plain.pixel(x, 0));
        EXPECT_EQ(dense.pixel(2 * x + 1, 2 * 256 + 1), plain.pixel(x, 256));
    }
    int unevenBlocks = 0;
    for (int y = 0; y < 257; ++y)
        for (int x = 0; x < 351; ++x) {
            const QRgb a = dense.pixel(2 * x, 2 * y);
            unevenBlocks += (dense.pixel(2 * x + 1, 2 * y) != a || dense.pixel(2 * x, 2 * y + 1) != a
                             || dense.pixel(2 * x + 1, 2 * y + 1) != a) ? 1 : 0;
        }
    EXPECT_GT(unevenBlocks, 200) << "texts drawn at 1x and scaled up";
    EXPECT_LT(blocksUnlike(plain, dense), 351 * 257 * 4 / 10);
}

}  // namespace
}  // namespace kadrion
