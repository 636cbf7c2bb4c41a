// SPDX-License-Identifier: GPL-3.0-or-later
#include "lanes_panel.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "check_data.h"
#include "checks_window.h"
#include "lanes_view.h"
#include "site_document.h"
#include "text_rules.h"

namespace kadrion {

namespace {

constexpr int viewHeightPx = 220;
constexpr double greatestEdgeM = 100.0;
constexpr double greatestPlateHeightM = 5.0;

QString number(double v, int decimals)
{
    return QString::fromStdString(formatFixed(v, decimals));
}

// A number typed with a point or comma (and a sign when allowed); empty text: nullopt with ok.
std::optional<double> typedNumber(const QString& text, bool signedValue, bool& ok)
{
    ok = true;
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negative = false;
    if (signedValue && (t.startsWith(QLatin1Char('-')) || t.startsWith(QChar(0x2212)))) {
        negative = true;
        t = t.mid(1);
    }
    const std::optional<double> v = parseCheckNumber(t.toStdString());
    if (!v || t.startsWith(QLatin1Char('-'))) {
        ok = false;
        return std::nullopt;
    }
    return negative ? -*v : *v;
}

// A typed value for the document: a text that is no value, or lies beyond `greatest`, is none.
std::optional<double> documentValue(const QLineEdit* edit, bool signedValue, double greatest)
{
    bool ok = true;
    const std::optional<double> v = typedNumber(edit->text(), signedValue, ok);
    if (!ok || (v && std::fabs(*v) > greatest))
        return std::nullopt;
    return v;
}

// A value from the document as it reads back exactly, with a point.
QString valueText(const std::optional<double>& v)
{
    return v ? QString::number(*v, 'g', QLocale::FloatingPointShortest) : QString();
}

QTableWidget* makeTable(int columns, QWidget* parent)
{
    auto* t = new QTableWidget(0, columns, parent);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

void setCell(QTableWidget* t, int row, int column, const QString& text)
{
    t->setItem(row, column, new QTableWidgetItem(text));
}

// The table just tall enough for its rows.
void fitHeight(QTableWidget* t)
{
    int h = t->horizontalHeader()->height() + 2 * t->frameWidth();
    for (int r = 0; r < t->rowCount(); ++r)
        h += t->rowHeight(r);
    t->setFixedHeight(h);
}

}  // namespace

LanesPanel::LanesPanel(ChecksWindow& checks, std::vector<VehicleClass> classes, QWidget* parent)
    : QWidget(parent), checks_(checks), classes_(std::move(classes))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The texts are set by retranslate().
    fold_ = new QToolButton(this);
    fold_->setCheckable(true);
    fold_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fold_->setArrowType(Qt::RightArrow);
    fold_->setAutoRaise(true);
    outer->addWidget(fold_);

    content_ = new QWidget(this);
    auto* box = new QVBoxLayout(content_);
    box->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    auto* form = new QFormLayout;
    lanes_ = new QSpinBox(content_);
    lanes_->setRange(minLanes, maxLanes);
    lanes_->setValue(minLanes);
    lanesLabel_ = new QLabel(content_);
    form->addRow(lanesLabel_, lanes_);
    edge_ = new QLineEdit(content_);
    edgeLabel_ = new QLabel(content_);
    form->addRow(edgeLabel_, edge_);
    row->addLayout(form);
    auto* form2 = new QFormLayout;
    plateHeight_ = new QLineEdit(content_);
    plateHeight_->setPlaceholderText(number(defaultPlateHeightM, 1));
    plateHeightLabel_ = new QLabel(content_);
    form2->addRow(plateHeightLabel_, plateHeight_);
    class_ = new QComboBox(content_);
    class_->addItem(QString());
    for (std::size_t i = 0; i < classes_.size(); ++i)
        class_->addItem(QString());
    classLabel_ = new QLabel(content_);
    form2->addRow(classLabel_, class_);
    row->addLayout(form2);
    row->addStretch(1);
    box->addLayout(row);
    message_ = new QLabel(content_);
    message_->setTextFormat(Qt::PlainText);
    message_->setWordWrap(true);
    message_->hide();
    box->addWidget(message_);
    view_ = new LanesView(content_);
    view_->setFixedHeight(viewHeightPx);
    box->addWidget(view_);
    laneTable_ = makeTable(5, content_);
    box->addWidget(laneTable_);
    classTable_ = makeTable(5, content_);
    box->addWidget(classTable_);
    content_->hide();
    outer->addWidget(content_);
    retranslate();

    connect(fold_, &QToolButton::toggled, this, [this](bool open) {
        fold_->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        content_->setVisible(open);
        refresh();
    });
    const auto changed = [this] {
        if (loading_)
            return;
        storeLanes();
        refresh();
    };
    connect(lanes_, &QSpinBox::valueChanged, this, changed);
    connect(edge_, &QLineEdit::textChanged, this, changed);
    connect(plateHeight_, &QLineEdit::textChanged, this, changed);
    connect(class_, &QComboBox::currentIndexChanged, this, [this, changed] {
        if (!loading_)
            missingVehicle_.clear();
        changed();
    });
    connect(&checks_, &ChecksWindow::checked, this, [this] { refresh(); });
    // A site opened brings its lanes.
    connect(&checks_.document(), &SiteDocument::choicesReplaced, this, [this] {
        loadLanes();
        refresh();
    });
    // Undo and redo bring lanes back.
    connect(&checks_.document(), &SiteDocument::choicesRestored, this, [this] {
        loadLanes();
        refresh();
    });
    loadLanes();
}

void LanesPanel::loadLanes()
{
    const data::SiteLanes& lanes = checks_.document().checkChoices().lanes;
    loading_ = true;
    lanes_->setValue(lanes.count);
    // A text that already reads as the value stays as typed.
    if (documentValue(edge_, true, greatestEdgeM) != lanes.edgeM)
        edge_->setText(valueText(lanes.edgeM));
    if (documentValue(plateHeight_, false, greatestPlateHeightM) != lanes.plateHeightM)
        plateHeight_->setText(valueText(lanes.plateHeightM));
    // By id, or by a name as a hand-written site may give it.
    int found = lanes.vehicle.isEmpty() ? 0 : -1;
    for (std::size_t i = 0; found < 0 && i < classes_.size(); ++i) {
        const VehicleClass& k = classes_[i];
        if (QString::fromStdString(k.id) == lanes.vehicle)
            found = int(i) + 1;
    }
    for (std::size_t i = 0; found < 0 && i < classes_.size(); ++i) {
        const VehicleClass& k = classes_[i];
        if (QString::fromStdString(k.name) == lanes.vehicle || QString::fromStdString(k.nameEn) == lanes.vehicle)
            found = int(i) + 1;
    }
    missingVehicle_ = found < 0 ? lanes.vehicle : QString();
    class_->setCurrentIndex(std::max(found, 0));
    loading_ = false;
    // The part of a site that set its lanes is shown open: they are part of what it plans.
    if (lanes.isSet() && !fold_->isChecked())
        fold_->setChecked(true);
}

void LanesPanel::storeLanes()
{
    data::SiteLanes lanes = checks_.document().checkChoices().lanes;
    lanes.count = lanes_->value();
    lanes.edgeM = documentValue(edge_, true, greatestEdgeM);
    lanes.plateHeightM = documentValue(plateHeight_, false, greatestPlateHeightM);
    // A class the site named but this computer lacks stays the site's until another is chosen.
    if (missingVehicle_.isEmpty()) {
        const std::optional<std::size_t> k = chosenClass();
        lanes.vehicle = k ? QString::fromStdString(classes_[*k].id) : QString();
    }
    checks_.document().setLaneChoices(lanes);
}

QString LanesPanel::className(const std::string& id, const std::string& name) const
{
    for (const VehicleClass& k : classes_)
        if (k.id == id)
            return data::shownName(k);
    return QString::fromStdString(name);
}

void LanesPanel::retranslate()
{
    fold_->setText(tr("Полосы и помехи"));
    lanesLabel_->setText(tr("Число полос:"));
    edgeLabel_->setText(tr("Край дороги, м:"));
    edge_->setToolTip(tr("Расстояние от опоры до ближнего края дороги, м; пусто — h − B/2 (траектория по центру "
                         "полосы 1)"));
    plateHeightLabel_->setText(tr("Высота номера, м:"));
    plateHeight_->setToolTip(tr("Высота центра номера над дорогой, м"));
    classLabel_->setText(tr("Класс машины:"));
    class_->setItemText(0, tr("не выбран"));
    for (std::size_t i = 0; i < classes_.size(); ++i)
        class_->setItemText(int(i) + 1, data::shownName(classes_[i]));
    class_->setToolTip(tr("Машина, тень которой показана на рисунке"));
    laneTable_->setHorizontalHeaderLabels(
        {tr("Полоса"), tr("Центр, м"), tr("Читаемый участок"), tr("Кадров"), tr("Состояние")});
    classTable_->setHorizontalHeaderLabels({tr("Класс"), tr("Просвет: ближн. / опт. / дальн., м"),
                                            tr("В оптимальной, с"), tr("В потоке"), tr("В пробке")});
}

void LanesPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !fold_)
        return;
    retranslate();
    // The lanes' states, verdicts and class names are the core's: made again from the result.
    refresh();
}

std::optional<LaneSettings> LanesPanel::laneSettings() const
{
    LaneSettings s;
    s.count = lanes_->value();
    bool ok = true;
    s.edgeM = typedNumber(edge_->text(), true, ok);
    if (!ok || (s.edgeM && std::fabs(*s.edgeM) > greatestEdgeM))
        return std::nullopt;
    s.plateHeightM = typedNumber(plateHeight_->text(), false, ok);
    if (!ok || (s.plateHeightM && *s.plateHeightM > greatestPlateHeightM))
        return std::nullopt;
    return s;
}

std::optional<std::size_t> LanesPanel::chosenClass() const
{
    const int i = class_->currentIndex();
    if (i <= 0 || std::size_t(i) > classes_.size())
        return std::nullopt;
    return std::size_t(i - 1);
}

void LanesPanel::refresh()
{
    // Folded, the part costs nothing.
    if (!fold_->isChecked())
        return;
    const std::optional<LaneSettings> settings = laneSettings();
    QStringList lines;
    if (!settings)
        lines << tr("Край дороги — число метров от −100 до 100, высота номера — от 0 до 5 (точка или "
                    "запятая).");
    if (!missingVehicle_.isEmpty())
        lines << tr("Класс машины «%1» из площадки не найден: в таблице все классы, тени на рисунке нет.")
                     .arg(data::escapedText(missingVehicle_));
    message_->setVisible(!lines.isEmpty());
    message_->setText(lines.join(QLatin1Char('\n')));
    const std::optional<CalcRecord>& record = checks_.record();
    const std::optional<CalcRecord>& typed = checks_.typedRecord();
    const std::optional<CheckResult>& checks = checks_.result();
    if (!settings || !record || !typed || !checks) {
        result_.reset();
        view_->setPicture(LanesPicture{});
        laneTable_->setRowCount(0);
        classTable_->setRowCount(0);
        return;
    }
    edge_->setPlaceholderText(number(record->h - record->roadWidth / 2, 2));
    result_ = analyseLanes(*record, *typed, checks_.settings(), *checks, *settings, classes_);
    const LanesResult& r = *result_;

    LanesPicture picture;
    picture.lanes = r;
    picture.plateY = record->h;
    if (const std::optional<std::size_t> k = chosenClass()) {
        picture.shadowName = data::shownName(classes_[*k]);
        // The blocker that hides the plate longest.
        for (std::size_t i = 0; i < r.blocking.size(); ++i)
            if (r.blocking[i].classId == classes_[*k].id && r.blocking[i].from
                && (!picture.shadow || r.blocking[i].length > r.blocking[*picture.shadow].length))
                picture.shadow = i;
    }
    view_->setPicture(picture);

    laneTable_->setRowCount(int(r.lanes.size()));
    for (int i = 0; i < int(r.lanes.size()); ++i) {
        const LaneReading& lane = r.lanes[std::size_t(i)];
        setCell(laneTable_, i, 0,
                lane.planned ? tr("%1 (расчётная)").arg(lane.index) : QString::number(lane.index));
        setCell(laneTable_, i, 1, number(lane.offset, 2));
        setCell(laneTable_, i, 2,
                lane.readable.from && lane.readable.to
                    ? tr("%1–%2 м (путь %3 м)")
                          .arg(number(*lane.readable.from, 1), number(*lane.readable.to, 1),
                               number(lane.readable.length, 1))
                    : QStringLiteral("—"));
        setCell(laneTable_, i, 3, number(lane.readable.frames, 0));
        setCell(laneTable_, i, 4, QString::fromStdString(laneStatusText(lane)));
    }
    fitHeight(laneTable_);

    classTable_->setRowCount(int(r.following.size()));
    constexpr std::size_t opt = static_cast<std::size_t>(CheckPointId::optimum);
    for (int i = 0; i < int(r.following.size()); ++i) {
        const FollowingGap& g = r.following[std::size_t(i)];
        QStringList gaps;
        for (std::size_t p = 0; p < checkPointCount; ++p)
            gaps << (!g.along[p] ? QStringLiteral("—") : g.gapM[p] ? number(*g.gapM[p], 1) : tr("никогда"));
        setCell(classTable_, i, 0, className(g.classId, g.className));
        setCell(classTable_, i, 1, gaps.join(QStringLiteral(" / ")));
        setCell(classTable_, i, 2, g.seconds[opt] ? number(*g.seconds[opt], 2) : QStringLiteral("—"));
        setCell(classTable_, i, 3, g.along[opt] ? QString::fromStdString(flowVerdict(g, CheckPointId::optimum)) : QStringLiteral("—"));
        setCell(classTable_, i, 4, g.along[opt] ? QString::fromStdString(queueVerdict(g, CheckPointId::optimum)) : QStringLiteral("—"));
    }
    fitHeight(classTable_);
}

}  // namespace kadrion
