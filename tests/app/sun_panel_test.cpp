// SPDX-License-Identifier: GPL-3.0-or-later
// The sun panel on its own: what is typed becomes the place it reports, a site's place fills the
// fields without a report, a camera and a place give the year (calendar, periods, hours), and a
// field that does not read is said where the calendar would be.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include "compute.h"
#include "sun_calendar.h"
#include "sun_panel.h"

namespace kadrion {
namespace {

CalcRecord firstRunRecord()
{
    CalcRecord r = defaultRecord();
    computeRecord(r);
    return r;
}

TEST(SunPanel, TypedPlaceIsReported)
{
    SunPanel panel;
    QSignalSpy spy(&panel, &SunPanel::placeEdited);
    QTest::keyClicks(panel.placeEdit(), QStringLiteral("55.7522, 37.6156"));
    ASSERT_GT(spy.count(), 0);
    data::SitePlace p = spy.last().at(0).value<data::SitePlace>();
    ASSERT_TRUE(p.point);
    EXPECT_DOUBLE_EQ(p.point->latitudeDeg, 55.7522);
    EXPECT_DOUBLE_EQ(p.point->longitudeDeg, 37.6156);
    EXPECT_FALSE(p.headingDeg);
    // No heading yet: the panel asks for one.
    EXPECT_FALSE(panel.messageLabel()->isHidden());
    EXPECT_EQ(panel.messageLabel()->text(), QStringLiteral("Задайте направление камеры или дороги"));
    QTest::keyClicks(panel.headingEdit(), QStringLiteral("90"));
    p = spy.last().at(0).value<data::SitePlace>();
    EXPECT_EQ(p.headingDeg, 90.0);
    // The road's direction instead: the heading is no longer the site's, the pole's side is.
    panel.roadHeadingButton()->click();
    QTest::keyClicks(panel.roadHeadingEdit(), QStringLiteral("180"));
    panel.poleSideBox()->setCurrentIndex(1);
    emit panel.poleSideBox()->activated(1);
    p = spy.last().at(0).value<data::SitePlace>();
    EXPECT_FALSE(p.headingDeg);
    EXPECT_EQ(p.roadHeadingDeg, 180.0);
    EXPECT_EQ(p.poleSide, PoleSide::left);
}

TEST(SunPanel, SitePlaceFillsTheFieldsSilently)
{
    SunPanel panel;
    QSignalSpy spy(&panel, &SunPanel::placeEdited);
    data::SitePlace p;
    p.point = GeoPoint{-33.8688, 151.2093};
    p.elevationM = 58;
    p.timeZone = QStringLiteral("Australia/Sydney");
    p.roadHeadingDeg = 45;
    panel.setPlace(p);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(panel.placeEdit()->text(), QStringLiteral("-33.868800, 151.209300"));
    EXPECT_EQ(panel.zoneBox()->currentData().toString(), QStringLiteral("Australia/Sydney"));
    EXPECT_TRUE(panel.roadHeadingButton()->isChecked());
    EXPECT_EQ(panel.place(), p);
    // The pole's side mirrors the road under the camera's own heading too: it is kept with it.
    p.roadHeadingDeg.reset();
    p.headingDeg = 300;
    p.poleSide = PoleSide::left;
    panel.setPlace(p);
    EXPECT_TRUE(panel.cameraHeadingButton()->isChecked());
    EXPECT_EQ(panel.place(), p);
}

TEST(SunPanel, CameraAndPlaceGiveTheYear)
{
    SunPanel panel;
    panel.resize(700, 700);
    const CalcRecord r = firstRunRecord();
    panel.setCamera(r, r, CheckSettings{});
    EXPECT_FALSE(panel.result());
    data::SitePlace p;
    p.point = GeoPoint{55.7522, 37.6156};
    p.timeZone = QStringLiteral("Europe/Moscow");
    p.headingDeg = 90;
    panel.setYear(2026);
    panel.setPlace(p);
    ASSERT_TRUE(panel.result());
    EXPECT_EQ(panel.result()->year, 2026);
    EXPECT_NE(panel.calendar()->year(), nullptr);
    EXPECT_TRUE(panel.messageLabel()->isHidden());
    EXPECT_TRUE(panel.periodsView()->toPlainText().contains(QStringLiteral("номер против солнца")));
    EXPECT_TRUE(panel.hoursLabel()->text().startsWith(QStringLiteral("Часов в год: солнце в кадре ")));
    // Without the camera the year goes and the calendar says why.
    panel.clearCamera();
    EXPECT_FALSE(panel.result());
    EXPECT_EQ(panel.calendar()->year(), nullptr);
}

TEST(SunPanel, FieldsThatDoNotReadAreSaid)
{
    SunPanel panel;
    const CalcRecord r = firstRunRecord();
    panel.setCamera(r, r, CheckSettings{});
    data::SitePlace p;
    p.point = GeoPoint{55.75, 37.62};
    p.headingDeg = 90;
    panel.setPlace(p);
    ASSERT_TRUE(panel.result());
    QTest::keyClicks(panel.elevationEdit(), QStringLiteral("99999"));
    EXPECT_FALSE(panel.result());
    EXPECT_EQ(panel.messageLabel()->text(), QStringLiteral("Высота над морем: нужно число метров от −500 до 9000"));
    panel.elevationEdit()->clear();
    panel.placeEdit()->setText(QStringLiteral("Москва"));
    emit panel.placeEdit()->textEdited(panel.placeEdit()->text());
    EXPECT_FALSE(panel.result());
    EXPECT_TRUE(panel.messageLabel()->text().startsWith(QStringLiteral("Место не распознано")));
    panel.placeEdit()->setText(QStringLiteral("55.75, 37.62"));
    panel.headingEdit()->setText(QStringLiteral("400"));
    emit panel.headingEdit()->textEdited(panel.headingEdit()->text());
    EXPECT_FALSE(panel.result());
    EXPECT_TRUE(panel.messageLabel()->text().startsWith(QStringLiteral("Азимут:")));
}

}  // namespace
}  // namespace kadrion
