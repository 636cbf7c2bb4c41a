// SPDX-License-Identifier: GPL-3.0-or-later
#include "sun_calendar.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QStringList>

#include <algorithm>

#include "language.h"
#include "text.h"

namespace kadrion {

namespace {

constexpr int margin = 4;
constexpr int swatchW = 18;
constexpr int swatchH = 12;
constexpr int swatchGap = 5;
constexpr int legendGap = 14;

QString monthName(int m)
{
    static constexpr const char* marked[] = {
        KADRION_TR_NOOP("SunCalendar", "янв"), KADRION_TR_NOOP("SunCalendar", "фев"),
        KADRION_TR_NOOP("SunCalendar", "мар"), KADRION_TR_NOOP("SunCalendar", "апр"),
        KADRION_TR_NOOP("SunCalendar", "май"), KADRION_TR_NOOP("SunCalendar", "июн"),
        KADRION_TR_NOOP("SunCalendar", "июл"), KADRION_TR_NOOP("SunCalendar", "авг"),
        KADRION_TR_NOOP("SunCalendar", "сен"), KADRION_TR_NOOP("SunCalendar", "окт"),
        KADRION_TR_NOOP("SunCalendar", "ноя"), KADRION_TR_NOOP("SunCalendar", "дек"),
    };
    return i18n::translate("SunCalendar", marked[m]);
}

QRect rectOf(const LabelBox& b)
{
    return QRect(b.left, b.top, b.width(), b.height());
}

// The days from the year's first to the first of each month (and one past December).
std::array<int, 13> monthStarts(int days)
{
    static constexpr std::array<int, 12> lengths{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::array<int, 13> starts{};
    for (int m = 0; m < 12; ++m)
        starts[m + 1] = starts[m] + lengths[m] + (m == 1 && days == 366 ? 1 : 0);
    return starts;
}

}  // namespace

const std::array<GlareLook, glareKindCount>& glareLooks()
{
    // Colours apart in grey as well, and four hatchings no two alike.
    static const std::array<GlareLook, glareKindCount> looks{{
        {GlareKind::backlit, QColor(20, 40, 140), Qt::HorPattern},
        {GlareKind::nearAxis, QColor(245, 160, 0), Qt::BDiagPattern},
        {GlareKind::reflection, QColor(30, 150, 60), Qt::CrossPattern},
        {GlareKind::inFrame, QColor(220, 0, 0), Qt::Dense2Pattern},
    }};
    return looks;
}

const GlareLook& glareLook(GlareKind kind)
{
    for (const GlareLook& l : glareLooks())
        if (l.kind == kind)
            return l;
    return glareLooks().front();
}

QRect SunCalendarLayout::cell(int day, int fromSlot, int toSlot) const
{
    const auto x = [&](int d) { return plot.left() + int(std::lround(double(d) * plot.width() / std::max(days, 1))); };
    const auto y = [&](int s) {
        return plot.bottom() + 1 - int(std::lround(double(s) * plot.height() / std::max(slotsPerDay, 1)));
    };
    const int left = x(day), right = std::max(x(day + 1), left + 1);
    const int top = y(toSlot), bottom = std::max(y(fromSlot), top + 1);
    return QRect(left, top, right - left, bottom - top);
}

SunCalendarLayout sunCalendarLayout(const QRect& area, const QFontMetrics& fm, int days, int slotsPerDay,
                                    const QString& placeholder)
{
    SunCalendarLayout out;
    out.days = std::max(days, 1);
    out.slotsPerDay = std::max(slotsPerDay, 1);
    const int textH = fm.height();
    const QRect inner = area.adjusted(margin, margin, -margin, -margin);

    // The legend's entries flow in rows as wide as the area lets them.
    struct Entry {
        QString text;
        int width;
    };
    std::vector<Entry> entries;
    for (const GlareLook& l : glareLooks()) {
        const QString t = i18n::translate("SunGlare", glareKindText(l.kind));
        entries.push_back({t, swatchW + swatchGap + fm.horizontalAdvance(t) + 1});
    }
    std::vector<int> rowOf(entries.size(), 0);
    int rows = 1, x = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (x > 0 && x + entries[i].width > inner.width()) {
            ++rows;
            x = 0;
        }
        rowOf[i] = rows - 1;
        x += entries[i].width + legendGap;
    }
    const int legendRowH = std::max(textH, swatchH) + 2;
    const int legendTop = inner.bottom() + 1 - rows * legendRowH;
    x = inner.left();
    int row = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (rowOf[i] != row) {
            row = rowOf[i];
            x = inner.left();
        }
        const int top = legendTop + row * legendRowH;
        out.swatches[i] = QRect(x, top + (legendRowH - swatchH) / 2, swatchW, swatchH);
        const int tx = x + swatchW + swatchGap;
        out.texts.push_back({entries[i].text,
                             LabelBox{tx, top, tx + fm.horizontalAdvance(entries[i].text) + 1, top + textH},
                             TextHAlign::Left});
        x += entries[i].width + legendGap;
    }

    // The hours on the left, the months under the plot.
    const int hourW = fm.horizontalAdvance(QStringLiteral("24:00")) + 1;
    const int monthsTop = legendTop - 4 - textH;
    out.plot = QRect(QPoint(inner.left() + hourW + 4, inner.top() + textH / 2),
                     QPoint(inner.right() - fm.horizontalAdvance(QStringLiteral("00")) / 2, monthsTop - 3));
    if (out.plot.width() < 12 || out.plot.height() < 12) {
        out.plot = QRect();
        return out;
    }

    // Every 3, 6 or 12 hours: as often as the labels stay apart.
    int stepH = 3;
    while (stepH < 12 && out.plot.height() * stepH / 24 < textH + 2)
        stepH *= 2;
    for (int h = 0; h <= 24; h += stepH) {
        const int y = out.plot.bottom() + 1 - int(std::lround(h * out.plot.height() / 24.0));
        const QString t = QStringLiteral("%1:00").arg(h);
        const int w = fm.horizontalAdvance(t) + 1;
        const int right = out.plot.left() - 4;
        out.texts.push_back({t, LabelBox{right - w, y - textH / 2, right, y - textH / 2 + textH}, TextHAlign::Right});
    }
    // Each month's name centred under it, when it fits its month; none is cut or piled.
    const std::array<int, 13> starts = monthStarts(out.days);
    for (int m = 0; m < 12; ++m) {
        const QRect first = out.cell(starts[m], 0, 1);
        const QRect next = out.cell(starts[m + 1], 0, 1);
        const QString t = monthName(m);
        const int w = fm.horizontalAdvance(t) + 1;
        if (w > next.left() - first.left())
            continue;
        const int cx = (first.left() + next.left()) / 2;
        out.texts.push_back({t, LabelBox{cx - w / 2, monthsTop, cx - w / 2 + w, monthsTop + textH}, TextHAlign::Center});
    }
    // The placeholder in the plot's middle, broken at blanks into lines that fit it.
    if (!placeholder.isEmpty()) {
        QStringList lines;
        for (const QString& word : placeholder.split(u' ', Qt::SkipEmptyParts)) {
            const QString longer = lines.isEmpty() ? word : lines.back() + u' ' + word;
            if (!lines.isEmpty() && fm.horizontalAdvance(longer) + 1 <= out.plot.width() - 4)
                lines.back() = longer;
            else
                lines << word;
        }
        const QPoint c = out.plot.center();
        int top = c.y() - int(lines.size()) * textH / 2;
        for (const QString& line : lines) {
            const int w = fm.horizontalAdvance(line) + 1;
            out.texts.push_back({line, LabelBox{c.x() - w / 2, top, c.x() - w / 2 + w, top + textH}, TextHAlign::Center});
            top += textH;
        }
    }
    return out;
}

namespace {

void drawGrid(QPainter& p, const SunCalendarLayout& l)
{
    p.save();
    p.fillRect(l.plot, Qt::white);
    p.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), 0));
    const std::array<int, 13> starts = monthStarts(l.days);
    for (int m = 1; m < 12; ++m) {
        const int x = l.cell(starts[m], 0, 1).left();
        p.drawLine(x, l.plot.top(), x, l.plot.bottom());
    }
    for (int h = 3; h < 24; h += 3) {
        const int y = l.cell(0, 0, h * l.slotsPerDay / 24).top();
        p.drawLine(l.plot.left(), y, l.plot.right(), y);
    }
    p.restore();
}

// Each kind as one region of its cells, filled with its hatching: a day's column is a pixel or
// two wide, too narrow for a pattern on its own.
void drawKinds(QPainter& p, const SunCalendarLayout& l, const GlareYear& y)
{
    p.save();
    p.setPen(Qt::NoPen);
    for (const GlareLook& look : glareLooks()) {
        const unsigned bit = glareBit(look.kind);
        QRegion region;
        for (int d = 0; d < y.days; ++d) {
            int s = 0;
            while (s < y.slotsPerDay) {
                if (!(y.at(d, s) & bit)) {
                    ++s;
                    continue;
                }
                const int from = s;
                while (s < y.slotsPerDay && (y.at(d, s) & bit))
                    ++s;
                region += l.cell(d, from, s);
            }
        }
        if (region.isEmpty())
            continue;
        p.save();
        p.setClipRegion(region);
        // A pale ground under the hatching, so that a lone thin run still shows.
        p.fillRect(region.boundingRect(), look.colour.lighter(175));
        p.fillRect(region.boundingRect(), QBrush(look.colour, look.hatch));
        p.restore();
    }
    p.restore();
}

void drawFrame(QPainter& p, const SunCalendarLayout& l)
{
    p.save();
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(l.plot.adjusted(0, 0, -1, -1));
    p.restore();
}

void drawLegend(QPainter& p, const SunCalendarLayout& l)
{
    p.save();
    for (std::size_t i = 0; i < glareLooks().size(); ++i) {
        const GlareLook& look = glareLooks()[i];
        p.fillRect(l.swatches[i], look.colour.lighter(175));
        p.fillRect(l.swatches[i], QBrush(look.colour, look.hatch));
        p.setPen(QPen(Qt::black, 0));
        p.drawRect(l.swatches[i].adjusted(0, 0, -1, -1));
    }
    p.restore();
}

void drawTexts(QPainter& p, const SunCalendarLayout& l)
{
    p.save();
    p.setPen(Qt::black);
    for (const CalendarText& t : l.texts) {
        const Qt::Alignment a = t.hAlign == TextHAlign::Left    ? Qt::AlignLeft
                                : t.hAlign == TextHAlign::Right ? Qt::AlignRight
                                                                : Qt::AlignHCenter;
        p.drawText(rectOf(t.box), int(a | Qt::AlignVCenter), t.text);
    }
    p.restore();
}

}  // namespace

void paintSunCalendar(QPainter& p, const SunCalendarLayout& l, const GlareYear* year)
{
    if (l.plot.isEmpty())
        return;
    drawGrid(p, l);
    if (year && year->valid)
        drawKinds(p, l, *year);
    drawFrame(p, l);
    drawLegend(p, l);
    drawTexts(p, l);
}

QImage sunCalendarImage(const GlareYear& year, QSize size, const QFont& font)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    const SunCalendarLayout l = sunCalendarLayout(QRect(QPoint(0, 0), size), QFontMetrics(font, &image), year.days,
                                                  year.slotsPerDay);
    paintSunCalendar(p, l, &year);
    return image;
}

SunCalendar::SunCalendar(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SunCalendar::setYear(const GlareYear& year)
{
    year_ = std::make_shared<const GlareYear>(year);
    placeholder_.clear();
    update();
}

void SunCalendar::clearYear(const QString& placeholder)
{
    year_.reset();
    placeholder_ = placeholder;
    update();
}

SunCalendarLayout SunCalendar::layout() const
{
    const int days = year_ ? year_->days : 365;
    const int perDay = year_ ? year_->slotsPerDay : 86400 / glareStepS;
    return sunCalendarLayout(rect(), fontMetrics(), days, perDay, year_ ? QString() : placeholder_);
}

QSize SunCalendar::sizeHint() const
{
    return QSize(640, 320);
}

QSize SunCalendar::minimumSizeHint() const
{
    return QSize(320, 200);
}

void SunCalendar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    paintSunCalendar(p, layout(), year_.get());
}

}  // namespace kadrion
