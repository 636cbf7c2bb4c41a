// SPDX-License-Identifier: GPL-3.0-or-later
// What to change, under the checks' answer: the changes that make the plates read, searched in the
// background for the pass shown (the search runs every lever through the checks), each with a
// button that makes it. Nothing shows while the plates are read.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "changes.h"

class QVBoxLayout;

namespace kadrion {

class ChangesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChangesPanel(QWidget* parent = nullptr);
    // Stops the search and waits for its thread: none outlives the panel.
    ~ChangesPanel() override;

    // A new pass, or new settings: the search under way is stopped, the changes shown go, and a
    // new search starts once the passes pause for settleMs (each pass restarts the wait), so
    // typing never shares the cores with a search. Nothing to search when the plates are read.
    void setPass(const RecalcInput& input, const CheckSettings& settings, bool reads);
    void clear();

    // The pause after the last pass before its search starts, ms.
    static constexpr int settleMs = 300;

    // From setPass until its search has ended (waiting for the pause included).
    bool searching() const { return searching_; }
    // The searches started since the panel was made (each pause starts one).
    int searchesStarted() const { return started_; }
    const std::vector<CheckChange>& changes() const { return changes_; }
    // The «Применить» buttons, one per change that can be made (none for "another camera").
    const std::vector<QPushButton*>& applyButtons() const { return buttons_; }
    // Starts a search still waiting for the pause, waits for it and shows its changes (tests).
    void waitForChanges();

signals:
    // «Применить»: make these steps.
    void stepsChosen(const std::vector<kadrion::ChangeStep>& steps);
    // The changes of the current pass are shown.
    void changesShown();

private:
    void stop();
    void start();
    void deliver(unsigned generation, std::vector<CheckChange> changes);
    void show(const std::vector<CheckChange>& changes);
    void removeRows();

    QLabel* heading_ = nullptr;
    QLabel* status_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    std::vector<QWidget*> rowWidgets_;
    std::vector<QPushButton*> buttons_;
    std::vector<CheckChange> changes_;
    // The pass whose search waits for the pause.
    std::optional<RecalcInput> input_;
    CheckSettings settings_;
    QTimer settle_;
    std::jthread job_;
    unsigned generation_ = 0;
    int started_ = 0;
    bool searching_ = false;
};

}  // namespace kadrion
