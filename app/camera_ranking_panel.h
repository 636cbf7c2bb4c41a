// SPDX-License-Identifier: GPL-3.0-or-later
// The checks window's part "Подбор камеры": which of the catalogue's cameras reads at this site,
// each at its best setting, read ones first; «Выбрать» makes a row's camera the installed one.
// Folded away until asked for; ranked in the background for the pass the window shows.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <thread>
#include <vector>

#include "cameras.h"

class QLabel;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kadrion {

class CameraRankingPanel : public QWidget {
    Q_OBJECT
public:
    explicit CameraRankingPanel(std::vector<CameraModel> catalogue, QWidget* parent = nullptr);
    // Stops the ranking and waits for its thread: none outlives the panel.
    ~CameraRankingPanel() override;

    // A new pass or settings: ranked again while open (remembered while folded), once the passes
    // pause for settleMs (each pass restarts the wait), so typing never shares the cores with it.
    void setPass(const RecalcInput& input, const CheckSettings& settings);

    // The pause after the last pass before it is ranked, ms.
    static constexpr int settleMs = 300;
    // The rankings started since the panel was made.
    int rankingsStarted() const { return started_; }
    void clear();

    QToolButton* foldButton() const { return fold_; }
    QTableWidget* table() const { return table_; }
    QLabel* statusLabel() const { return status_; }
    const std::vector<CameraRank>& ranking() const { return ranking_; }
    // The «Выбрать» buttons, in the table's order.
    const std::vector<QPushButton*>& chooseButtons() const { return buttons_; }
    // Starts a ranking still waiting for the pause, waits for it and shows it (tests).
    void waitForRanking();

signals:
    // «Выбрать»: this camera (its id) is the installed one.
    void cameraChosen(const QString& id);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void start();
    void stop();
    void deliver(unsigned generation, std::vector<CameraRank> ranking);
    void fill();
    const CameraModel* model(const std::string& id) const;

    std::vector<CameraModel> catalogue_;
    std::optional<RecalcInput> input_;
    CheckSettings settings_;
    std::vector<CameraRank> ranking_;
    std::vector<QPushButton*> buttons_;
    QToolButton* fold_ = nullptr;
    QWidget* content_ = nullptr;
    QLabel* status_ = nullptr;
    QTableWidget* table_ = nullptr;
    QTimer settle_;
    std::jthread job_;
    unsigned generation_ = 0;
    int started_ = 0;
    bool running_ = false;
};

}  // namespace kadrion
