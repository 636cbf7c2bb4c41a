#include "dialog_templates.h"

#include <array>
#include <cstddef>

#include "kadrion_version.h"

namespace kadrion {
namespace {

using K = ControlKind;

// Two string literals as one, at compile time: the About line takes the version from the build.
template <std::size_t A, std::size_t B>
constexpr std::array<char, A + B - 1> joined(const char (&a)[A], const char (&b)[B])
{
    std::array<char, A + B - 1> out{};
    for (std::size_t i = 0; i + 1 < A; ++i)
        out[i] = a[i];
    for (std::size_t i = 0; i < B; ++i)
        out[A - 1 + i] = b[i];
    return out;
}

constexpr auto kAboutVersionLine = joined("Lumvero Кадрион, версия ", programVersion);

// Main dialog. The row order is the tab order. The sensor buttons carry the double prime (U+2033)
// as the inch sign: Liberation Sans has the glyph.
constexpr std::array kMainControls = {
    ControlSpec{ctl::LayoutUnit, K::Frame, "", 0, 0, 6, 6, Hidden},
    ControlSpec{ctl::DOpt, K::Edit, "", 7, 9, 30, 12, Hidden | Disabled | AlignRight},
    ControlSpec{kNoId, K::StaticText, "D опт - оптимальная ширина поля зрения для распознавания (м)",
                29, 7, 162, 18, Hidden | Disabled},
    ControlSpec{kNoId, K::StaticText, "Камера:", 57, 8, 28, 8, Hidden | Disabled},
    ControlSpec{ctl::CameraAnalog, K::RadioButton, "Аналог", 129, 7, 40, 10, Hidden | Disabled | GroupStart},
    ControlSpec{ctl::CameraIp, K::RadioButton, "IP", 167, 9, 23, 10, Hidden | Disabled},
    ControlSpec{ctl::FrameSpare, K::Frame, "", 177, 15, 42, 21, Hidden | GroupStart},
    ControlSpec{ctl::Test1, K::CheckBox, "Test1", 204, 7, 34, 10, Hidden | Disabled},
    ControlSpec{kNoId, K::GroupBox, "Задаваемые параметры", 6, 36, 234, 196, NoFlags},
    ControlSpec{ctl::HStand, K::Edit, "", 11, 48, 24, 12, AlignRight},
    ControlSpec{ctl::SpinHStand, K::SpinBar, "", 36, 46, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, "H - высота установки камеры на опоре (м)", 57, 49, 150, 8, NoFlags},
    ControlSpec{ctl::L, K::Edit, "", 11, 65, 24, 12, AlignRight},
    ControlSpec{ctl::SpinL, K::SpinBar, "", 36, 64, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, "L - расстояние от опоры до номера (м)", 57, 67, 144, 8, NoFlags},
    ControlSpec{ctl::h, K::Edit, "", 11, 83, 24, 12, AlignRight},
    ControlSpec{ctl::Spinh, K::SpinBar, "", 36, 81, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, "h - расстояние от оси движения номера до опоры (м)", 57, 85, 182, 8, NoFlags},
    ControlSpec{ctl::RoadWidth, K::Edit, "", 11, 100, 24, 12, AlignRight},
    ControlSpec{ctl::SpinRoadWidth, K::SpinBar, "", 36, 99, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, "B - ширина полосы дороги (м)", 57, 102, 144, 8, NoFlags},
    ControlSpec{ctl::V, K::Edit, "", 11, 118, 24, 12, AlignRight},
    ControlSpec{ctl::SpinV, K::SpinBar, "", 36, 117, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, "V - скорость машины (км/ч)", 57, 121, 126, 8, NoFlags},
    ControlSpec{ctl::N, K::Edit, "", 11, 137, 24, 12, AlignRight | DigitsOnly},
    ControlSpec{ctl::SpinN, K::SpinBar, "", 36, 136, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, "N - количество кадров регистрации", 57, 140, 144, 8, NoFlags},
    ControlSpec{kNoId, K::StaticText, "Матрица:", 11, 157, 33, 8, NoFlags},
    ControlSpec{ctl::Matrix14, K::RadioButton, "1/4″", 59, 157, 29, 10, GroupStart},
    ControlSpec{ctl::Matrix13, K::RadioButton, "1/3″", 101, 157, 29, 10, NoFlags},
    ControlSpec{ctl::Matrix127, K::RadioButton, "1/2.7″", 143, 157, 36, 10, NoFlags},
    ControlSpec{ctl::Matrix125, K::RadioButton, "1/2.5″", 59, 168, 36, 10, NoFlags},
    ControlSpec{ctl::Matrix123, K::RadioButton, "1/2.3″", 101, 168, 36, 10, NoFlags},
    ControlSpec{ctl::Matrix12, K::RadioButton, "1/2″", 143, 168, 29, 10, NoFlags},
    ControlSpec{ctl::ResolutionLabel, K::StaticText, "Разрешение:", 11, 183, 44, 8, GroupStart},
    ControlSpec{ctl::CameraW, K::Edit, "", 59, 183, 30, 12, DigitsOnly},
    ControlSpec{ctl::ResolutionX, K::StaticText, "x", 89, 183, 8, 8, NoFlags},
    ControlSpec{ctl::CameraH, K::Edit, "", 101, 183, 30, 12, DigitsOnly},
    ControlSpec{ctl::EnlargedZone, K::CheckBox, "Увеличенная зона распознавания", 12, 201, 131, 10, NoFlags},
    ControlSpec{ctl::OptimiseFo, K::CheckBox, "Оптимизация для Fo =", 12, 217, 90, 10, NoFlags},
    ControlSpec{ctl::Fo, K::Edit, "", 104, 216, 28, 12, NoFlags},
    // Liberation Sans draws "мм" one pixel wider than 9 units; there is free room to its right.
    ControlSpec{kNoId, K::StaticText, "мм", 136, 217, 9, 8, FitText},
    ControlSpec{ctl::StatsFrame, K::Frame, "", 6, 238, 234, 158, NoFlags},
    ControlSpec{ctl::Range12, K::RadioButton, "1 - 2 м.", 165, 265, 55, 10, Hidden | GroupStart},
    ControlSpec{ctl::Range13, K::RadioButton, "1 - 3 м.", 165, 278, 59, 10, Hidden},
    ControlSpec{ctl::Range23, K::RadioButton, "2 - 3 м.", 165, 291, 60, 10, Hidden},
    ControlSpec{ctl::Range123, K::RadioButton, "1 - 2 - 3 м.", 163, 303, 78, 10, Hidden},
    ControlSpec{ctl::Talvira, K::CheckBox, "Тальвира тип 3", 165, 253, 71, 10, Hidden | GroupStart},
    ControlSpec{ctl::CameraFrame, K::Frame, "", 246, 18, 216, 144, Hidden},
    ControlSpec{ctl::Sketch, K::Bitmap, kSketchPicture, 246, 24, 267, 125, Hidden},
    ControlSpec{kNoId, K::GroupBox, "", 534, 72, 126, 90, NoFlags},
    ControlSpec{ctl::PictureSketch, K::RadioButton, "Рисунок", 540, 82, 43, 10, GroupStart},
    ControlSpec{ctl::PictureCamera, K::RadioButton, "Изображение с камеры", 540, 95, 94, 10, NoFlags},
    ControlSpec{ctl::ShowCar, K::CheckBox, "Машина", 540, 113, 84, 10, GroupStart},
    ControlSpec{ctl::ShowPath, K::CheckBox, "Путь распознавания", 540, 125, 108, 10, NoFlags},
    ControlSpec{ctl::ShowInfo, K::CheckBox, "Дополнительная информация", 540, 137, 114, 10, NoFlags},
    ControlSpec{ctl::CameraLeft, K::CheckBox, "Камера слева от машины", 540, 148, 114, 10, NoFlags},
    ControlSpec{ctl::SchemeFrame, K::Frame, "", 246, 170, 414, 226, NoFlags},
    ControlSpec{ctl::Help, K::PushButton, "Помощь", 548, 30, 54, 18, DefaultButton | Flat},
    ControlSpec{ctl::Save, K::PushButton, "Сохранить", 606, 6, 54, 18, Flat},
    ControlSpec{ctl::Print, K::PushButton, "Распечатать", 606, 30, 54, 18, Flat},
    ControlSpec{ctl::Ok, K::PushButton, "Выход", 606, 54, 54, 18, Flat},
    ControlSpec{ctl::Comment, K::Edit, "", 517, 7, 84, 14, NoFlags},
    ControlSpec{ctl::CommentLabel, K::StaticText, "Комментарий", 468, 10, 46, 8, NoFlags},
};

constexpr std::array kAboutControls = {
    ControlSpec{kNoId, K::Icon, "", 14, 14, 20, 20, NoFlags},
    ControlSpec{kNoId, K::StaticText, kAboutVersionLine.data(), 42, 14, 152, 8, NoFlags},
    ControlSpec{ctl::Ok, K::PushButton, "OK", 163, 47, 50, 14, DefaultButton | GroupStart},
};

constexpr std::array kNoticeControls = {
    ControlSpec{ctl::NoticeText, K::StaticText, "Static", 7, 7, 390, 17, AlignCentre},
};

const DialogTemplate kMain{"Lumvero Кадрион", 667, 399, 8, kMainControls};
const DialogTemplate kAbout{"О программе Lumvero Кадрион", 220, 68, 8, kAboutControls};
const DialogTemplate kHelp{"Помощь", 283, 254, 8, {}};
// Hidden when created; shown by each notice.
const DialogTemplate kNotice{"", 404, 31, 10, kNoticeControls};

}  // namespace

const DialogTemplate& mainDialogTemplate() { return kMain; }
const DialogTemplate& aboutDialogTemplate() { return kAbout; }
const DialogTemplate& helpDialogTemplate() { return kHelp; }
const DialogTemplate& noticeDialogTemplate() { return kNotice; }

}  // namespace kadrion
