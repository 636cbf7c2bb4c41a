// SPDX-License-Identifier: GPL-3.0-or-later
// The synthetic frame of the installed camera: the scene of plate_view drawn with QPainter at the
// camera's own resolution (an interlaced camera's field, its lines doubled as a recognizer reads
// it), the plate rendered supersampled through its exact homography and averaged into pixels,
// then blurred as the checks say. Beside it, the plate's crop with each pixel a square.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QString>

#include "plate_view.h"

namespace kadrion {

// The font of the plate's characters: DejaVu Sans Condensed Bold, installed with the program's
// fonts; narrow strokes of one width, like a plate's, and Cyrillic and Latin capitals alike.
inline constexpr const char* plateFontFamily = "DejaVu Sans";

struct CameraPictureOptions {
    bool motion = true;     // the box along the image's motion over the shutter
    bool defocus = true;    // the disc of defocus and diffraction
    bool shear = true;      // the rolling shutter's shear, where the readout is known
    int supersample = 4;    // samples a pixel across (and down) where the plate is
};

struct CameraPicture {
    QImage frame;           // Format_Grayscale8, the camera's width x rows, blurred
    QImage sharpCrop;       // the crop of the same frame with the plate unblurred
    QImage crop;            // the crop of `frame`
    QRect cropRect;         // the plate's neighbourhood, frame pixels; empty without a plate
};

// The frame for a view that is ok (a null picture otherwise).
CameraPicture renderCameraPicture(const CameraViewGeometry& view, const CameraPictureOptions& options = {});

// The scene as vectors in frame pixels, the plate sharp: for paper, where the pixels of the
// whole frame would be too many.
void paintCameraScene(QPainter& painter, const CameraViewGeometry& view);

// The crop magnified into target (keeping its shape), each frame pixel a square drawn as a
// rectangle, with the character's height and the plate's width marked in pixels as the checks
// count them; caption above.
void paintPixelCrop(QPainter& painter, const QRectF& target, const QImage& crop, const QRect& cropRect,
                    const CameraViewGeometry& view, const QString& caption);

// The two crops one above the other (the frame as read, then the plate without blur), each pixel
// `scale` screen pixels (0: about 900 pixels across), captions and marks included; null when the
// plate is not in the picture.
QImage cropSheet(const CameraPicture& picture, const CameraViewGeometry& view, int scale = 0);

// The crops' captions: "Как прочитает распознаватель" (blurred), "Без смаза" (shown language).
QString cropCaption(bool blurred);

// The marks' texts: "символ 23.4 пикс", "номер 130.2 пикс" (shown language).
QString charMarkText(double px);
QString plateMarkText(double px);

}  // namespace kadrion
