#include "render.h"

#include <QImage>
#include <QImageWriter>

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
    QImageWriter writer(file, "png");
    if (image.isNull() || !writer.write(image)) {
        error = QStringLiteral("не удалось записать %1: %2").arg(file, writer.errorString());
        return false;
    }
    return true;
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
    if (!request.cameraFile.isEmpty() && !savePng(camera, request.cameraSize, request.cameraFile, error))
        return false;
    if (!request.tableFile.isEmpty() && !savePng(table, request.tableSize, request.tableFile, error))
        return false;
    if (!request.schemeFile.isEmpty() && !savePng(scheme, schemeSize, request.schemeFile, error))
        return false;
    return true;
}

}  // namespace kadrion::cli
