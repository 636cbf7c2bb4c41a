// SPDX-License-Identifier: GPL-3.0-or-later
// The table of computed parameters of the last good calculation.
#pragma once

#include "view_base.h"

namespace kadrion {

class CViewStats : public CViewBase {
    Q_OBJECT
public:
    explicit CViewStats(QWidget* parent = nullptr);

protected:
    void paintPicture(Canvas& canvas, int w, int h) const override;
};

}  // namespace kadrion
