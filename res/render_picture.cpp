// SPDX-License-Identifier: GPL-3.0-or-later
// Build tool: draws one SVG picture at a size into a PNG, exactly as the program would draw it at
// run time (antialiased, on transparent ARGB), so that the program loads a finished picture
// instead of drawing it at every start.
//   kadrion-render-picture SOURCE.svg WIDTH HEIGHT TARGET.png
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QFile>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The texts need the font set-up of an application object, which wants a private runtime
    // folder; a build has none, so it gets a fresh one instead of a warning.
    QTemporaryDir runtimeDir;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
        QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    }
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool okW = false;
    bool okH = false;
    const int w = args.size() == 5 ? args[2].toInt(&okW) : 0;
    const int h = args.size() == 5 ? args[3].toInt(&okH) : 0;
    if (!okW || !okH || w <= 0 || h <= 0) {
        std::fprintf(stderr, "usage: kadrion-render-picture SOURCE.svg WIDTH HEIGHT TARGET.png\n");
        return 2;
    }
    QSvgRenderer renderer{args[1]};
    if (!renderer.isValid()) {
        std::fprintf(stderr, "kadrion-render-picture: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    renderer.render(&painter, QRectF(0, 0, w, h));
    painter.end();
    QSaveFile file(args[4]);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "kadrion-render-picture: cannot write %s\n", qPrintable(args[4]));
        return 1;
    }
    return 0;
}
