// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures and help page, drawn from the SVG and HTML sources in the Qt resources.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace kadrion {

inline constexpr QSize kSketchSize{400, 203};  // geometry sketch, pixels
inline constexpr QSize kLogoSize{171, 62};     // maker's logo, pixels
inline constexpr int kAboutIconSizePx = 32;    // the icon in the About box
// Sizes the program icon is rendered at, pixels.
inline constexpr int kProgramIconSizesPx[] = {16, 32, 48, 256};

// The program icon with a rendering at each of kProgramIconSizesPx, drawn when a picture of it is first
// asked for. Null icon if the resource is missing.
QIcon programIcon();
// The program icon rendered square at `sizePx` pixels (transparent around it).
QPixmap programIconPixmap(int sizePx);
// The geometry sketch at kSketchSize, its words in the language shown now. Each picture is drawn
// once per run and shared.
QPixmap sketchPixmap();
// The logo at kLogoSize on the dialog background colour.
QPixmap logoPixmap();
// A picture named by a Bitmap row of a template ("sketch"); a null pixmap for an unknown name.
QPixmap templatePicture(const QString& name);
// The help page (UTF-8 HTML in the resources) in the language shown now; empty when missing.
QString helpPageHtml();

}  // namespace kadrion
