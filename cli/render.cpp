// SPDX-License-Identifier: GPL-3.0-or-later
#include "render.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>

#include <vector>

#include "canvas.h"
#include "json_out.h"
#include "language.h"
#include "safe_write.h"

#include "pass_hand_over.h"
#include "view_base.h"
#include "view_front.h"
#include "view_stats.h"
#include "view_top.h"

namespace kadrion::cli {

namespace {

bool savePng(CViewBase& view, QSize size, const QString& file, QString& error)
{
    const QImage image = renderView(view, size);
    if (image.isNull()) {
        error = i18n::translate("CliRender", "Файл «%1» не записан: картинка %2 x %3 не помещается в память")
                    .arg(file)
                    .arg(size.width())
                    .arg(size.height());
        return false;
    }
    return writePng(image, file, error);
}

// The texts a view draws at this size, in drawing order, with their measured cells. The picture
// is drawn once more for this, exactly as its paint draws it.
QJsonObject textBoxesOf(CViewBase& view, QSize size)
{
    std::vector<TextBox> boxes;
    QImage image(size, QImage::Format_RGB32);
    if (!image.isNull()) {
        QPainter painter(&image);
        Canvas canvas(painter);
        canvas.setTextBoxLog(&boxes);
        view.drawPicture(canvas, size.width(), size.height());
    }
    QJsonArray texts;
    for (const TextBox& box : boxes)
        texts.append(QJsonObject{{QStringLiteral("text"), box.text},
                                 {QStringLiteral("left"), box.left},
                                 {QStringLiteral("top"), box.top},
                                 {QStringLiteral("right"), box.right},
                                 {QStringLiteral("bottom"), box.bottom}});
    return QJsonObject{{QStringLiteral("width"), size.width()},
                       {QStringLiteral("height"), size.height()},
                       {QStringLiteral("texts"), texts}};
}

bool saveJson(const QJsonObject& object, const QString& file, QString& error)
{
    return data::writeFileSafely(file, json::document(object), error, dashIsStandardOutput());
}

}  // namespace

bool renderViews(const CalcOptions& options, const RecalcResult& result, QString& error)
{
    const RenderRequest& request = options.render;
    const DialogInputs& in = options.recalc.inputs;

    // A fresh window: every view starts without a record; a failed first pass hands none over.
    CViewFront camera;
    CViewStats table;
    CViewTop scheme;

    // After a failure the scheme's panel carries the validation message (if any).
    showPassResult({scheme, camera, table}, result,
                   SchemeDisplay{in.showCarCheck != 0, in.showPathCheck != 0, in.showInfoCheck != 0,
                                 options.recalc.scheme.cameraLeftFromCar});

    const QSize schemeSize(options.recalc.scheme.width, options.recalc.scheme.height);
    struct Drawing {
        const char* name;
        CViewBase& view;
        QSize size;
        const QString& file;
    };
    QJsonObject boxes;
    for (const Drawing& d : {Drawing{"camera", camera, request.cameraSize, request.cameraFile},
                             Drawing{"table", table, request.tableSize, request.tableFile},
                             Drawing{"scheme", scheme, schemeSize, request.schemeFile}}) {
        if (d.file.isEmpty())
            continue;
        if (!savePng(d.view, d.size, d.file, error))
            return false;
        if (!request.textBoxesFile.isEmpty())
            boxes.insert(QLatin1String(d.name), textBoxesOf(d.view, d.size));
    }
    return request.textBoxesFile.isEmpty() || saveJson(boxes, request.textBoxesFile, error);
}

bool writePng(const QImage& image, const QString& file, QString& error)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !QImageWriter(&buffer, "png").write(image)) {
        error = i18n::translate("CliRender", "Файл «%1» не записан: не удалось закодировать PNG").arg(file);
        return false;
    }
    return data::writeFileSafely(file, png, error, dashIsStandardOutput());
}

data::WriteOptions dashIsStandardOutput()
{
    data::WriteOptions options;
    options.dashIsStdout = true;
    return options;
}

}  // namespace kadrion::cli
