// Paths of the program's resources inside the Qt resource system (linked in by kadrion_res).
#pragma once

namespace kadrion::res {

inline constexpr const char* kIconSvg = ":/kadrion/icon.svg";      // program icon, square
inline constexpr const char* kSketchSvg = ":/kadrion/sketch.svg";  // geometry sketch, 400 x 203
inline constexpr const char* kLogoSvg = ":/kadrion/logo.svg";      // maker's logo, 171 x 62
inline constexpr const char* kHelpHtml = ":/kadrion/help.html";    // help page, UTF-8

// True when the resources are linked into this program (the icon can be opened).
bool resourcesAvailable();

}  // namespace kadrion::res
