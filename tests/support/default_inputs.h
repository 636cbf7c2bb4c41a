// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's controls hold on a first run with no stored settings, written out as
// literals so that a test compares the code against these values, never against its own defaults.
// Header-only and Qt-free: core, cli and app tests share it (link kadrion_test_support).
#pragma once

#include "validation.h"

namespace kadrion::test {

inline DialogInputs defaultInputs()
{
    DialogInputs in;
    in.hStandText = "2";
    in.lText = "15";
    in.hText = "2";
    in.roadWidthText = "2.5";
    in.vText = "25";
    in.nText = "25";
    in.cameraWText = "768";
    in.cameraHText = "576";
    in.f0Text = "0";
    in.cameraTypeIndex = 0;     // analog
    in.matrixIndex = 1;         // 1/3 inch
    in.pictureIndex = 0;        // sketch
    in.enlargedZoneCheck = 0;
    in.optimiseFoCheck = 0;
    in.showCarCheck = 1;
    in.showPathCheck = 1;
    in.showInfoCheck = 1;
    in.cameraLeftCheck = 0;
    return in;
}

}  // namespace kadrion::test
