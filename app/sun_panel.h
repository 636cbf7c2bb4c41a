// SPDX-License-Identifier: GPL-3.0-or-later
// The sun against the camera, as a panel: the site's place and the camera's heading typed here,
// the year's calendar, the periods in words and the hours a year of each kind. It takes the
// installed camera as plain data (the pass's records and the check settings) and says when the
// user edits the place; it owns no document and opens no file.
#pragma once

#include <QWidget>

#include <optional>

#include "calc_record.h"
#include "checks.h"
#include "site_file.h"
#include "sun_glare.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace kadrion {

class SunCalendar;

class SunPanel : public QWidget {
    Q_OBJECT
public:
    explicit SunPanel(QWidget* parent = nullptr);

    // The camera as the checks install it: `computed` the pass's record, `typed` its dialog
    // record; the year is scanned again.
    void setCamera(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings);
    // No camera (the pass failed): the calendar says so.
    void clearCamera();
    // A site's place into the fields (no placeEdited for it).
    void setPlace(const data::SitePlace& place);
    // The place as the fields hold it; a field that does not read leaves its part empty.
    data::SitePlace place() const;
    void setYear(int year);

    // The last year scanned; empty without a place, a heading or a camera.
    const std::optional<GlareYear>& result() const { return result_; }

    QLineEdit* placeEdit() const { return placeEdit_; }
    QLineEdit* elevationEdit() const { return elevationEdit_; }
    QComboBox* zoneBox() const { return zoneBox_; }
    QRadioButton* cameraHeadingButton() const { return byCamera_; }
    QRadioButton* roadHeadingButton() const { return byRoad_; }
    QLineEdit* headingEdit() const { return headingEdit_; }
    QLineEdit* roadHeadingEdit() const { return roadHeadingEdit_; }
    QComboBox* poleSideBox() const { return poleSide_; }
    QSpinBox* yearBox() const { return yearBox_; }
    SunCalendar* calendar() const { return calendar_; }
    QPlainTextEdit* periodsView() const { return periods_; }
    QLabel* hoursLabel() const { return hours_; }
    QLabel* messageLabel() const { return message_; }

signals:
    // The user changed the place or the heading: the site should keep it.
    void placeEdited(const kadrion::data::SitePlace& place);

private:
    void edited();
    void rescan();
    // What is wrong with the fields, empty when they read.
    QString problem() const;

    std::optional<CalcRecord> computed_;
    std::optional<CalcRecord> typed_;
    CheckSettings settings_;
    std::optional<GlareYear> result_;
    bool loading_ = false;

    QLineEdit* placeEdit_ = nullptr;
    QLineEdit* elevationEdit_ = nullptr;
    QComboBox* zoneBox_ = nullptr;
    QRadioButton* byCamera_ = nullptr;
    QRadioButton* byRoad_ = nullptr;
    QButtonGroup* headingGroup_ = nullptr;
    QLineEdit* headingEdit_ = nullptr;
    QLineEdit* roadHeadingEdit_ = nullptr;
    QComboBox* poleSide_ = nullptr;
    QSpinBox* yearBox_ = nullptr;
    SunCalendar* calendar_ = nullptr;
    QPlainTextEdit* periods_ = nullptr;
    QLabel* hours_ = nullptr;
    QLabel* message_ = nullptr;
};

}  // namespace kadrion
