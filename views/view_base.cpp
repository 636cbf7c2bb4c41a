// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_base.h"

#include <algorithm>

#include <QFontMetrics>
#include <QRawFont>
#include <QPainter>
#include <QPaintEvent>

#include <cmath>

#include "canvas.h"

namespace kadrion {

namespace {

constexpr const char* fontFamily = "Liberation Sans";
constexpr QColor frameColour{140, 140, 140};

// Cell heights and weights of the views' fonts.
constexpr int normalCell = 15;
constexpr int boldCell = 16;
constexpr int smallCell = 12;
constexpr int labelCell = 14;
constexpr int largeCell = 20;

}  // namespace

QColor toQColor(Rgb colour)
{
    return QColor(colour.r, colour.g, colour.b);
}

namespace {

QString cellKey(int cellHeight, int weight)
{
    return QString::number(cellHeight) + QLatin1Char('/') + QString::number(weight);
}

// Sizes chosen (or taken over from an earlier run) in this run, by cellKey.
QMap<QString, int>& chosenSizes()
{
    static QMap<QString, int> chosen;
    return chosen;
}

// Sizes from an earlier run, not yet checked.
QMap<QString, int>& seededSizes()
{
    static QMap<QString, int> seeded;
    return seeded;
}

int searchPixelSize(QFont font, int cellHeight)
{
    // Arial's em is about cell / 1.15; among sizes with the exact height take the one nearest
    // to that, else the largest size that still fits the cell.
    const double ideal = cellHeight / 1.15;
    int best = -1;
    int fallback = 1;
    for (int px = 1; px <= cellHeight * 2; ++px) {
        font.setPixelSize(px);
        const int measured = QFontMetrics(font).height();
        if (measured == cellHeight) {
            if (best < 0 || std::abs(px - ideal) < std::abs(best - ideal))
                best = px;
        } else if (measured < cellHeight) {
            fallback = px;
        }
    }
    return best > 0 ? best : fallback;
}

}  // namespace

QFont cellHeightFont(int cellHeight, int weight, bool underline)
{
    QFont font(QString::fromLatin1(fontFamily));
    font.setWeight(QFont::Weight(weight));
    font.setUnderline(underline);
    const QString key = cellKey(cellHeight, weight);
    auto it = chosenSizes().find(key);
    if (it == chosenSizes().end()) {
        // A size kept from an earlier run costs one measurement (of a font the views load
        // anyway); the search measures some forty sizes.
        int px = seededSizes().take(key);
        if (px > 0) {
            font.setPixelSize(px);
            if (QFontMetrics(font).height() != cellHeight)
                px = 0;
        }
        if (px <= 0)
            px = searchPixelSize(font, cellHeight);
        it = chosenSizes().insert(key, px);
    }
    font.setPixelSize(*it);
    return font;
}

QMap<QString, int> cellHeightFontSizes() { return chosenSizes(); }

void seedCellHeightFontSizes(const QMap<QString, int>& sizes)
{
    for (auto it = sizes.begin(); it != sizes.end(); ++it) {
        if (!chosenSizes().contains(it.key()) && it.value() > 0 && it.value() <= 1000)
            seededSizes().insert(it.key(), it.value());
    }
}

QString cellHeightFontIdentity()
{
    QFont font(QString::fromLatin1(fontFamily));
    font.setPixelSize(16);
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return {};
    // The 'head' table's fontRevision (16.16 fixed) tells one release of a font from another.
    const QByteArray head = raw.fontTable("head");
    const QString revision = head.size() >= 8 ? QString::fromLatin1(head.mid(4, 4).toHex()) : QString();
    return raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') + revision
        + QLatin1Char('|') + QString::fromLatin1(qVersion());
}

CViewBase::CViewBase(QWidget* parent)
    : QWidget(parent)
    , normalFont_(cellHeightFont(normalCell, 400))
    , mediumFont_(cellHeightFont(normalCell, 500))
    , underlineFont_(cellHeightFont(normalCell, 400, true))
    , boldFont_(cellHeightFont(boldCell, 700))
    , smallFont_(cellHeightFont(smallCell, 400))
    , labelFont_(cellHeightFont(labelCell, 400))
    , largeFont_(cellHeightFont(largeCell, 500))
{
    // The whole client area is drawn by every paint, from an off-screen picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

CViewBase::~CViewBase() = default;

void CViewBase::setRecord(const CalcRecord& record)
{
    record_ = record;
    hasRecord_ = true;
    repaint();
}

void CViewBase::drawPicture(Canvas& canvas, int w, int h) const
{
    paintPicture(canvas, w, h);
}

void CViewBase::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        update();
}

void CViewBase::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0)
        return;
    // The drawing rules are pixel rules in client pixels. On a high-density screen the buffer
    // has the screen's density: each client pixel covers its whole block of device pixels as
    // at 1x, while texts and slanted strokes are drawn at the finer resolution.
    QPainter painter(this);
    const qreal ratio = std::max<qreal>(1.0, painter.device()->devicePixelRatioF());
    QImage buffer(QSize(w, h) * ratio, QImage::Format_RGB32);
    if (buffer.isNull())
        return;   // no memory for the picture: keep what the window shows
    buffer.setDevicePixelRatio(ratio);
    {
        QPainter bufferPainter(&buffer);
        Canvas canvas(bufferPainter);
        paintPicture(canvas, w, h);
    }
    painter.drawImage(0, 0, buffer);
}

void CViewBase::fillBackground(Canvas& canvas, int w, int h) const
{
    canvas.fillRect(0, 0, w, h, backgroundColour());
}

void CViewBase::drawViewFrame(Canvas& canvas, int w, int h) const
{
    Canvas::Scope scope(canvas);
    canvas.selectPen({PenStyle::Solid, 1, frameColour});
    canvas.moveTo(0, 0);
    canvas.lineTo(w - 1, 0);
    canvas.lineTo(w - 1, h - 1);
    canvas.lineTo(0, h - 1);
    canvas.lineTo(0, 0);
}

QImage renderView(CViewBase& view, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    image.fill(view.backgroundColour());
    const QSize previous = view.size();
    view.resize(size);
    view.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    if (previous != size)
        view.resize(previous);
    return image;
}

}  // namespace kadrion
