// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera_picture.h"

#include <QFont>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "language.h"
#include "text_rules.h"

namespace kadrion {

namespace {

// Glyphs are made at this size and scaled into their boxes.
constexpr int glyphPixelSize = 200;
// The plate's neighbourhood is supersampled; a very near plate takes fewer samples so that the
// patch stays within this many samples.
constexpr double mostPatchSamples = 6e6;
// A longer streak, a wider spot or a larger shear is drawn at this length: the plate is long gone
// into a haze by then, and the patch (and the memory it takes) stays bounded. The figures shown
// are the checks' own.
constexpr double mostDrawnBlurPx = 512;
// The crop around the plate, in plate widths and heights beyond its outline.
constexpr double cropSideShare = 0.25;
constexpr double cropTopShare = 0.8;

int level(double grey)
{
    return std::clamp(int(std::lround(grey * 255)), 0, 255);
}

QColor greyColour(double grey)
{
    const int g = level(grey);
    return QColor(g, g, g);
}

QFont plateFont()
{
    QFont f(QString::fromLatin1(plateFontFamily));
    f.setStretch(QFont::Condensed);
    f.setBold(true);
    f.setPixelSize(glyphPixelSize);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

// A character's outline at glyphPixelSize, made once: hinting a glyph costs more than drawing it.
QPainterPath glyph(const QString& text)
{
    static std::mutex guard;
    static std::map<QString, QPainterPath> made;
    const std::lock_guard<std::mutex> lock(guard);
    auto found = made.find(text);
    if (found == made.end()) {
        QPainterPath path;
        path.addText(0, 0, plateFont(), text);
        found = made.emplace(text, path).first;
    }
    return found->second;
}

// The plate's homography: plate metres (u across as read, v down) to frame pixels, scaled down
// to read rows by readScale.
std::optional<QTransform> plateTransform(const CameraViewGeometry& view, double readScale)
{
    QPolygonF quad;
    for (const FramePixel& c : view.plateCorners)
        quad << QPointF(c.x, c.y * readScale);
    // Four corners: a rectangle's polygon would close itself with a fifth.
    const double w = view.face.widthM, h = view.face.heightM;
    const QPolygonF plate{QPointF(0, 0), QPointF(w, 0), QPointF(w, h), QPointF(0, h)};
    QTransform t;
    if (!QTransform::quadToQuad(plate, quad, t))
        return std::nullopt;
    return t;
}

// The characters of one run as one path in plate metres: each in its own cell of the box, all
// on one baseline, scaled to the box's height as filled plus the pen that makes the stroke the
// standard's. The pen's width is returned: above 0 it thickens, below 0 (drawn in the plate's
// colour) it thins.
QPainterPath textPath(const PlateText& run, double strokeM, double& penM)
{
    const QString text = QString::fromUtf8(run.text.c_str());
    const QRectF bounds = glyph(text).boundingRect();
    const double stem = glyph(QStringLiteral("I")).boundingRect().width();
    const double height = run.v1 - run.v0;
    const double h = bounds.height();
    if (!(h > 0) || text.isEmpty()) {
        penM = 0;
        return {};
    }
    // Filled height plus pen = the box's height; the stem scaled plus pen = the stroke.
    const double ratio = stem / h;
    penM = ratio < 1 ? (strokeM - ratio * height) / (1 - ratio) : 0.0;
    double scale = (height - penM) / h;
    const int cells = int(text.size());
    const double cellWidth = (run.u1 - run.u0) / cells;
    double widest = 0;
    for (const QChar ch : text)
        widest = std::max(widest, glyph(QString(ch)).boundingRect().width());
    // A glyph wider than its cell is condensed across, never made shorter.
    const double scaleX = widest * scale + penM > cellWidth && widest > 0 ? (cellWidth - penM) / widest : scale;
    QPainterPath out;
    for (int i = 0; i < cells; ++i) {
        if (text[i].isSpace())
            continue;
        const QPainterPath g = glyph(QString(text[i]));
        const QRectF b = g.boundingRect();
        const double centre = run.u0 + (i + 0.5) * cellWidth;
        QTransform t;
        t.translate(centre, run.v0 + penM / 2);
        t.scale(scaleX, scale);
        t.translate(-b.center().x(), -bounds.top());
        out.addPath(t.map(g));
    }
    return out;
}

// The plate as filled outlines in plate metres, in drawing order: the plate, each run's
// characters, then the band along their outlines that makes the stroke the standard's (in the
// characters' grey to thicken, the plate's to thin).
std::vector<std::pair<QPainterPath, double>> plateOutlines(const PlateFace& face)
{
    std::vector<std::pair<QPainterPath, double>> out;
    QPainterPath plate;
    plate.addRect(QRectF(0, 0, face.widthM, face.heightM));
    out.emplace_back(plate, viewGrey::plate);
    for (const PlateText& run : face.texts) {
        double pen = 0;
        const QPainterPath path = textPath(run, face.strokeM, pen);
        out.emplace_back(path, viewGrey::character);
        if (pen != 0) {
            QPainterPathStroker stroker;
            stroker.setWidth(std::fabs(pen));
            stroker.setCapStyle(Qt::SquareCap);
            stroker.setJoinStyle(Qt::MiterJoin);
            out.emplace_back(stroker.createStroke(path), pen > 0 ? viewGrey::character : viewGrey::plate);
        }
    }
    return out;
}

// Through the painter's own transform (exact in the raster, a homography included).
void paintPlate(QPainter& p, const PlateFace& face)
{
    for (const auto& [path, grey] : plateOutlines(face))
        p.fillPath(path, greyColour(grey));
}

// Mapped here, so that a painter that cannot hold a homography (paper) still gets outlines.
void paintPlateMapped(QPainter& p, const PlateFace& face, const QTransform& t)
{
    for (const auto& [path, grey] : plateOutlines(face))
        p.fillPath(t.map(path), greyColour(grey));
}

void paintShapes(QPainter& p, const CameraViewGeometry& view)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (const ViewShape& s : view.shapes) {
        QPolygonF poly;
        for (const FramePixel& pt : s.points)
            poly << QPointF(pt.x, pt.y);
        p.setBrush(greyColour(s.grey));
        p.drawPolygon(poly);
    }
    p.restore();
}

GreyBuffer channel(const QImage& image, bool alpha)
{
    GreyBuffer out(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out(x, y) = float(alpha ? qAlpha(row[x]) : qRed(row[x])) / 255.0f;
    }
    return out;
}

// The plate alone, premultiplied grey and coverage, in read pixels over `patch`.
struct PlateLayer {
    QRect patch;
    GreyBuffer grey;
    GreyBuffer alpha;
};

// The plate drawn once at `samples` samples a pixel, over its patch with room for the blurs.
// The view's blurs as drawn, each within mostDrawnBlurPx.
ViewBlur drawnBlur(const ViewBlur& b, double plateRows)
{
    ViewBlur out = b;
    const double motion = std::hypot(b.motionX, b.motionY);
    if (motion > mostDrawnBlurPx) {
        out.motionX *= mostDrawnBlurPx / motion;
        out.motionY *= mostDrawnBlurPx / motion;
    }
    out.spotAcross = std::min(b.spotAcross, mostDrawnBlurPx);
    out.spotDown = std::min(b.spotDown, mostDrawnBlurPx);
    if (plateRows > 0 && std::fabs(b.shearPerRow) * plateRows > mostDrawnBlurPx)
        out.shearPerRow = std::copysign(mostDrawnBlurPx / plateRows, b.shearPerRow);
    return out;
}

struct PlateSamples {
    PlateLayer layer;
    int samples = 1;
    double centreRow = 0;   // the plate's centre, in samples from the patch's top
    ViewBlur blur;          // as drawn
};

PlateSamples plateSamples(const CameraViewGeometry& view, const CameraPictureOptions& options)
{
    PlateSamples out;
    PlateLayer& layer = out.layer;
    const double readScale = double(view.readRows) / view.rows;
    const std::optional<QTransform> toRead = plateTransform(view, readScale);
    if (!toRead)
        return out;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const FramePixel& c : view.plateCorners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y * readScale);
        y1 = std::max(y1, c.y * readScale);
    }
    const ViewBlur b = drawnBlur(view.blur, y1 - y0);
    const double margin = 2 + std::hypot(b.motionX, b.motionY) / 2 + std::max(b.spotAcross, b.spotDown)
                          + std::fabs(b.shearPerRow) * ((y1 - y0) / 2 + 4);
    const QRect frame(0, 0, view.width, view.readRows);
    const int m = int(std::ceil(margin));
    const QRect wanted(QPoint(int(std::floor(x0 - margin)), int(std::floor(y0 - margin))),
                       QPoint(int(std::ceil(x1 + margin)), int(std::ceil(y1 + margin))));
    layer.patch = wanted.intersected(frame.adjusted(-m, -m, m, m));
    if (layer.patch.isEmpty())
        return out;
    int s = std::max(1, options.supersample);
    while (s > 1 && double(layer.patch.width()) * layer.patch.height() * s * s > mostPatchSamples)
        --s;
    QImage samples(layer.patch.width() * s, layer.patch.height() * s, QImage::Format_ARGB32_Premultiplied);
    samples.fill(Qt::transparent);
    {
        QPainter p(&samples);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(*toRead * QTransform::fromTranslate(-layer.patch.left(), -layer.patch.top())
                       * QTransform::fromScale(s, s));
        paintPlate(p, view.face);
    }
    layer.grey = channel(samples, false);
    layer.alpha = channel(samples, true);
    out.samples = s;
    out.centreRow = ((y0 + y1) / 2 - layer.patch.top()) * s;
    out.blur = b;
    return out;
}

// The samples blurred as asked (or not) and averaged into pixels.
PlateLayer plateLayer(const PlateSamples& from, const CameraPictureOptions& options, bool blurred)
{
    PlateLayer layer = from.layer;
    if (layer.patch.isEmpty())
        return layer;
    GreyBuffer& grey = layer.grey;
    GreyBuffer& alpha = layer.alpha;
    const auto each = [&](auto f) {
        grey = f(grey);
        alpha = f(alpha);
    };
    const ViewBlur& b = from.blur;
    int s = from.samples;
    double centre = from.centreRow;
    // The motion's ramp is what the recognizer fights: at full samples. The disc and the shear
    // work on two samples a pixel, a quarter of the cost for a spread no one reads to a sample.
    if (blurred && options.motion)
        each([&](const GreyBuffer& in) { return motionBlur(in, b.motionX * s, b.motionY * s); });
    if (blurred && s % 2 == 0 && s > 2) {
        each([&](const GreyBuffer& in) { return averageDown(in, s / 2); });
        centre /= s / 2;
        s = 2;
    }
    if (blurred && options.defocus)
        each([&](const GreyBuffer& in) { return discBlur(in, b.spotAcross * s, b.spotDown * s); });
    // Rows are read in turn; the plate's centre row is read at its place.
    if (blurred && options.shear)
        each([&](const GreyBuffer& in) { return shearRows(in, b.shearPerRow, centre); });
    grey = averageDown(grey, s);
    alpha = averageDown(alpha, s);
    return layer;
}

void composite(QImage& read, const PlateLayer& layer)
{
    for (int y = 0; y < layer.grey.height; ++y) {
        const int fy = layer.patch.top() + y;
        if (fy < 0 || fy >= read.height())
            continue;
        uchar* row = read.scanLine(fy);
        for (int x = 0; x < layer.grey.width; ++x) {
            const int fx = layer.patch.left() + x;
            if (fx < 0 || fx >= read.width())
                continue;
            const double a = layer.alpha.at(x, y);
            const double g = layer.grey.at(x, y) * 255.0 + (1 - a) * row[fx];
            row[fx] = uchar(std::clamp(int(std::lround(g)), 0, 255));
        }
    }
}

// The read image as the recognizer gets it: a field's lines doubled to the frame's rows.
QImage toFrame(const QImage& read, const CameraViewGeometry& view)
{
    if (!view.interlaced)
        return read;
    QImage frame(view.width, view.rows, QImage::Format_Grayscale8);
    if (frame.isNull())
        return {};
    for (int y = 0; y < view.rows; ++y)
        std::copy_n(read.constScanLine(std::min(y / 2, read.height() - 1)), view.width, frame.scanLine(y));
    return frame;
}

// The crop rows of frame rows `rect` from a read image whose first row is read row `firstRead`.
QImage doubledLines(const QImage& read, const QRect& rect, int firstRead)
{
    QImage out(rect.width(), rect.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < rect.height(); ++y) {
        const int r = std::clamp((rect.top() + y) / 2 - firstRead, 0, read.height() - 1);
        std::copy_n(read.constScanLine(r), rect.width(), out.scanLine(y));
    }
    return out;
}

QRect cropRectFor(const CameraViewGeometry& view)
{
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const FramePixel& c : view.plateCorners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    const double w = x1 - x0, h = y1 - y0;
    const double blur = std::min(std::hypot(view.blur.motionX, view.blur.motionY), mostDrawnBlurPx);
    const double mx = cropSideShare * w + blur / 2 + 2;
    const double my = cropTopShare * h + blur / 2 + 2;
    const QRect wanted(QPoint(int(std::floor(x0 - mx)), int(std::floor(y0 - my))),
                       QPoint(int(std::ceil(x1 + mx)) - 1, int(std::ceil(y1 + my)) - 1));
    return wanted.intersected(QRect(0, 0, view.width, view.rows));
}

}  // namespace

QString cropCaption(bool blurred)
{
    return blurred ? i18n::translate("CameraPicture", "Как прочитает распознаватель")
                   : i18n::translate("CameraPicture", "Без смаза");
}

QString charMarkText(double px)
{
    return i18n::translate("CameraPicture", "символ %1 пикс").arg(QString::fromStdString(formatFixed(px, 1)));
}

QString plateMarkText(double px)
{
    return i18n::translate("CameraPicture", "номер %1 пикс").arg(QString::fromStdString(formatFixed(px, 1)));
}

CameraPicture renderCameraPicture(const CameraViewGeometry& view, const CameraPictureOptions& options)
{
    CameraPicture out;
    if (!view.ok || view.width < 1 || view.rows < 1 || view.readRows < 1)
        return out;
    const double readScale = double(view.readRows) / view.rows;
    // Painted grey straight away: no colour frame to convert.
    QImage read(view.width, view.readRows, QImage::Format_Grayscale8);
    // A frame too large for memory: no picture, which the callers name.
    if (read.isNull())
        return out;
    read.fill(greyColour(viewGrey::sky));
    {
        QPainter p(&read);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(1, readScale);
        paintShapes(p, view);
    }
    if (!view.plateInFront) {
        out.frame = toFrame(read, view);
        return out;
    }
    const PlateSamples samples = plateSamples(view, options);
    out.cropRect = cropRectFor(view);
    // The unblurred plate only where the crop shows it.
    const QRect readCrop(QPoint(out.cropRect.left(), out.cropRect.top() * view.readRows / view.rows),
                         QPoint(out.cropRect.right(), out.cropRect.bottom() * view.readRows / view.rows));
    QImage sharp = read.copy(readCrop);
    PlateLayer unblurred = plateLayer(samples, options, false);
    unblurred.patch.translate(-readCrop.topLeft());
    composite(sharp, unblurred);
    composite(read, plateLayer(samples, options, true));
    out.frame = toFrame(read, view);
    if (!out.cropRect.isEmpty()) {
        out.crop = out.frame.copy(out.cropRect);
        out.sharpCrop = view.interlaced ? doubledLines(sharp, out.cropRect, readCrop.top()) : sharp;
    }
    return out;
}

void paintCameraScene(QPainter& painter, const CameraViewGeometry& view)
{
    if (!view.ok)
        return;
    painter.save();
    painter.fillRect(QRectF(0, 0, view.width, view.rows), greyColour(viewGrey::sky));
    paintShapes(painter, view);
    if (view.plateInFront) {
        if (const std::optional<QTransform> t = plateTransform(view, 1.0))
            paintPlateMapped(painter, view.face, *t);
    }
    painter.restore();
}

void paintPixelCrop(QPainter& painter, const QRectF& target, const QImage& crop, const QRect& cropRect,
                    const CameraViewGeometry& view, const QString& caption)
{
    if (crop.isNull() || crop.width() < 1 || crop.height() < 1)
        return;
    painter.save();
    const QFontMetricsF metrics(painter.font());
    const double captionHeight = metrics.height() * 1.3;
    const QRectF area = target.adjusted(0, captionHeight, 0, 0);
    const double k = std::min(area.width() / crop.width(), area.height() / crop.height());
    const QPointF origin = area.topLeft();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(target.left(), target.top(), target.width(), captionHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, caption);
    // Runs of one grey in a row are one rectangle: each pixel a square, and few of them on paper.
    // Unsmoothed, so that neighbouring squares leave no seam.
    const bool smooth = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < crop.height(); ++y) {
        const uchar* row = crop.constScanLine(y);
        for (int x = 0; x < crop.width();) {
            int end = x + 1;
            while (end < crop.width() && row[end] == row[x])
                ++end;
            painter.setBrush(QColor(row[x], row[x], row[x]));
            painter.drawRect(QRectF(origin.x() + x * k, origin.y() + y * k, (end - x) * k, k));
            x = end;
        }
    }
    // The marks, from the plate's corners in frame pixels to the magnified crop.
    const auto toCrop = [&](const FramePixel& p) {
        return QPointF(origin.x() + (p.x - cropRect.left()) * k, origin.y() + (p.y - cropRect.top()) * k);
    };
    const QPointF tl = toCrop(view.plateCorners[0]), tr = toCrop(view.plateCorners[1]);
    const QPointF br = toCrop(view.plateCorners[2]), bl = toCrop(view.plateCorners[3]);
    painter.setRenderHint(QPainter::Antialiasing, smooth);
    const QColor ink(230, 60, 30);
    const double lineWidth = std::max(1.0, k / 6);
    painter.setPen(QPen(ink, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.setClipRect(area);
    // The plate's width just under its lower edge.
    const QPointF down = (bl - tl) * 0.25;
    painter.drawLine(bl + down, br + down);
    painter.drawLine(bl + down * 0.6, bl + down * 1.4);
    painter.drawLine(br + down * 0.6, br + down * 1.4);
    painter.drawText(QRectF(bl.x() + down.x(), bl.y() + down.y() * 1.4, br.x() - bl.x(), metrics.height() * 1.2),
                     Qt::AlignHCenter | Qt::AlignTop, plateMarkText(view.point.platePx));
    // The character's height beside the first character, on the plate's left margin.
    if (!view.face.texts.empty() && view.face.heightM > 0) {
        const PlateText& run = view.face.texts.front();
        const double top = run.v0 / view.face.heightM;
        const double bottom = run.v1 / view.face.heightM;
        const QPointF left = tl + (tr - tl) * (0.5 * run.u0 / view.face.widthM);
        const QPointF leftDown = bl + (br - bl) * (0.5 * run.u0 / view.face.widthM);
        const QPointF a = left + (leftDown - left) * top;
        const QPointF b = left + (leftDown - left) * bottom;
        painter.drawLine(a, b);
        const QPointF tick = (tr - tl) * 0.02;
        painter.drawLine(a - tick, a + tick);
        painter.drawLine(b - tick, b + tick);
        // Above the plate's top-left corner, reading to the right.
        const QString text = charMarkText(view.point.charPx);
        const double w = metrics.horizontalAdvance(text) + 4;
        painter.drawText(QRectF(std::max(area.left(), tl.x()), tl.y() - metrics.height() * 1.3, w, metrics.height()),
                         Qt::AlignLeft | Qt::AlignBottom, text);
    }
    painter.restore();
}

QImage cropSheet(const CameraPicture& picture, const CameraViewGeometry& view, int scale)
{
    if (picture.crop.isNull())
        return {};
    // About 900 screen pixels across, two at least to a pixel: the squares must show.
    const int k = scale > 0 ? scale : std::clamp(int(std::lround(900.0 / std::max(1, picture.crop.width()))), 2, 24);
    const int w = picture.crop.width() * k;
    const int h = picture.crop.height() * k;
    constexpr int gap = 12;
    constexpr int captionPx = 24;
    QImage sheet(w, 2 * (h + captionPx) + gap, QImage::Format_RGB32);
    if (sheet.isNull())
        return {};
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    QFont f = p.font();
    f.setPixelSize(14);
    p.setFont(f);
    paintPixelCrop(p, QRectF(0, 0, w, h + captionPx), picture.crop, picture.cropRect, view,
                   cropCaption(true));
    paintPixelCrop(p, QRectF(0, h + captionPx + gap, w, h + captionPx), picture.sharpCrop, picture.cropRect, view,
                   cropCaption(false));
    return sheet;
}

}  // namespace kadrion
