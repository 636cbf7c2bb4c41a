// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_test_support.h"

#include <QPainter>

namespace kadrion::test {

void RecordingCanvas::textOut(int x, int y, const QString& text)
{
    texts.push_back({x, y, text, textHAlign(), textVAlign(), font(), textColour(), backgroundMode(), logged++});
    Canvas::textOut(x, y, text);
}

void RecordingCanvas::lineTo(int x, int y)
{
    lines.push_back({currentPosition(), QPoint(x, y), pen(), logged++});
    Canvas::lineTo(x, y);
}

std::optional<TextDraw> Drawn::find(const QString& text) const
{
    for (const TextDraw& t : texts)
        if (t.text == text)
            return t;
    return std::nullopt;
}

int Drawn::count(const QColor& colour, int x0, int y0, int x1, int y1) const
{
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(y1, image.height()); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, image.width()); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

Drawn drawView(CViewBase& view, int w, int h)
{
    Drawn drawn;
    drawn.image = QImage(w, h, QImage::Format_RGB32);
    drawn.image.fill(Qt::magenta);
    QPainter painter(&drawn.image);
    RecordingCanvas canvas(painter);
    view.drawPicture(canvas, w, h);
    painter.end();
    drawn.texts = std::move(canvas.texts);
    drawn.lines = std::move(canvas.lines);
    return drawn;
}

bool interiorIs(const QImage& image, const QColor& colour)
{
    for (int y = 1; y < image.height() - 1; ++y)
        for (int x = 1; x < image.width() - 1; ++x)
            if (image.pixelColor(x, y) != colour)
                return false;
    return true;
}

}  // namespace kadrion::test
