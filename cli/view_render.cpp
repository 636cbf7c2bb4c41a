// SPDX-License-Identifier: GPL-3.0-or-later
#include "view_render.h"

#include <cmath>

#include "camera_picture.h"
#include "language.h"
#include "plate_view.h"
#include "render.h"
#include "text_rules.h"

namespace kadrion::cli {

ViewWrite writeViewPictures(const ViewOptions& options, const RecalcResult& result, const CheckResult& checks,
                       const CheckSettings& settings, const LaneSettings& lanes, QString& error)
{
    ViewScene scene;
    scene.lanes = lanes;
    const double h = result.record.h;
    if (options.atM) {
        // Nearer the pole than the track is no place of it.
        const double d = *options.atM;
        scene.along = d >= std::fabs(h) ? std::sqrt((d - h) * (d + h)) : -1.0;
    }
    const CameraViewGeometry view = cameraView(result.record, result.dialogRecord, settings, checks, scene);
    if (!view.ok) {
        const QString why = QString::fromStdString(view.error);
        error = options.atM ? i18n::translate("CliViewRender", "вид с камеры на %1 м не построен: %2")
                                  .arg(QString::fromStdString(formatFixed(*options.atM, 2)), why)
                            : i18n::translate("CliViewRender", "вид с камеры не построен: %1").arg(why);
        return ViewWrite::noView;
    }
    const CameraPicture picture = renderCameraPicture(view);
    if (picture.frame.isNull()) {
        error = i18n::translate("CliViewRender", "Файл «%1» не записан: кадр %2 x %3 не помещается в память")
                    .arg(options.frameFile.isEmpty() ? options.cropFile : options.frameFile)
                    .arg(view.width)
                    .arg(view.rows);
        return ViewWrite::notWritten;
    }
    if (!options.frameFile.isEmpty() && !writePng(picture.frame, options.frameFile, error))
        return ViewWrite::notWritten;
    if (!options.cropFile.isEmpty()) {
        if (picture.crop.isNull()) {
            error = i18n::translate("CliViewRender", "Файл «%1» не записан: номер в этой точке не виден камере").arg(options.cropFile);
            return ViewWrite::noView;
        }
        if (!writePng(cropSheet(picture, view), options.cropFile, error))
            return ViewWrite::notWritten;
    }
    return ViewWrite::written;
}

}  // namespace kadrion::cli
