// SPDX-License-Identifier: GPL-3.0-or-later
// The installer checks in words beyond the rules' table: the installed camera in one line and
// the notes on sharpness, light and what to change. The checks window and the report show the
// same texts.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "checks.h"

namespace kadrion {

// "Камера: 1920 × 1080, прогрессивная, 25 кадр/с; объектив 2.8–12 мм, выставлен на 8.33 мм
// (по расчёту 8.33 мм)". `lens` is the choice the checks ran with.
QString installedCameraText(const InstalledCamera& camera, const LensChoice& lens);

// Sharpness (depth of field with diffraction), light (reach, brightness, observation and
// entrance angles) and the hints (longest shutter, best focus and the apertures that keep the
// zone sharp there), one line each.
QStringList checkNotes(const CheckResult& result);

// The one status palette: a light tint to fill behind black text (the checks window's status
// cells) and a dark ink of the same hue for text on white paper (the report). Both readable
// under any desktop palette; the status is always written out in words too.
struct StatusColours {
    QColor tint;
    QColor ink;
};
StatusColours statusColours(CheckStatus status);

}  // namespace kadrion
