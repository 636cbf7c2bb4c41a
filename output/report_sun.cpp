// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_sun.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QTextOption>

#include <algorithm>
#include <string>
#include <vector>

#include "language.h"
#include "sun_calendar.h"

namespace kadrion {

namespace {

const QString kFontFamily = QStringLiteral("Liberation Sans");
// The calendar is laid out as the window's panel shows it, then scaled to the page's width.
constexpr double calendarW = 720;
constexpr double calendarH = 360;

QFont pointFont(double points, bool bold = false)
{
    QFont f(kFontFamily);
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

struct Lines {
    QString title;
    QString where;
    QStringList periods;
    QString hours;
};

Lines linesOf(const ReportSun& sun)
{
    Lines l;
    l.title = i18n::translate("ReportSun", "Солнце против камеры в %1 году").arg(sun.year.year);
    l.where = i18n::translate("ReportSun", "Место: %1; время: %2; %3.").arg(sun.place, sun.timeZone, sun.heading);
    const std::vector<std::string> all = glareYearLines(sun.year);
    for (std::size_t i = 0; i < all.size() && int(i) < reportSunMostPeriods; ++i)
        l.periods << QString::fromStdString(all[i]);
    if (int(all.size()) > reportSunMostPeriods)
        l.periods << i18n::translate("ReportSun", "и ещё периодов: %1").arg(int(all.size()) - reportSunMostPeriods);
    l.hours = QString::fromStdString(glareHoursLine(sun.year));
    return l;
}

double textHeight(QPainter& p, const QFont& f, double width, const QString& text)
{
    p.setFont(f);
    QTextOption wrap(Qt::AlignLeft | Qt::AlignTop);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return p.boundingRect(QRectF(0, 0, width, 1e6), text, wrap).height();
}

// Draws text wrapped at the top of the rest of box and returns how far it went down.
double drawText(QPainter& p, const QFont& f, const QRectF& box, double y, const QString& text)
{
    const double h = textHeight(p, f, box.width(), text);
    QTextOption wrap(Qt::AlignLeft | Qt::AlignTop);
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    p.setPen(Qt::black);
    p.drawText(QRectF(box.left(), y, box.width(), h + 1), text, wrap);
    return h;
}

}  // namespace

double sunReportHeight(QPainter& p, double width, const ReportSun& sun)
{
    const Lines l = linesOf(sun);
    const double gap = textHeight(p, pointFont(10), width, QStringLiteral("X")) * 0.4;
    double h = textHeight(p, pointFont(12, true), width, l.title) + gap;
    h += textHeight(p, pointFont(10), width, l.where) + gap;
    h += width * calendarH / calendarW + gap;
    h += textHeight(p, pointFont(10), width, l.periods.join(u'\n')) + gap;
    h += textHeight(p, pointFont(10, true), width, l.hours);
    return h;
}

void drawSunReport(QPainter& p, double left, double top, double width, const ReportSun& sun)
{
    const QRectF box(left, top, width, 0);
    const Lines l = linesOf(sun);
    p.save();
    const double gap = textHeight(p, pointFont(10), box.width(), QStringLiteral("X")) * 0.4;
    double y = box.top();
    y += drawText(p, pointFont(12, true), box, y, l.title) + gap;
    y += drawText(p, pointFont(10), box, y, l.where) + gap;

    const double scale = box.width() / calendarW;
    p.save();
    p.translate(box.left(), y);
    p.scale(scale, scale);
    p.setClipRect(QRectF(0, 0, calendarW, calendarH));
    QFont f(kFontFamily);
    f.setPixelSize(12);
    p.setFont(f);
    const SunCalendarLayout layout = sunCalendarLayout(QRect(0, 0, int(calendarW), int(calendarH)),
                                                       QFontMetrics(f, p.device()), sun.year.days, sun.year.slotsPerDay);
    paintSunCalendar(p, layout, &sun.year);
    p.restore();
    y += calendarH * scale + gap;

    y += drawText(p, pointFont(10), box, y, l.periods.join(u'\n')) + gap;
    drawText(p, pointFont(10, true), box, y, l.hours);
    p.restore();
}

ReportSun reportSunFor(const GlareYear& year, const data::SitePlace& p, const QString& timeZone)
{
    QString place = p.point ? QString::fromStdString(geoPointText(*p.point)) : QString();
    if (p.elevationM)
        place += i18n::translate("ReportSun", ", %1 м над морем").arg(QString::number(*p.elevationM, 'g', 6));
    QString heading;
    if (p.headingDeg)
        heading = i18n::translate("ReportSun", "камера смотрит на азимут %1°").arg(QString::number(*p.headingDeg, 'g', 6));
    else if (p.roadHeadingDeg)
        heading = (p.poleSide == PoleSide::left
                       ? i18n::translate("ReportSun", "машины едут к камере на азимут %1°, опора слева")
                       : i18n::translate("ReportSun", "машины едут к камере на азимут %1°, опора справа"))
                      .arg(QString::number(*p.roadHeadingDeg, 'g', 6));
    return ReportSun{year, place, timeZone, heading};
}

}  // namespace kadrion
