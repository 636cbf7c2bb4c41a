// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the view tests: a canvas that logs its texts and lines, and pixel probes.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>
#include <ostream>
#include <vector>

#include "canvas.h"
#include "view_base.h"

namespace kadrion::test {

// The views' own colours, shared by their tests.
namespace colours {
inline constexpr QColor background{245, 247, 250};
inline constexpr QColor frameGrey{140, 140, 140};   // the view frame
inline constexpr QColor textBlue{0, 40, 80};
inline constexpr QColor zoneEdge{30, 205, 30};      // the recognition zone's edges in both pictures
inline constexpr QColor frameEdge{220, 90, 25};     // the frame's edges in both pictures
}  // namespace colours

struct TextDraw {
    int x = 0;
    int y = 0;
    QString text;
    TextHAlign hAlign = TextHAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    QFont font;
    QColor colour;
    BackgroundMode mode = BackgroundMode::Opaque;
    int order = 0;   // place among all logged texts and lines, from 0
};

struct LineDraw {
    QPoint from;
    QPoint to;
    CanvasPen pen;
    int order = 0;   // place among all logged texts and lines, from 0
};

// Draws as the plain canvas does and logs every text and line it is asked for.
class RecordingCanvas : public Canvas {
public:
    using Canvas::Canvas;
    void textOut(int x, int y, const QString& text) override;
    void lineTo(int x, int y) override;

    std::vector<TextDraw> texts;
    std::vector<LineDraw> lines;
    int logged = 0;
};

// One drawing of a view at w x h: the picture and the log.
struct Drawn {
    QImage image;
    std::vector<TextDraw> texts;
    std::vector<LineDraw> lines;

    // The first text draw with exactly this text, if any.
    std::optional<TextDraw> find(const QString& text) const;
    QColor at(int x, int y) const { return image.pixelColor(x, y); }
    // Pixels of this colour in the rectangle [x0, x1) x [y0, y1).
    int count(const QColor& colour, int x0, int y0, int x1, int y1) const;
};

Drawn drawView(CViewBase& view, int w, int h);

// True when every pixel of the image except the outermost ring has the colour.
bool interiorIs(const QImage& image, const QColor& colour);

}  // namespace kadrion::test

QT_BEGIN_NAMESPACE
inline void PrintTo(const QColor& c, std::ostream* os)
{
    *os << "rgb(" << c.red() << "," << c.green() << "," << c.blue() << ")";
}
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
