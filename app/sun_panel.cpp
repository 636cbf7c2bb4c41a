// SPDX-License-Identifier: GPL-3.0-or-later
#include "sun_panel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeZone>
#include <QVBoxLayout>

#include <cmath>

#include "site_sun.h"
#include "sun_calendar.h"

namespace kadrion {

namespace {

// A number typed with a point or a comma; nullopt for anything else.
std::optional<double> typedNumber(const QString& text)
{
    QString t = text.trimmed();
    t.replace(u',', u'.').replace(QChar(0x2212), u'-');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString numberText(double v)
{
    return QString::number(v, 'g', 10);
}

}  // namespace

SunPanel::SunPanel(QWidget* parent) : QWidget(parent)
{
    placeEdit_ = new QLineEdit(this);
    placeEdit_->setPlaceholderText(QStringLiteral("55.7522, 37.6156"));
    placeEdit_->setToolTip(tr("Широта и долгота, как их копирует карта; годятся и градусы, минуты, секунды с С/Ю/В/З"));
    elevationEdit_ = new QLineEdit(this);
    zoneBox_ = new QComboBox(this);
    zoneBox_->addItem(tr("системный"), QString());
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
        zoneBox_->addItem(QString::fromUtf8(id), QString::fromUtf8(id));
    byCamera_ = new QRadioButton(tr("Камера смотрит на азимут, °:"), this);
    byRoad_ = new QRadioButton(tr("Машины едут к камере на азимут, °:"), this);
    byCamera_->setChecked(true);
    headingGroup_ = new QButtonGroup(this);
    headingGroup_->addButton(byCamera_);
    headingGroup_->addButton(byRoad_);
    headingEdit_ = new QLineEdit(this);
    headingEdit_->setToolTip(tr("Направление оптической оси в плане: градусы от севера по часовой стрелке"));
    roadHeadingEdit_ = new QLineEdit(this);
    poleSide_ = new QComboBox(this);
    poleSide_->addItem(tr("опора справа от дороги"), QString::fromLatin1(poleSideKey(PoleSide::right)));
    poleSide_->addItem(tr("опора слева от дороги"), QString::fromLatin1(poleSideKey(PoleSide::left)));
    yearBox_ = new QSpinBox(this);
    yearBox_->setRange(1900, 2200);
    yearBox_->setValue(QDate::currentDate().year());

    calendar_ = new SunCalendar(this);
    periods_ = new QPlainTextEdit(this);
    periods_->setReadOnly(true);
    periods_->setMaximumHeight(110);
    hours_ = new QLabel(this);
    hours_->setWordWrap(true);
    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setStyleSheet(QStringLiteral("color: #b00000"));

    auto* form = new QFormLayout;
    form->addRow(tr("Место (широта, долгота):"), placeEdit_);
    form->addRow(tr("Высота над морем, м:"), elevationEdit_);
    form->addRow(tr("Часовой пояс:"), zoneBox_);
    form->addRow(byCamera_, headingEdit_);
    form->addRow(byRoad_, roadHeadingEdit_);
    // The side mirrors the road against the camera's axis, whichever heading is given.
    form->addRow(tr("Опора:"), poleSide_);
    form->addRow(tr("Год:"), yearBox_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(calendar_, 1);
    layout->addWidget(periods_);
    layout->addWidget(hours_);

    for (QLineEdit* e : {placeEdit_, elevationEdit_, headingEdit_, roadHeadingEdit_})
        connect(e, &QLineEdit::textEdited, this, &SunPanel::edited);
    connect(zoneBox_, &QComboBox::activated, this, &SunPanel::edited);
    connect(poleSide_, &QComboBox::activated, this, &SunPanel::edited);
    connect(headingGroup_, &QButtonGroup::buttonClicked, this, &SunPanel::edited);
    connect(yearBox_, &QSpinBox::valueChanged, this, [this] { rescan(); });
    rescan();
}

void SunPanel::setCamera(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings)
{
    computed_ = computed;
    typed_ = typed;
    settings_ = settings;
    rescan();
}

void SunPanel::clearCamera()
{
    computed_.reset();
    typed_.reset();
    rescan();
}

void SunPanel::setPlace(const data::SitePlace& p)
{
    loading_ = true;
    placeEdit_->setText(p.point ? QString::fromStdString(geoPointText(*p.point)) : QString());
    elevationEdit_->setText(p.elevationM ? numberText(*p.elevationM) : QString());
    const int zone = zoneBox_->findData(p.timeZone);
    zoneBox_->setCurrentIndex(zone >= 0 ? zone : 0);
    headingEdit_->setText(p.headingDeg ? numberText(*p.headingDeg) : QString());
    roadHeadingEdit_->setText(p.roadHeadingDeg ? numberText(*p.roadHeadingDeg) : QString());
    (p.headingDeg || !p.roadHeadingDeg ? byCamera_ : byRoad_)->setChecked(true);
    poleSide_->setCurrentIndex(p.poleSide == PoleSide::left ? 1 : 0);
    loading_ = false;
    rescan();
}

data::SitePlace SunPanel::place() const
{
    data::SitePlace p;
    if (const std::optional<GeoPoint> g = parseGeoPoint(placeEdit_->text().toStdString()))
        p.point = *g;
    if (const std::optional<double> e = typedNumber(elevationEdit_->text());
        e && *e >= data::siteLeastElevationM && *e <= data::siteGreatestElevationM)
        p.elevationM = *e;
    p.timeZone = zoneBox_->currentData().toString();
    const auto heading = [](const QLineEdit* edit) -> std::optional<double> {
        const std::optional<double> h = typedNumber(edit->text());
        return h && *h >= 0 && *h <= 360 ? h : std::nullopt;
    };
    if (byCamera_->isChecked())
        p.headingDeg = heading(headingEdit_);
    else
        p.roadHeadingDeg = heading(roadHeadingEdit_);
    // Right is the default: a site that never chose the left keeps no side.
    if (poleSide_->currentIndex() == 1)
        p.poleSide = PoleSide::left;
    return p;
}

void SunPanel::setYear(int year)
{
    yearBox_->setValue(year);
}

QString SunPanel::problem() const
{
    const QString placeText = placeEdit_->text().trimmed();
    if (placeText.isEmpty())
        return tr("Задайте место площадки: широту и долготу");
    if (!parseGeoPoint(placeText.toStdString()))
        return tr("Место не распознано: нужны широта и долгота, например «55.7522, 37.6156»");
    if (!elevationEdit_->text().trimmed().isEmpty() && !place().elevationM)
        return tr("Высота над морем: нужно число метров от −500 до 9000");
    const QLineEdit* heading = byCamera_->isChecked() ? headingEdit_ : roadHeadingEdit_;
    if (heading->text().trimmed().isEmpty())
        return tr("Задайте направление камеры или дороги");
    const data::SitePlace p = place();
    if (!p.headingDeg && !p.roadHeadingDeg)
        return tr("Азимут: нужны градусы от 0 до 360 от севера по часовой стрелке");
    return {};
}

void SunPanel::edited()
{
    if (loading_)
        return;
    rescan();
    emit placeEdited(place());
}

void SunPanel::rescan()
{
    result_.reset();
    const QString why = problem();
    message_->setText(why);
    message_->setVisible(!why.isEmpty());
    periods_->clear();
    hours_->clear();
    if (!why.isEmpty()) {
        calendar_->clearYear(why);
        return;
    }
    const std::optional<CameraAim> aim =
        computed_ && typed_ ? cameraAim(*computed_, *typed_, settings_) : std::nullopt;
    const data::SitePlace p = place();
    const std::optional<RoadCompass> compass = aim ? data::siteCompass(p, *aim) : std::nullopt;
    const std::optional<GlareGeometry> geometry =
        compass ? glareGeometry(*computed_, *typed_, settings_, *compass) : std::nullopt;
    if (!geometry) {
        calendar_->clearYear(tr("Камера не наведена: расчёт не выполнен"));
        return;
    }
    GlareYearInput in;
    in.geometry = *geometry;
    in.observer = *data::siteObserver(p);
    in.year = yearBox_->value();
    in.offsets = data::zoneOffsets(data::siteTimeZone(p), in.year);
    result_ = scanGlareYear(in);
    if (!result_->valid) {
        result_.reset();
        calendar_->clearYear(tr("Солнце не рассчитано: неверные данные места"));
        return;
    }
    calendar_->setYear(*result_);
    QStringList lines;
    for (const std::string& line : glareYearLines(*result_))
        lines << QString::fromStdString(line);
    periods_->setPlainText(lines.join(u'\n'));
    hours_->setText(QString::fromStdString(glareHoursLine(*result_)));
}

}  // namespace kadrion
