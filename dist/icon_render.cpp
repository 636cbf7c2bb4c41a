// SPDX-License-Identifier: GPL-3.0-or-later
// kadrion-icon-render: draws the program's SVG icon into a square PNG at build time, so the
// menu's PNG icons come from the same source as the window's icon and need no other tool.
// Usage: kadrion-icon-render SOURCE.svg SIZE OUTPUT.png
// The icon has no text, so no application object (and no display or font set-up) is needed.
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fputs("usage: kadrion-icon-render SOURCE.svg SIZE OUTPUT.png\n", stderr);
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[3]);
    bool sizeOk = false;
    const int size = QString::fromLatin1(argv[2]).toInt(&sizeOk);
    if (!sizeOk || size < 1 || size > 4096) {
        std::fprintf(stderr, "kadrion-icon-render: bad size %s\n", argv[2]);
        return 2;
    }
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "kadrion-icon-render: cannot read %s\n", argv[1]);
        return 1;
    }
    // Drawn as the window's icon is (antialiased, transparent corners).
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();

    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || !image.convertToFormat(QImage::Format_ARGB32).save(&file, "PNG")
        || !file.commit()) {
        std::fprintf(stderr, "kadrion-icon-render: cannot write %s: %s\n", argv[3],
                     qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
