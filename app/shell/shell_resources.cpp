// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell_resources.h"

#include "dialog_templates.h"
#include "language.h"
#include "resource_paths.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <algorithm>

namespace kadrion {
namespace {

// The sketch with its two words in English.

// The density of the densest screen: pictures drawn at it stay sharp on every screen.
qreal screenPixelRatio()
{
    return qGuiApp ? std::max<qreal>(1.0, qGuiApp->devicePixelRatio()) : 1.0;
}

// Renders an SVG resource filling `size` (device-independent pixels) at the screens' pixel
// density; a null pixmap when it cannot be read.
QPixmap renderSvg(const char* path, QSize size)
{
    QSvgRenderer renderer{QString::fromLatin1(path)};
    if (!renderer.isValid() || size.isEmpty())
        return {};
    const qreal ratio = screenPixelRatio();
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return QPixmap::fromImage(image);
}

// Each picture is drawn once per run at each size; later calls share that drawing.
QPixmap cachedSvg(const char* path, QSize size)
{
    const QString key = QStringLiteral("kadrion:%1@%2x%3")
                            .arg(QLatin1String(path))
                            .arg(size.width())
                            .arg(size.height());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    pixmap = renderSvg(path, size);
    if (!pixmap.isNull())
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// The program icon, drawn at its sizes only when something first asks for a picture of it
// (a window system that shows no icons never does); from then on a plain icon of those pictures.
class ProgramIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        rendered().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return rendered().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return rendered().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return rendered().availableSizes(mode, state);
    }
    bool isNull() override { return false; }  // programIcon() gives this engine only when the SVG is there
    QString key() const override { return QStringLiteral("kadrion-program-icon"); }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

private:
    const QIcon& rendered()
    {
        if (!done_) {
            done_ = true;
            for (int size : kProgramIconSizesPx) {
                const QPixmap pixmap = programIconPixmap(size);
                if (!pixmap.isNull())
                    icon_.addPixmap(pixmap);
            }
        }
        return icon_;
    }

    QIcon icon_;
    bool done_ = false;
};

}  // namespace

QPixmap programIconPixmap(int sizePx) { return cachedSvg(res::kIconSvg, QSize(sizePx, sizePx)); }

QIcon programIcon()
{
    if (!QFile::exists(QString::fromLatin1(res::kIconSvg)))
        return {};
    return QIcon(new ProgramIconEngine);
}

namespace {

// The picture drawn at build time when it is there at this size and the screens are 1x, else
// drawn from its SVG now at the screens' density.
QPixmap prerenderedOrSvg(const char* png, const char* svg, QSize size)
{
    if (screenPixelRatio() > 1.0)
        return cachedSvg(svg, size);
    QPixmap pixmap;
    const QString key = QLatin1String(png);
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    if (pixmap.load(key, "PNG") && pixmap.size() == size) {
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }
    return cachedSvg(svg, size);
}

}  // namespace

QPixmap sketchPixmap()
{
    // The English sketch is drawn from its SVG: only the Russian one is drawn at build time.
    if (i18n::currentLanguage() == i18n::Language::english) {
        const QPixmap english = cachedSvg(res::kSketchSvgEnglish, kSketchSize);
        if (!english.isNull())
            return english;
    }
    return prerenderedOrSvg(res::kSketchPng, res::kSketchSvg, kSketchSize);
}

QPixmap logoPixmap() { return prerenderedOrSvg(res::kLogoPng, res::kLogoSvg, kLogoSize); }

QPixmap templatePicture(const QString& name)
{
    if (name == QLatin1String(kSketchPicture))
        return sketchPixmap();
    return {};
}

QString helpPageHtml()
{
    // The English page when the program speaks English; the Russian one should it be missing.
    for (const char* path : {i18n::currentLanguage() == i18n::Language::english ? res::kHelpHtmlEnglish : res::kHelpHtml,
                             res::kHelpHtml}) {
        QFile file{QString::fromLatin1(path)};
        if (file.open(QIODevice::ReadOnly))
            return QString::fromUtf8(file.readAll());
    }
    return {};
}

}  // namespace kadrion
