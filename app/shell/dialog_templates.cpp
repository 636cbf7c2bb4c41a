// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_templates.h"

#include <array>
#include <cstddef>

#include "kadrion_version.h"
#include "text.h"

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
    ControlSpec{kNoId, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "D опт - оптимальная ширина поля зрения для распознавания (м)"),
                29, 7, 162, 18, Hidden | Disabled},
    ControlSpec{kNoId, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "Камера:"), 57, 8, 28, 8, Hidden | Disabled},
    ControlSpec{ctl::CameraAnalog, K::RadioButton, KADRION_TR_NOOP("DialogTemplates", "Аналог"), 129, 7, 40, 10, Hidden | Disabled | GroupStart},
    ControlSpec{ctl::CameraIp, K::RadioButton, "IP", 167, 9, 23, 10, Hidden | Disabled},
    ControlSpec{ctl::FrameSpare, K::Frame, "", 177, 15, 42, 21, Hidden | GroupStart},
    ControlSpec{ctl::Test1, K::CheckBox, "Test1", 204, 7, 34, 10, Hidden | Disabled},
    ControlSpec{kNoId, K::GroupBox, KADRION_TR_NOOP("DialogTemplates", "Задаваемые параметры"), 6, 36, 234, 196, NoFlags},
    ControlSpec{ctl::HStand, K::Edit, "", 11, 48, 24, 12, AlignRight},
    ControlSpec{ctl::SpinHStand, K::SpinBar, "", 36, 46, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "H - высота установки камеры на опоре (м)"), 57, 49, 150, 8, NoFlags},
    ControlSpec{ctl::L, K::Edit, "", 11, 65, 24, 12, AlignRight},
    ControlSpec{ctl::SpinL, K::SpinBar, "", 36, 64, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "L - расстояние от опоры до номера (м)"), 57, 67, 144, 8, NoFlags},
    ControlSpec{ctl::h, K::Edit, "", 11, 83, 24, 12, AlignRight},
    ControlSpec{ctl::Spinh, K::SpinBar, "", 36, 81, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "h - расстояние от оси движения номера до опоры (м)"), 57, 85, 182, 8, NoFlags},
    ControlSpec{ctl::RoadWidth, K::Edit, "", 11, 100, 24, 12, AlignRight},
    ControlSpec{ctl::SpinRoadWidth, K::SpinBar, "", 36, 99, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "B - ширина полосы дороги (м)"), 57, 102, 144, 8, NoFlags},
    ControlSpec{ctl::V, K::Edit, "", 11, 118, 24, 12, AlignRight},
    ControlSpec{ctl::SpinV, K::SpinBar, "", 36, 117, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "V - скорость машины (км/ч)"), 57, 121, 126, 8, NoFlags},
    ControlSpec{ctl::N, K::Edit, "", 11, 137, 24, 12, AlignRight | DigitsOnly},
    ControlSpec{ctl::SpinN, K::SpinBar, "", 36, 136, 18, 16, NoFlags},
    ControlSpec{kNoId, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "N - количество кадров регистрации"), 57, 140, 144, 8, NoFlags},
    ControlSpec{kNoId, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "Матрица:"), 11, 157, 33, 8, NoFlags},
    ControlSpec{ctl::Matrix14, K::RadioButton, "1/4″", 59, 157, 29, 10, GroupStart},
    ControlSpec{ctl::Matrix13, K::RadioButton, "1/3″", 101, 157, 29, 10, NoFlags},
    ControlSpec{ctl::Matrix127, K::RadioButton, "1/2.7″", 143, 157, 36, 10, NoFlags},
    ControlSpec{ctl::Matrix125, K::RadioButton, "1/2.5″", 59, 168, 36, 10, NoFlags},
    ControlSpec{ctl::Matrix123, K::RadioButton, "1/2.3″", 101, 168, 36, 10, NoFlags},
    ControlSpec{ctl::Matrix12, K::RadioButton, "1/2″", 143, 168, 29, 10, NoFlags},
    ControlSpec{ctl::ResolutionLabel, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "Разрешение:"), 11, 183, 44, 8, GroupStart},
    ControlSpec{ctl::CameraW, K::Edit, "", 59, 183, 30, 12, DigitsOnly},
    ControlSpec{ctl::ResolutionX, K::StaticText, "x", 89, 183, 8, 8, NoFlags},
    ControlSpec{ctl::CameraH, K::Edit, "", 101, 183, 30, 12, DigitsOnly},
    ControlSpec{ctl::EnlargedZone, K::CheckBox, KADRION_TR_NOOP("DialogTemplates", "Увеличенная зона распознавания"), 12, 201, 131, 10, NoFlags},
    ControlSpec{ctl::OptimiseFo, K::CheckBox, KADRION_TR_NOOP("DialogTemplates", "Оптимизация для Fo ="), 12, 217, 90, 10, NoFlags},
    ControlSpec{ctl::Fo, K::Edit, "", 104, 216, 28, 12, NoFlags},
    // Liberation Sans draws "мм" one pixel wider than 9 units; there is free room to its right.
    ControlSpec{kNoId, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "мм"), 136, 217, 9, 8, FitText},
    ControlSpec{ctl::StatsFrame, K::Frame, "", 6, 238, 234, 158, NoFlags},
    ControlSpec{ctl::Range12, K::RadioButton, KADRION_TR_NOOP("DialogTemplates", "1 - 2 м."), 165, 265, 55, 10, Hidden | GroupStart},
    ControlSpec{ctl::Range13, K::RadioButton, KADRION_TR_NOOP("DialogTemplates", "1 - 3 м."), 165, 278, 59, 10, Hidden},
    ControlSpec{ctl::Range23, K::RadioButton, KADRION_TR_NOOP("DialogTemplates", "2 - 3 м."), 165, 291, 60, 10, Hidden},
    ControlSpec{ctl::Range123, K::RadioButton, KADRION_TR_NOOP("DialogTemplates", "1 - 2 - 3 м."), 163, 303, 78, 10, Hidden},
    ControlSpec{ctl::Talvira, K::CheckBox, KADRION_TR_NOOP("DialogTemplates", "Тальвира тип 3"), 165, 253, 71, 10, Hidden | GroupStart},
    ControlSpec{ctl::CameraFrame, K::Frame, "", 246, 18, 216, 144, Hidden},
    ControlSpec{ctl::Sketch, K::Bitmap, kSketchPicture, 246, 24, 267, 125, Hidden},
    ControlSpec{kNoId, K::GroupBox, "", 534, 72, 126, 90, NoFlags},
    ControlSpec{ctl::PictureSketch, K::RadioButton, KADRION_TR_NOOP("DialogTemplates", "Рисунок"), 540, 82, 43, 10, GroupStart},
    ControlSpec{ctl::PictureCamera, K::RadioButton, KADRION_TR_NOOP("DialogTemplates", "Изображение с камеры"), 540, 95, 94, 10, NoFlags},
    ControlSpec{ctl::ShowCar, K::CheckBox, KADRION_TR_NOOP("DialogTemplates", "Машина"), 540, 113, 84, 10, GroupStart},
    ControlSpec{ctl::ShowPath, K::CheckBox, KADRION_TR_NOOP("DialogTemplates", "Путь распознавания"), 540, 125, 108, 10, NoFlags},
    ControlSpec{ctl::ShowInfo, K::CheckBox, KADRION_TR_NOOP("DialogTemplates", "Дополнительная информация"), 540, 137, 114, 10, NoFlags},
    ControlSpec{ctl::CameraLeft, K::CheckBox, KADRION_TR_NOOP("DialogTemplates", "Камера слева от машины"), 540, 148, 114, 10, NoFlags},
    ControlSpec{ctl::SchemeFrame, K::Frame, "", 246, 170, 414, 226, NoFlags},
    ControlSpec{ctl::Help, K::PushButton, KADRION_TR_NOOP("DialogTemplates", "Помощь"), 548, 30, 54, 18, DefaultButton | Flat},
    ControlSpec{ctl::Save, K::PushButton, KADRION_TR_NOOP("DialogTemplates", "Сохранить"), 606, 6, 54, 18, Flat},
    ControlSpec{ctl::Print, K::PushButton, KADRION_TR_NOOP("DialogTemplates", "Распечатать"), 606, 30, 54, 18, Flat},
    ControlSpec{ctl::Ok, K::PushButton, KADRION_TR_NOOP("DialogTemplates", "Выход"), 606, 54, 54, 18, Flat},
    ControlSpec{ctl::Comment, K::Edit, "", 517, 7, 84, 14, NoFlags},
    ControlSpec{ctl::CommentLabel, K::StaticText, KADRION_TR_NOOP("DialogTemplates", "Комментарий"), 468, 10, 46, 8, NoFlags},
};

constexpr std::array kAboutControls = {
    ControlSpec{kNoId, K::Icon, "", 14, 14, 20, 20, NoFlags},
    ControlSpec{ctl::AboutVersion, K::StaticText, kAboutVersionLine.data(), 42, 14, 152, 8, NoFlags},
    ControlSpec{ctl::Ok, K::PushButton, "OK", 163, 47, 50, 14, DefaultButton | GroupStart},
};

constexpr std::array kNoticeControls = {
    ControlSpec{ctl::NoticeText, K::StaticText, "Static", 7, 7, 390, 17, AlignCentre},
};

const DialogTemplate kMain{KADRION_TR_NOOP("DialogTemplates", "Lumvero Кадрион"), 667, 399, 8, kMainControls};
const DialogTemplate kAbout{KADRION_TR_NOOP("DialogTemplates", "О программе Lumvero Кадрион"), 220, 68, 8, kAboutControls};
const DialogTemplate kHelp{KADRION_TR_NOOP("DialogTemplates", "Помощь"), 283, 254, 8, {}};
// Hidden when created; shown by each notice.
const DialogTemplate kNotice{"", 404, 31, 10, kNoticeControls};

}  // namespace

const DialogTemplate& mainDialogTemplate() { return kMain; }
const DialogTemplate& aboutDialogTemplate() { return kAbout; }
const DialogTemplate& helpDialogTemplate() { return kHelp; }
const DialogTemplate& noticeDialogTemplate() { return kNotice; }

}  // namespace kadrion
