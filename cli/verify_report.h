// SPDX-License-Identifier: GPL-3.0-or-later
// The frame check in the calculator's outputs: the `verify` member of the JSON report and the
// table of the plain one.
#pragma once

#include <QJsonObject>
#include <QString>

#include <string>

#include "plate_pose.h"
#include "text.h"

namespace kadrion::cli {

inline constexpr const char* verifyHeading = KADRION_TR_NOOP("CliVerify", "Проверка по кадру:");

// platePx, charPx, slant, heightAbovePlate, along, offset, verticalDeg, horizontalDeg,
// ambiguous, tiltDeg, rollDeg, reprojectionPx, the uncertainties at half a pixel of clicking,
// the image's scale, rules [{rule, value, limit, ideal, status, ambiguous, plan, planStatus}],
// plan {the same keys at the same ground distance, null without one}; or error when the corners
// give no pose. frameWarning, whether or not there is a pose: the line about a frame read with
// errors (null for none).
QJsonObject verifyToJson(const FrameVerification& v, const QString& frameWarning = QString());

// UTF-8 lines: the heading, the line about a frame read with errors, the notes, then the table
// (quantity, measured, plan, difference, status) as every front end words it; or the heading,
// that line and the error.
std::string plainVerify(const FrameVerification& v, const QString& frameWarning = QString());

}  // namespace kadrion::cli
