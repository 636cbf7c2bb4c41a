// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a dialog template (dialog_templates.h) into Qt widgets on a parent widget.
#pragma once

#include "dialog_templates.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kadrion {

class SpinBar;

// Pixels per dialog unit across and down.
struct DialogUnitScale {
    double x = 1.5;
    double y = 1.625;
};

// The 8-point dialog font at 96 dpi: base units 6 x 13 pixels, a unit is a quarter and an eighth.
inline constexpr DialogUnitScale kDialogFontUnits{1.5, 1.625};

// The dialogs' background colour, RGB(246, 250, 255).
inline const QColor kDialogBackground{246, 250, 255};

// The colour rule of the main window and the notice popup, whatever the desktop's palette: black
// text on kDialogBackground for the window and every control, the controls' own parts (button
// faces, check boxes, selections) in the light colours the window was designed with.
QPalette dialogPalette();

// A rectangle in dialog units of the 8-point dialog font to device-independent pixels: each edge
// is rounded to the nearest pixel, halves upwards (left = round(x * 1.5), right = round((x + w) * 1.5)).
QRect dialogUnitsToPixels(int x, int y, int w, int h);
// The same for another font's units.
QRect dialogUnitsToPixels(int x, int y, int w, int h, DialogUnitScale scale);

// Dialog units of a font as the Windows dialog manager derives them: base width = (width of
// "A..Za..z" / 26 + 1) / 2 and base height = ascent + descent, both in whole pixels; a unit is a
// quarter of the base width and an eighth of the base height.
DialogUnitScale dialogUnitScale(const QFont& font);

// The font the template's controls are shown in: Liberation Sans at the template's point size
// (metric-compatible stand-in for "MS Shell Dlg" and "Microsoft Sans Serif", with Cyrillic).
QFont dialogFont(const DialogTemplate& tpl);

// The template's client size in pixels, in the units of its own font (dialogFont) or of `font`.
QSize dialogPixelSize(const DialogTemplate& tpl);
QSize dialogPixelSize(const DialogTemplate& tpl, const QFont& font);

// The widgets built from one template. The widgets belong to the parent they were built on.
class BuiltDialog {
public:
    // Controls without an id, in template order.
    const std::vector<QWidget*>& anonymous() const { return anonymous_; }
    // Every control in template (= tab) order, paired with its row.
    const std::vector<std::pair<const ControlSpec*, QWidget*>>& all() const { return all_; }
    // One exclusive group per radio group, in template order.
    const std::vector<QButtonGroup*>& radioGroups() const { return radioGroups_; }

private:
    friend BuiltDialog buildDialog(const DialogTemplate&, QWidget*, const QFont&);
    friend struct ControlBinder;
    QHash<int, QWidget*> byId_;
    std::vector<QWidget*> anonymous_;
    std::vector<std::pair<const ControlSpec*, QWidget*>> all_;
    std::vector<QButtonGroup*> radioGroups_;
};

// Builds every control of `tpl` on `parent` in template order (which makes the tab order), each at
// its template rectangle in the units of the font it is shown in (dialogUnitScale of dialogFont,
// or of `font`); gives the parent that font and the client size, and its caption
// when the template has one. Radio buttons from a GroupStart row up to the next GroupStart row form
// one exclusive QButtonGroup (owned by the parent), where each button's id is its place in the
// group (0, 1, ...), so checkedId() is the chosen index. Hidden and disabled rows are built hidden
// and disabled. A FitText row is widened to its text when the text is wider than its rectangle;
// nothing else leaves its template rectangle.
BuiltDialog buildDialog(const DialogTemplate& tpl, QWidget* parent);
BuiltDialog buildDialog(const DialogTemplate& tpl, QWidget* parent, const QFont& font);

// A template's text (a row's or a caption, UTF-8) in the language shown now: its translation in
// the "DialogTemplates" context, or the text itself (Russian). Empty for null or empty.
QString templateText(const char* source);

// Sets the texts of the controls built from `tpl` on `parent` (and its caption) again in the
// language shown now; a FitText row is fitted to its new text. Positions stay as they are.
void retranslateDialog(const DialogTemplate& tpl, QWidget* parent);

// The main dialog's controls by their role: the widgets of the template rows.
struct MainDialogControls {
    // The parameter edits top to bottom, the resolution, Fo and the comment; dOpt is the hidden
    // optimal-width edit, which still runs a pass when it changes.
    QLineEdit* hStand = nullptr;
    QLineEdit* l = nullptr;
    QLineEdit* h = nullptr;
    QLineEdit* roadWidth = nullptr;
    QLineEdit* v = nullptr;
    QLineEdit* n = nullptr;
    QLineEdit* cameraW = nullptr;
    QLineEdit* cameraH = nullptr;
    QLineEdit* fo = nullptr;
    QLineEdit* dOpt = nullptr;
    QLineEdit* comment = nullptr;

    // The up/down arrows beside the edit of the same name.
    SpinBar* hStandSpin = nullptr;
    SpinBar* lSpin = nullptr;
    SpinBar* hSpin = nullptr;
    SpinBar* roadWidthSpin = nullptr;
    SpinBar* vSpin = nullptr;
    SpinBar* nSpin = nullptr;

    // Radio groups; a button's id is its index.
    QButtonGroup* cameraType = nullptr;  // analogue, IP (hidden)
    QButtonGroup* matrix = nullptr;      // 1/4″, 1/3″, 1/2.7″, 1/2.5″, 1/2.3″, 1/2″
    QButtonGroup* picture = nullptr;     // sketch, camera image
    // The hidden choice of frame lines; a pass puts its distances into their captions.
    QRadioButton* range12 = nullptr;
    QRadioButton* range23 = nullptr;
    QRadioButton* range13 = nullptr;
    QRadioButton* range123 = nullptr;

    QCheckBox* enlargedZone = nullptr;
    QCheckBox* optimiseFo = nullptr;
    QCheckBox* showCar = nullptr;
    QCheckBox* showPath = nullptr;
    QCheckBox* showInfo = nullptr;
    QCheckBox* cameraLeft = nullptr;
    QCheckBox* talvira = nullptr;  // hidden
    QCheckBox* test1 = nullptr;    // hidden

    QPushButton* help = nullptr;
    QPushButton* save = nullptr;
    QPushButton* print = nullptr;
    QPushButton* exit = nullptr;   // "Выход"
    QLabel* commentLabel = nullptr;

    // Placeholders: the hidden frame whose size is the layout's spacing unit, the frames the
    // three diagrams cover, and the sketch shown instead of the camera image.
    QFrame* layoutUnit = nullptr;
    QFrame* statsFrame = nullptr;
    QFrame* schemeFrame = nullptr;
    QFrame* cameraFrame = nullptr;
    QLabel* sketch = nullptr;
};

// Builds the main dialog on `parent` (buildDialog) and returns its controls by role.
MainDialogControls buildMainDialog(QWidget* parent);

// A push button the program adds to a built dialog beside the template's own rows: flat like
// them, at a rectangle in the 8-point dialog units, after every other control in the tab order.
QPushButton* addFlatButton(QWidget* parent, const char* text, int x, int y, int w, int h);

// Builds the About box on `parent`; returns its OK button.
QPushButton* buildAboutDialog(QWidget* parent);

// Builds the notice popup on `parent`; returns its text.
QLabel* buildNoticeDialog(QWidget* parent);

}  // namespace kadrion
