// Turns a dialog template (dialog_templates.h) into Qt widgets on a parent widget.
#pragma once

#include "dialog_templates.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>
#include <QSize>

#include <vector>

class QButtonGroup;
class QWidget;

namespace kadrion {

// Pixels per dialog unit across and down.
struct DialogUnitScale {
    double x = 1.5;
    double y = 1.625;
};

// The 8-point dialog font at 96 dpi: base units 6 x 13 pixels, a unit is a quarter and an eighth.
inline constexpr DialogUnitScale kDialogFontUnits{1.5, 1.625};

// The dialogs' background colour, RGB(246, 250, 255).
inline const QColor kDialogBackground{246, 250, 255};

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

// The template's client size in pixels, in the units of its own font.
QSize dialogPixelSize(const DialogTemplate& tpl);

// The widgets built from one template. The widgets belong to the parent they were built on.
class BuiltDialog {
public:
    // The widget of control `id`, or nullptr when the template has none.
    QWidget* control(int id) const { return byId_.value(id, nullptr); }
    template <class T>
    T* controlAs(int id) const { return qobject_cast<T*>(control(id)); }

    // Controls without an id, in template order.
    const std::vector<QWidget*>& anonymous() const { return anonymous_; }
    // Every control in template (= tab) order, paired with its row.
    const std::vector<std::pair<const ControlSpec*, QWidget*>>& all() const { return all_; }
    // One exclusive group per radio group, in template order.
    const std::vector<QButtonGroup*>& radioGroups() const { return radioGroups_; }
    // The group holding radio button `id`, or nullptr.
    QButtonGroup* radioGroupOf(int id) const;

private:
    friend BuiltDialog buildDialog(const DialogTemplate&, QWidget*);
    QHash<int, QWidget*> byId_;
    std::vector<QWidget*> anonymous_;
    std::vector<std::pair<const ControlSpec*, QWidget*>> all_;
    std::vector<QButtonGroup*> radioGroups_;
};

// Builds every control of `tpl` on `parent` in template order (which makes the tab order), each at
// its template rectangle; gives the parent the template's font and client size, and its caption
// when the template has one. Radio buttons from a GroupStart row up to the next GroupStart row form
// one exclusive QButtonGroup (owned by the parent). Hidden and disabled rows are built hidden and
// disabled. Ids are the buttons' ids within their group. A FitText row is widened to its text when
// the text is wider than its rectangle; nothing else leaves its template rectangle.
BuiltDialog buildDialog(const DialogTemplate& tpl, QWidget* parent);

}  // namespace kadrion
