// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog templates of the program as plain tables: every control with its id, kind, text,
// rectangle in dialog units and style flags. The builder (dialog_builder.h) turns a table into
// widgets; the tables themselves know nothing of Qt.
#pragma once

#include <cstdint>
#include <span>

namespace kadrion {

enum class ControlKind {
    Edit,        // single-line edit with a border, scrolling its text horizontally
    StaticText,  // label
    RadioButton,
    CheckBox,
    PushButton,
    GroupBox,
    Frame,       // black rectangle: a placeholder that a diagram window covers
    SpinBar,     // vertical scroll bar used only for its two arrows ("line up" / "line down")
    Bitmap,      // picture at its natural size; the text names the picture resource
    Icon,        // the program icon at its natural size
};

// Style flags of one control; combine with |.
enum ControlFlag : std::uint32_t {
    NoFlags = 0,
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    GroupStart = 1u << 2,     // first control of a group; a radio group runs up to the next start
    AlignRight = 1u << 3,
    AlignCentre = 1u << 4,
    DigitsOnly = 1u << 5,
    DefaultButton = 1u << 6,
    Flat = 1u << 7,
    FitText = 1u << 8,        // a static text grown to its text where the stand-in font is wider
};

// Control id for controls the program never addresses.
inline constexpr int kNoId = -1;

// One row of a template. Texts are UTF-8; positions and sizes are dialog units of the template's font.
struct ControlSpec {
    int id;
    ControlKind kind;
    const char* text;
    int x, y, w, h;
    std::uint32_t flags;

    constexpr bool has(ControlFlag flag) const { return (flags & flag) != 0; }
};

struct DialogTemplate {
    const char* caption;       // UTF-8
    int width, height;         // dialog units
    int fontPointSize;         // see dialogFont() for the family
    std::span<const ControlSpec> controls;
};

// Picture names carried by Bitmap rows.
inline constexpr const char* kSketchPicture = "sketch";

// Control ids of the main dialog, by their role.
namespace ctl {
inline constexpr int Ok = 1;  // "Выход"
inline constexpr int HStand = 1000, L = 1001, h = 1002, DOpt = 1003, V = 1004, N = 1005;
inline constexpr int Matrix14 = 1006, Matrix13 = 1007, Matrix12 = 1008, RoadWidth = 1009;
inline constexpr int FrameSpare = 1016, StatsFrame = 1017, SchemeFrame = 1018;
inline constexpr int Save = 1019, Print = 1020, NoticeText = 1020;
inline constexpr int ShowCar = 1021, ShowInfo = 1022, ShowPath = 1023;
inline constexpr int CameraFrame = 1024, PictureSketch = 1025, PictureCamera = 1026, Sketch = 1027;
inline constexpr int Help = 1028, LayoutUnit = 1029, CameraW = 1030, CameraH = 1031;
inline constexpr int CameraAnalog = 1032, CameraIp = 1033, Test1 = 1034, ResolutionLabel = 1035;
inline constexpr int ResolutionX = 1036, Matrix123 = 1037, Matrix127 = 1038, Matrix125 = 1039;
inline constexpr int Range12 = 1041, Range23 = 1042, Range13 = 1043, SpinHStand = 1044;
inline constexpr int Talvira = 1045, Range123 = 1046, CameraLeft = 1047, OptimiseFo = 1048;
inline constexpr int Fo = 1049, SpinL = 1050, Spinh = 1051, SpinRoadWidth = 1052, SpinV = 1053;
inline constexpr int SpinN = 1054, EnlargedZone = 1055, Comment = 1056, CommentLabel = 1057;
inline constexpr int AboutVersion = 1058;  // the About box's name and version line
}  // namespace ctl

// Main dialog, About box, help window, notice popup.
const DialogTemplate& mainDialogTemplate();
const DialogTemplate& aboutDialogTemplate();
const DialogTemplate& helpDialogTemplate();
const DialogTemplate& noticeDialogTemplate();

}  // namespace kadrion
