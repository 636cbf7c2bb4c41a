#include "shell_resources.h"

#include "dialog_templates.h"
#include "resource_paths.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace kadrion {
namespace {

// Renders an SVG resource filling `size`; a null pixmap when it cannot be read.
QPixmap renderSvg(const char* path, QSize size)
{
    QSvgRenderer renderer{QString::fromLatin1(path)};
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QPixmap programIconPixmap(int sizePx) { return renderSvg(res::kIconSvg, QSize(sizePx, sizePx)); }

QIcon programIcon()
{
    QIcon icon;
    for (int size : kProgramIconSizesPx) {
        const QPixmap pixmap = programIconPixmap(size);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap);
    }
    return icon;
}

QPixmap sketchPixmap() { return renderSvg(res::kSketchSvg, kSketchSize); }

QPixmap logoPixmap() { return renderSvg(res::kLogoSvg, kLogoSize); }

QPixmap templatePicture(const QString& name)
{
    if (name == QLatin1String(kSketchPicture))
        return sketchPixmap();
    return {};
}

QString helpPageHtml()
{
    QFile file{QString::fromLatin1(res::kHelpHtml)};
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

}  // namespace kadrion
