// SPDX-License-Identifier: GPL-3.0-or-later
// A thin drawing layer over QPainter with the pixel rules the diagrams are written in:
// a current position with moveTo/lineTo (the end pixel of a line is not drawn), rectangles
// covering [left, right) x [top, bottom), pens of a style and width, and texts placed at an
// anchor under an alignment. Coordinates are integer client pixels, y growing downwards.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QSize>
#include <QString>

#include <span>
#include <vector>

class QPainter;

namespace kadrion {

enum class PenStyle { Solid, Dash, Null };

// A pen: 1 px pens are drawn pixel by pixel by our own rule (QPainter's cosmetic lines pick other
// pixels on slopes); wider pens are QPainter's round-capped strokes centred on the line.
struct CanvasPen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    QColor colour = Qt::black;
    friend bool operator==(const CanvasPen&, const CanvasPen&) = default;
};

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Bottom };
enum class BackgroundMode { Transparent, Opaque };

// A text the canvas drew and the cell it measured for it: [left, right) x [top, bottom).
struct TextBox {
    QString text;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class Canvas {
public:
    // Draws through painter onto its device; painter must be active for the canvas's lifetime.
    explicit Canvas(QPainter& painter);
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Size of the device in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    // Selection: each returns what it replaces, so it can be selected back.
    CanvasPen selectPen(const CanvasPen& pen);
    QColor selectBrush(const QColor& brush);   // an invalid colour is a hollow brush
    QFont selectFont(const QFont& font);
    const CanvasPen& pen() const { return pen_; }
    const QColor& brush() const { return brush_; }
    const QFont& font() const { return font_; }

    void setTextColour(const QColor& colour) { textColour_ = colour; }
    const QColor& textColour() const { return textColour_; }
    void setBackgroundColour(const QColor& colour) { backgroundColour_ = colour; }
    const QColor& backgroundColour() const { return backgroundColour_; }
    void setBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
    BackgroundMode backgroundMode() const { return backgroundMode_; }
    void setTextAlign(TextHAlign h, TextVAlign v) { hAlign_ = h; vAlign_ = v; }
    TextHAlign textHAlign() const { return hAlign_; }
    TextVAlign textVAlign() const { return vAlign_; }

    // Lines with the current pen from the current position; the position moves to the end.
    void moveTo(int x, int y);
    virtual void lineTo(int x, int y);
    QPoint currentPosition() const { return position_; }

    // Outline with the current pen and fill with the current brush; corners in any order.
    void rectangle(int left, int top, int right, int bottom);
    // Fill [left, right) x [top, bottom); nothing when right <= left or bottom <= top.
    void fillRect(int left, int top, int right, int bottom, const QColor& colour);
    // The same, but the corners may come in any order.
    void fillSolidRect(int left, int top, int right, int bottom, const QColor& colour);
    // Closed polygon: filled with the current brush (even-odd), outlined with the current pen.
    void polygon(std::span<const QPoint> points);

    // Text at an anchor, placed by the current alignment, font and colours.
    virtual void textOut(int x, int y, const QString& text);
    // Width and cell height (ascent + descent) of text in the selected font.
    QSize textExtent(const QString& text) const;
    // When set, every text drawn is also appended here with its cell (tools that check placement).
    void setTextBoxLog(std::vector<TextBox>* log) { textBoxLog_ = log; }

    // Puts back the pen, brush and font selected when it was made: a drawing step selects what
    // it needs inside one and leaves the canvas as it found it.
    class Scope {
    public:
        explicit Scope(Canvas& canvas) : canvas_(canvas), pen_(canvas.pen_), brush_(canvas.brush_), font_(canvas.font_) {}
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    private:
        Canvas& canvas_;
        CanvasPen pen_;
        QColor brush_;
        QFont font_;
    };

private:
    void strokeThinLine(QPoint from, QPoint to);
    void plotPixels(const std::vector<QPoint>& pixels, const QColor& colour);

    QPainter& painter_;
    int width_ = 0;
    int height_ = 0;
    CanvasPen pen_;
    QColor brush_ = Qt::white;
    QFont font_;
    QFontMetrics metrics_;
    QColor textColour_ = Qt::black;
    QColor backgroundColour_ = Qt::white;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;
    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    QPoint position_;
    int dashPhase_ = 0;   // pixels into the dash pattern, carried from one lineTo to the next
    std::vector<TextBox>* textBoxLog_ = nullptr;
};

}  // namespace kadrion
