// SPDX-License-Identifier: GPL-3.0-or-later
// The checks window's part "Полосы и помехи": lanes, the road's edge, the plates' height and a
// class of vehicle typed here; the road from above and the tables per lane and per class, for
// the result the checks window shows. Folded away until asked for, so the window looks as
// before to anyone who never opens it. What is typed and chosen goes to the window's document
// (the site keeps it); a site opened with lanes set fills the part and opens it.
#pragma once

#include <QWidget>

#include <optional>
#include <vector>

#include "lanes.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace kadrion {

class ChecksWindow;
class LanesView;

class LanesPanel : public QWidget {
    Q_OBJECT
public:
    // Follows every result of `checks`; the classes are the built-in ones and the user's.
    LanesPanel(ChecksWindow& checks, std::vector<VehicleClass> classes, QWidget* parent = nullptr);

    // The settings as typed; nullopt with a message under the controls when one is wrong.
    std::optional<LaneSettings> laneSettings() const;
    // The class chosen for the picture's shadow: nullopt for none.
    std::optional<std::size_t> chosenClass() const;
    // The classes the panel offers, in its list's order.
    const std::vector<VehicleClass>& classes() const { return classes_; }
    // The last result shown (empty while folded, or before the first good pass).
    const std::optional<LanesResult>& result() const { return result_; }

    QToolButton* foldButton() const { return fold_; }
    QSpinBox* lanesBox() const { return lanes_; }
    QLineEdit* edgeEdit() const { return edge_; }
    QLineEdit* plateHeightEdit() const { return plateHeight_; }
    QComboBox* classBox() const { return class_; }
    LanesView* view() const { return view_; }
    QTableWidget* laneTable() const { return laneTable_; }
    QTableWidget* classTable() const { return classTable_; }
    QLabel* messageLabel() const { return message_; }

    void refresh();

protected:
    // Another language: the fixed texts are set again and the tables made again in it.
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // The document's lanes into the controls, and the controls' values back into it.
    void loadLanes();
    void storeLanes();
    // A class's name in the language spoken (the core's result names it in Russian).
    QString className(const std::string& id, const std::string& name) const;

    ChecksWindow& checks_;
    std::vector<VehicleClass> classes_;
    std::optional<LanesResult> result_;
    bool loading_ = false;
    // The class a site names that is not among classes_ (kept in the site until another is chosen).
    QString missingVehicle_;
    QToolButton* fold_ = nullptr;
    QWidget* content_ = nullptr;
    QSpinBox* lanes_ = nullptr;
    QLineEdit* edge_ = nullptr;
    QLineEdit* plateHeight_ = nullptr;
    QComboBox* class_ = nullptr;
    QLabel* message_ = nullptr;
    QLabel* lanesLabel_ = nullptr;
    QLabel* edgeLabel_ = nullptr;
    QLabel* plateHeightLabel_ = nullptr;
    QLabel* classLabel_ = nullptr;
    LanesView* view_ = nullptr;
    QTableWidget* laneTable_ = nullptr;
    QTableWidget* classTable_ = nullptr;
};

}  // namespace kadrion
