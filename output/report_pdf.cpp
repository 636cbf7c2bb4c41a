// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_pdf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPolygonF>
#include <QTextOption>
#include <QPdfWriter>
#include <QSvgRenderer>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "canvas.h"
#include "check_data.h"
#include "changes.h"
#include "check_rows.h"
#include "check_texts.h"
#include "frame_image.h"
#include "input_fields.h"
#include "input_file.h"
#include "language.h"
#include "pass_hand_over.h"
#include "report_view.h"
#include "resource_paths.h"
#include "safe_write.h"
#include "stats_text.h"
#include "text_rules.h"
#include "view_front.h"
#include "view_stats.h"
#include "view_top.h"

namespace kadrion {

namespace {

constexpr int kDpi = 300;
constexpr double kMarginMm = 15;
const QString kFontFamily = QStringLiteral("Liberation Sans");

double mm(double millimetres) { return millimetres / 25.4 * kDpi; }

QString qs(const std::string& text) { return QString::fromStdString(text); }

// The views' canvas draws a 1 px line pixel by pixel, as a screen needs; on paper the same line
// is one stroke, so the picture stays a vector drawing and thin lines stay thin when zoomed.
class VectorCanvas final : public Canvas {
public:
    explicit VectorCanvas(QPainter& painter) : Canvas(painter), painter_(painter) {}

    void lineTo(int x, int y) override
    {
        const QPoint from = currentPosition();
        const CanvasPen& p = pen();
        if (p.width > 1 || p.style == PenStyle::Null) {
            Canvas::lineTo(x, y);
            return;
        }
        moveTo(x, y);
        if (from == QPoint(x, y))
            return;
        QPen stroke(p.colour, 1.0, Qt::SolidLine, Qt::FlatCap);
        if (p.style == PenStyle::Dash)
            stroke.setDashPattern({18.0, 6.0});
        painter_.setPen(stroke);
        // A pixel row covers [y, y + 1): the stroke runs through the pixels' centres.
        painter_.drawLine(QPointF(from) + QPointF(0.5, 0.5), QPointF(x + 0.5, y + 0.5));
    }

private:
    QPainter& painter_;
};

// Lays the report out top to bottom, starting a new page where a block does not fit.
class ReportPainter {
public:
    ReportPainter(QPdfWriter& writer, QPainter& painter) : writer_(writer), painter_(painter)
    {
        const QRectF page = writer.pageLayout().paintRectPixels(kDpi);
        width_ = page.width();
        bottom_ = page.height() - mm(8);   // the page number sits below
        body_ = font(10);
        drawPageNumber();
    }

    QFont font(double points, bool bold = false, bool italic = false) const
    {
        QFont f(kFontFamily);
        f.setPointSizeF(points);
        f.setBold(bold);
        f.setItalic(italic);
        return f;
    }

    double width() const { return width_; }

    void ensure(double height)
    {
        if (y_ + height <= bottom_ || y_ == 0)
            return;
        writer_.newPage();
        ++page_;
        y_ = 0;
        drawPageNumber();
    }

    void skip(double height) { y_ += height; }

    // Wrapped text over the whole width (or from x), in colour. A word wider than the line (a
    // name pasted without spaces) is broken rather than run off the page.
    void paragraph(const QString& text, const QFont& f, const QColor& colour = Qt::black, double x = 0)
    {
        painter_.setFont(f);
        QTextOption wrap(Qt::AlignLeft | Qt::AlignTop);
        wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QRectF box(x, 0, width_ - x, 1e6);
        const QRectF used = painter_.boundingRect(box, text, wrap);
        ensure(used.height());
        painter_.setPen(colour);
        painter_.drawText(QRectF(x, y_, width_ - x, used.height() + 1), text, wrap);
        y_ += used.height();
    }

    // The text cut with "…" to `lines` widths in font f (wrapped at word ends, a line more at most).
    QString elidedToLines(const QString& text, const QFont& f, int lines)
    {
        painter_.setFont(f);
        return painter_.fontMetrics().elidedText(text, Qt::ElideRight, int(width_ * lines));
    }

    // keepWith: the height of what must follow on the same page (a heading never stands alone).
    void heading(const QString& text, double keepWith = mm(30))
    {
        ensure(keepWith + mm(12));
        skip(mm(4));
        paragraph(text, font(12, true), QColor(30, 60, 110));
        skip(mm(1.5));
    }

    // A table of rows of cells; columns share the width by the given fractions. Rows are
    // wrapped within their cells and kept whole on a page; the header row repeats on a new page.
    void table(const std::vector<double>& fractions, const QStringList& header,
               const std::vector<std::pair<QStringList, QColor>>& rows)
    {
        const double pad = mm(1.2);
        auto rowHeight = [&](const QStringList& cells, const QFont& f) {
            painter_.setFont(f);
            double h = 0;
            double x = 0;
            for (int i = 0; i < cells.size(); ++i) {
                const double w = width_ * fractions[std::size_t(i)];
                const QRectF r = painter_.boundingRect(QRectF(x + pad, 0, w - 2 * pad, 1e6),
                                                       Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, cells[i]);
                h = std::max(h, r.height());
                x += w;
            }
            return h + 2 * pad;
        };
        auto drawRow = [&](const QStringList& cells, const QFont& f, const QColor& colour, const QColor& fill) {
            const double h = rowHeight(cells, f);
            painter_.setFont(f);
            double x = 0;
            for (int i = 0; i < cells.size(); ++i) {
                const double w = width_ * fractions[std::size_t(i)];
                const QRectF cell(x, y_, w, h);
                if (fill.isValid())
                    painter_.fillRect(cell, fill);
                painter_.setPen(QPen(QColor(160, 160, 160), mm(0.2)));
                painter_.drawRect(cell);
                painter_.setPen(i == cells.size() - 1 ? colour : QColor(Qt::black));
                painter_.drawText(cell.adjusted(pad, pad, -pad, -pad), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                                  cells[i]);
                x += w;
            }
            y_ += h;
        };
        const QFont headerFont = font(9.5, true);
        const QFont cellFont = font(9.5);
        const double headerHeight = header.isEmpty() ? 0 : rowHeight(header, headerFont);
        ensure(headerHeight + (rows.empty() ? 0 : rowHeight(rows.front().first, cellFont)));
        if (!header.isEmpty())
            drawRow(header, headerFont, Qt::black, QColor(232, 238, 246));
        for (const auto& [cells, colour] : rows) {
            const double h = rowHeight(cells, cellFont);
            if (y_ + h > bottom_) {
                ensure(h + headerHeight);
                if (!header.isEmpty())
                    drawRow(header, headerFont, Qt::black, QColor(232, 238, 246));
            }
            drawRow(cells, cellFont, colour, QColor());
        }
    }

    // Room for a picture of the given height; returns its top.
    double place(double height)
    {
        ensure(height);
        const double top = y_;
        y_ += height;
        return top;
    }

    // A view's picture for a client area of w x h pixels, scaled into target.
    void view(CViewBase& v, int w, int h, const QRectF& target)
    {
        painter_.save();
        painter_.translate(target.topLeft());
        painter_.scale(target.width() / w, target.height() / h);
        painter_.setClipRect(QRect(0, 0, w, h));
        {
            VectorCanvas canvas(painter_);
            v.drawPicture(canvas, w, h);
        }
        painter_.restore();
    }

    void caption(const QString& text, double x, double top, double w)
    {
        painter_.setFont(font(9, false, true));
        painter_.setPen(QColor(70, 70, 70));
        painter_.drawText(QRectF(x, top, w, mm(5)), Qt::AlignLeft | Qt::AlignTop, text);
    }

    QPainter& painter() { return painter_; }

private:
    void drawPageNumber()
    {
        painter_.setFont(font(8));
        painter_.setPen(QColor(110, 110, 110));
        painter_.drawText(QRectF(0, bottom_ + mm(3), width_, mm(5)), Qt::AlignRight | Qt::AlignTop,
                          i18n::translate("ReportPdf", "Lumvero Кадрион · страница %1").arg(page_));
    }

    QPdfWriter& writer_;
    QPainter& painter_;
    QFont body_;
    double width_ = 0;
    double bottom_ = 0;
    double y_ = 0;
    int page_ = 1;
};

// The sketch's SVG in the report's language. Qt's PDF output writes a path without a start point
// for a text run that begins with a space after a <tspan> (strict readers report a syntax error);
// a no-break space draws the same and avoids it.
QByteArray sketchForPdf()
{
    QFile file(QString::fromLatin1(i18n::currentLanguage() == i18n::Language::english ? res::kSketchSvgEnglish
                                                                                        : res::kSketchSvg));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    svg.replace("</tspan> ", "</tspan>&#160;");
    return svg;
}

// The inputs as the field table lists them, with the scheme's size the pass measured on.
std::vector<std::pair<QStringList, QColor>> inputRows(const DialogInputs& in)
{
    std::vector<std::pair<QStringList, QColor>> out;
    const std::span<const InputField> fields = inputFields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const InputField& f = fields[i];
        if (!f.reportLabel || !*f.reportLabel)
            continue;
        // What the window never shows (the camera's type) is not the installer's to read; an Fo
        // of 0 asks for nothing.
        if (std::string_view(f.siteKey) == "cameraType")
            continue;
        if (f.text == &DialogInputs::f0Text && !(parseReal(commasToPoints(in.f0Text)) > 0))
            continue;
        QString value = qs(reportValue(f, in));
        if (f.reportJoinsNext && i + 1 < fields.size())
            value += QStringLiteral(" × ") + qs(reportValue(fields[i + 1], in));
        out.push_back({{i18n::translate("InputFields", f.reportLabel), value}, Qt::black});
    }
    return out;
}

// What to change so that the plates are read, a line each, under the answer.
void drawChanges(ReportPainter& r, const std::vector<CheckChange>& changes, double size)
{
    if (changes.empty())
        return;
    r.paragraph(i18n::translate("ReportPdf", "Чтобы номера читались:"), r.font(size, true));
    for (const CheckChange& c : changes)
        r.paragraph(qs(c.text), r.font(size), Qt::black, mm(4));
}

void drawChecks(ReportPainter& r, const CheckResult& checks, const CheckSettings& settings,
                const std::vector<CheckChange>& changes)
{
    r.heading(i18n::translate("ReportPdf", "Проверка установки"), mm(40));
    // The straight answer first, in the colour of a pass or a fail, then what to change.
    r.paragraph(qs(answerText(checks.answer)), r.font(11, true),
                statusColours(checks.answer.reads ? CheckStatus::pass : CheckStatus::fail).ink);
    drawChanges(r, changes, 9.5);
    r.skip(mm(1));
    r.paragraph(i18n::translate("ReportPdf", "Профиль распознавания: «%1»; стандарт номера: «%2»; выдержка %3.")
                    .arg(data::shownProfileTitle(settings.profile), data::shownName(settings.plate), qs(formatShutter(checks.shutterS))),
                r.font(9.5));
    r.paragraph(installedCameraText(checks.camera, settings.lens) + QLatin1Char('.'), r.font(9.5));
    r.skip(mm(1.5));
    // Every text as the checks window and kadrion-calc show it; here only laid out and coloured.
    const CheckRows table = checkRows(checks);
    std::vector<std::pair<QStringList, QColor>> rows;
    QStringList remedies;
    for (const CheckRow& row : table.rows) {
        QStringList cells{qs(row.label)};
        if (row.zone)
            cells << QString() << qs(row.zoneValue) << QString();
        else
            for (const std::string& value : row.values)
                cells << qs(value);
        cells << qs(row.limit) << qs(row.statusText());
        rows.push_back({cells, statusColours(row.status).ink});
        if (!row.hint.empty())
            remedies << QStringLiteral("%1: %2.").arg(qs(row.label), qs(row.hint));
    }
    QStringList header{i18n::translate("ReportPdf", "Правило")};
    for (std::size_t i = 0; i < checkPointCount; ++i)
        header << qs(table.points[i].name) + (checks.points[i] ? QStringLiteral(", ") + qs(table.points[i].distance)
                                                                : QString());
    header << i18n::translate("ReportPdf", "Предел") << i18n::translate("ReportPdf", "Оценка");
    r.table({0.28, 0.12, 0.14, 0.12, 0.16, 0.18}, header, rows);
    r.skip(mm(1.5));
    r.paragraph(qs(readableText(checks.readable)), r.font(10, true));
    r.skip(mm(1));
    if (!remedies.isEmpty()) {
        r.paragraph(i18n::translate("ReportPdf", "Что изменить:"), r.font(9.5, true));
        for (const QString& line : remedies)
            r.paragraph(line, r.font(9.5), Qt::black, mm(4));
        r.skip(mm(1));
    }
    for (const QString& line : checkNotes(checks))
        r.paragraph(line, r.font(9.5));
}

// Each lane's frames and the least following gap at the optimum point per class.
// Which of the catalogue's cameras reads here: a row each, read ones first.
void drawRanking(ReportPainter& r, const ReportContent::Ranking& ranking)
{
    r.heading(i18n::translate("ReportPdf", "Подбор камеры"), mm(30));
    r.paragraph(i18n::translate("ReportPdf", "Каждая камера каталога — при лучшей установке объектива и автоматической выдержке."),
                r.font(9.5));
    std::vector<std::pair<QStringList, QColor>> rows;
    for (const CameraRank& rank : ranking.ranks) {
        QString name = qs(rank.id);
        for (const CameraModel& m : ranking.catalogue)
            if (m.id == rank.id)
                name = i18n::shownName(m);
        const CheckAnswer& a = rank.answer;
        const QString stretch = a.from && a.to ? i18n::translate("ReportPdf", "%1–%2 м").arg(qs(formatFixed(*a.from, 1)), qs(formatFixed(*a.to, 1)))
                                               : QStringLiteral("—");
        rows.push_back({{name, a.reads ? i18n::translate("ReportPdf", "читаются") : i18n::translate("ReportPdf", "не читаются"),
                         qs(formatFixed(a.frames, 0)), stretch,
                         a.reads || !a.cause ? QString() : qs(unreadableText(*a.cause)), qs(formatTrimmed(rank.focalM * 1000, 1))},
                        statusColours(a.reads ? CheckStatus::pass : CheckStatus::fail).ink});
    }
    r.table({0.30, 0.12, 0.08, 0.14, 0.26, 0.10},
            {i18n::translate("ReportPdf", "Камера"), i18n::translate("ReportPdf", "Ответ"), i18n::translate("ReportPdf", "Кадров"),
             i18n::translate("ReportPdf", "Участок"), i18n::translate("ReportPdf", "Причина"), i18n::translate("ReportPdf", "F, мм")},
            rows);
}

void drawLanes(ReportPainter& r, const LanesResult& lanes)
{
    r.heading(i18n::translate("ReportPdf", "Полосы и помехи"), mm(30));
    r.paragraph(i18n::translate("ReportPdf", "Край дороги %1 м от опоры, номер на высоте %2 м над дорогой.")
                    .arg(qs(formatFixed(lanes.edge, 2)), qs(formatFixed(lanes.plateHeight, 2))),
                r.font(9.5));
    std::vector<std::pair<QStringList, QColor>> rows;
    for (const LaneReading& lane : lanes.lanes) {
        const QString stretch = lane.readable.from && lane.readable.to
                                    ? i18n::translate("ReportPdf", "%1–%2 м")
                                          .arg(qs(formatFixed(*lane.readable.from, 1)), qs(formatFixed(*lane.readable.to, 1)))
                                    : QStringLiteral("—");
        rows.push_back({{lane.planned ? i18n::translate("ReportPdf", "%1 (расчётная)").arg(lane.index) : QString::number(lane.index),
                         stretch, qs(formatFixed(lane.readable.frames, 0)), qs(laneStatusText(lane))},
                        Qt::black});
    }
    r.table({0.18, 0.24, 0.12, 0.46}, {i18n::translate("ReportPdf", "Полоса"), i18n::translate("ReportPdf", "Читаемый участок"),
                                       i18n::translate("ReportPdf", "Кадров"), i18n::translate("ReportPdf", "Состояние")},
            rows);
    constexpr std::size_t opt = static_cast<std::size_t>(CheckPointId::optimum);
    std::vector<std::pair<QStringList, QColor>> gaps;
    for (const FollowingGap& g : lanes.following) {
        if (!g.along[opt])
            continue;
        gaps.push_back({{qs(g.className),
                         g.gapM[opt] ? qs(formatFixed(*g.gapM[opt], 1)) : i18n::translate("ReportPdf", "никогда"),
                         qs(flowVerdict(g, CheckPointId::optimum)), qs(queueVerdict(g, CheckPointId::optimum))},
                        Qt::black});
    }
    if (!gaps.empty()) {
        r.skip(mm(1.5));
        r.table({0.3, 0.24, 0.23, 0.23}, {i18n::translate("ReportPdf", "Машина впереди"), i18n::translate("ReportPdf", "Просвет в оптимальной, м"),
                                          i18n::translate("ReportPdf", "В потоке"), i18n::translate("ReportPdf", "В пробке")},
                gaps);
    }
}

// The frame with the plate's outline as clicked, then the measured-against-planned table.
void drawFrameCheck(ReportPainter& r, const ReportFrameCheck& f)
{
    r.heading(i18n::translate("ReportPdf", "Проверка по кадру"), mm(60));
    const FrameVerification& v = f.result;
    if (!f.frame.isNull()) {
        // A screen's worth of pixels is plenty on paper and keeps the file small.
        constexpr int greatestWidthPx = 1400;
        const QImage shown = f.frame.width() > greatestWidthPx
                                 ? f.frame.scaledToWidth(greatestWidthPx, Qt::SmoothTransformation)
                                 : f.frame;
        double width = r.width();
        double height = width * f.frame.height() / f.frame.width();
        if (height > mm(110)) {
            height = mm(110);
            width = height * f.frame.width() / f.frame.height();
        }
        const double top = r.place(height + mm(6));
        r.caption(i18n::translate("ReportPdf", "Кадр: %1").arg(QFileInfo(f.file).fileName()), 0, top, r.width());
        const QRectF target(0, top + mm(5), width, height);
        QPainter& p = r.painter();
        p.drawImage(target, shown);
        if (f.corners.size() == plateCornerCount) {
            const double sx = width / f.frame.width();
            const double sy = height / f.frame.height();
            QPolygonF outline;
            for (const FramePixel& c : f.corners)
                outline << QPointF(target.left() + c.x * sx, target.top() + c.y * sy);
            p.save();
            p.setPen(QPen(QColor(230, 40, 40), mm(0.4)));
            p.setBrush(Qt::NoBrush);
            p.drawPolygon(outline);
            p.restore();
        }
    } else if (!f.file.isEmpty()) {
        r.paragraph(i18n::translate("ReportPdf", "Кадр «%1» не прочитан: показана только таблица.").arg(f.file), r.font(9.5));
    }
    r.skip(mm(1.5));
    if (!f.frame.isNull() && !f.damage.isEmpty())
        r.paragraph(data::frameDamageText(QFileInfo(f.file).fileName(), f.damage), r.font(10, true),
                    statusColours(CheckStatus::marginal).ink);
    if (!v.ok()) {
        r.paragraph(qs(v.pose.error), r.font(10, true), statusColours(CheckStatus::fail).ink);
        return;
    }
    for (const std::string& note : v.pose.notes)
        r.paragraph(qs(note), r.font(9.5));
    if (!v.plan)
        r.paragraph(i18n::translate("ReportPdf", "План не доходит до этого расстояния: сравнивать не с чем."), r.font(9.5));
    std::vector<std::pair<QStringList, QColor>> rows;
    for (const VerifyRow& row : verifyRows(v)) {
        const QString dash = QStringLiteral("—");
        rows.push_back({{qs(row.unit.empty() ? row.label : row.label + ", " + row.unit), qs(row.measured),
                         row.plan.empty() ? dash : qs(row.plan), row.difference.empty() ? dash : qs(row.difference),
                         row.status      ? i18n::translate("Checks", statusText(*row.status))
                         : row.farFromPlan ? i18n::translate("PlatePose", planMismatchText)
                                           : QString()},
                        row.status        ? statusColours(*row.status).ink
                        : row.farFromPlan ? statusColours(CheckStatus::fail).ink
                                          : QColor(Qt::black)});
    }
    r.table({0.38, 0.17, 0.13, 0.12, 0.20},
            {i18n::translate("ReportPdf", "Величина"), i18n::translate("ReportPdf", "По кадру"), i18n::translate("ReportPdf", "По плану"),
             i18n::translate("ReportPdf", "Разница"), i18n::translate("ReportPdf", "Оценка")},
            rows);
    r.skip(mm(1.5));
    r.paragraph(i18n::translate("ReportPdf", "Итог по кадру: %1.").arg(i18n::translate("Checks", statusText(v.worstStatus()))),
                r.font(10, v.worstStatus() != CheckStatus::pass),
                v.worstStatus() == CheckStatus::pass ? QColor(Qt::black) : statusColours(v.worstStatus()).ink);
}

void drawReport(const ReportContent& c, QPdfWriter& writer, QPainter& painter)
{
    // What to change, searched only where the plates are not read.
    std::vector<CheckChange> changes = c.changes.value_or(std::vector<CheckChange>{});
    if (!c.changes && c.checks && !c.checks->answer.reads)
        changes = suggestChanges(c.input, c.checkSettings);
    ReportPainter r(writer, painter);
    const double w = r.width();
    const DialogInputs& in = c.input.inputs;

    r.paragraph(i18n::translate("ReportPdf", "Расчёт установки камеры распознавания номеров"), r.font(16, true),
                QColor(30, 60, 110));
    r.skip(mm(2));
    // A few lines at most: a name of a whole page would push the report off its first page.
    constexpr int siteNameLines = 3;
    const QFont nameFont = r.font(11, true);
    r.paragraph(r.elidedToLines(i18n::translate("ReportPdf", "Площадка: %1")
                                    .arg(c.siteName.trimmed().isEmpty() ? i18n::translate("ReportPdf", "без названия")
                                                                        : c.siteName),
                                nameFont, siteNameLines),
                nameFont);
    r.paragraph(i18n::translate("ReportPdf", "Дата: %1").arg(c.time.toString(QStringLiteral("dd.MM.yyyy HH:mm"))), r.font(10));

    r.heading(i18n::translate("ReportPdf", "Исходные данные"));
    r.table({0.62, 0.38}, {i18n::translate("ReportPdf", "Параметр"), i18n::translate("ReportPdf", "Значение")}, inputRows(in));

    r.heading(i18n::translate("Stats", statsHeading).chopped(1));
    if (c.result.ok) {
        std::vector<std::pair<QStringList, QColor>> rows;
        for (const StatsRow& row : statsRows(c.result.record))
            rows.push_back({{qs(row.label), qs(row.value)}, Qt::black});
        r.table({0.62, 0.38}, {}, rows);
    } else {
        r.paragraph(i18n::translate("ReportPdf", "Неверно заданы параметры"), r.font(10, true), QColor(200, 0, 0));
    }

    // The first page names both verdicts: the calculation's warnings and, below them, the checks'
    // (whose details follow in their own section).
    r.heading(i18n::translate("ReportPdf", "Предупреждения и рекомендации"));
    if (c.result.warnings.empty())
        r.paragraph(c.checks ? i18n::translate("ReportPdf", "Предупреждений расчёта нет.") : i18n::translate("ReportPdf", "Нет."), r.font(10));
    for (const WarningEntry& e : c.result.warnings.entries()) {
        for (std::size_t i = 0; i < e.texts.size(); ++i) {
            if (e.texts[i].empty())
                continue;
            const Rgb col = e.colours[i];
            r.paragraph(qs(e.texts[i]), r.font(10, e.bold[i]), QColor(col.r, col.g, col.b), i == 0 ? 0 : mm(4));
        }
        r.skip(mm(1.5));
    }
    if (c.checks) {
        // The answer on the first page, then the rules at the three points as its explanation.
        r.paragraph(qs(answerText(c.checks->answer)), r.font(10, true),
                    statusColours(c.checks->answer.reads ? CheckStatus::pass : CheckStatus::fail).ink);
        drawChanges(r, changes, 10);
        // The rules explain the answer; in plain black they never read as a second verdict.
        r.paragraph(i18n::translate("ReportPdf", "%1 Подробности — в разделе «Проверка установки».").arg(qs(checksVerdictText(*c.checks))),
                    r.font(10), Qt::black);
    }

    // The views as a freshly opened window shows them after this pass.
    CViewFront camera;
    CViewTop scheme;
    CViewStats table;
    showPassResult({scheme, camera, table}, c.result,
                   SchemeDisplay{in.showCarCheck != 0, in.showPathCheck != 0, in.showInfoCheck != 0,
                                 c.input.scheme.cameraLeftFromCar});

    constexpr int cameraW = 324, cameraH = 234;   // the window's camera image
    constexpr int sketchW = 400, sketchH = 203;
    const double gap = mm(6);
    const double half = (w - gap) / 2;
    const double cameraHeight = half * cameraH / cameraW;
    r.heading(i18n::translate("ReportPdf", "Изображение с камеры и схема установки"), cameraHeight + mm(6));
    const double top = r.place(cameraHeight + mm(6));
    r.caption(i18n::translate("ReportPdf", "Изображение с камеры"), 0, top, half);
    r.view(camera, cameraW, cameraH, QRectF(0, top + mm(5), half, cameraHeight));
    r.caption(i18n::translate("ReportPdf", "Схема установки"), half + gap, top, half);
    QSvgRenderer sketch(sketchForPdf());
    if (sketch.isValid())
        sketch.render(&r.painter(), QRectF(half + gap, top + mm(5), half, half * sketchH / sketchW));

    const int schemeW = c.input.scheme.width, schemeH = c.input.scheme.height;
    double schemeWidth = w;
    double schemeHeight = w * schemeH / schemeW;
    if (schemeHeight > mm(200)) {   // a tall scheme keeps to one page
        schemeHeight = mm(200);
        schemeWidth = schemeHeight * schemeW / schemeH;
    }
    r.heading(i18n::translate("ReportPdf", "Схема дороги"), schemeHeight);
    const double schemeTop = r.place(schemeHeight);
    r.view(scheme, schemeW, schemeH, QRectF(0, schemeTop, schemeWidth, schemeHeight));

    if (c.checks)
        drawChecks(r, *c.checks, c.checkSettings, changes);
    if (c.ranking)
        drawRanking(r, *c.ranking);
    if (c.lanes)
        drawLanes(r, *c.lanes);
    if (c.frameCheck)
        drawFrameCheck(r, *c.frameCheck);
    if (c.checks) {
        const double viewHeight = reportViewHeight(w);
        r.heading(reportViewHeading(), viewHeight);
        drawReportView(r.painter(), QRectF(0, r.place(viewHeight), w, viewHeight), c);
    }
    if (c.sun)
        drawSunReport(r.painter(), 0, r.place(sunReportHeight(r.painter(), r.width(), *c.sun)), r.width(), *c.sun);

    r.skip(mm(5));
    r.paragraph(i18n::translate("ReportPdf", "Расчёт предполагает ровную дорогу, движение номера по прямой со смещением h от опоры "
                               "и высоту камеры H над уровнем номера; путь dL измерен по схеме дороги %1 × %2 пикс, "
                               "как в окне программы.")
                        .arg(schemeW)
                        .arg(schemeH)
                    + (c.checks ? i18n::translate("ReportPdf", " Проверка установки - по правилам профиля «%1» для номеров "
                                                 "стандарта «%2»; пиксели на метр - поперёк изображения.")
                                      .arg(data::shownName(c.checkSettings.profile), data::shownName(c.checkSettings.plate))
                                : QString()),
                r.font(8.5, false, true), QColor(80, 80, 80));
}

}  // namespace

ReportFrameCheck reportFrameCheck(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                                  const QString& imageFile, const std::vector<FramePixel>& corners, int imageWidth,
                                  int imageRows)
{
    ReportFrameCheck f;
    f.file = imageFile;
    f.corners = corners;
    if (!imageFile.isEmpty()) {
        const data::FrameImage read = data::readFrameImage(imageFile);
        f.frame = read.image;
        f.damage = read.damage;
    }
    if (!f.frame.isNull()) {
        imageWidth = f.frame.width();
        imageRows = f.frame.height();
    }
    f.result = verifyFrame(computed, typed, settings, corners, imageWidth, imageRows);
    return f;
}

QString proposedReportName(const QString& comment, const QDateTime& localTime)
{
    QString name = proposedSnapshotName(comment, localTime);
    name.chop(kSnapshotDefaultSuffix.size());
    return name + kReportDefaultSuffix;
}

QString proposedSiteReportName(const QString& siteName, const QDateTime& localTime)
{
    const QString tail = QStringLiteral(" — ") + localTime.toString(QStringLiteral("dd.MM.yyyy")) + u'.'
                         + kReportDefaultSuffix;
    const QString site = fileNamePart(siteName.trimmed(), kFileNameMaxBytes - tail.toUtf8().size());
    return (site.isEmpty() ? i18n::translate("ReportPdf", "Площадка") : site) + tail;
}

bool writeReportPdf(const ReportContent& content, const QString& path, QString* error, const data::WriteOptions& options)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = i18n::translate("ReportPdf", "Файл «%1» не записан: %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    // Drawn in memory first: the PDF writer does not look at what a write returns, and a short
    // write to a full disk would otherwise go unnoticed. The file then gets every byte or none.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        writer.setResolution(kDpi);
        writer.setCreator(i18n::translate("ReportPdf", "Lumvero Кадрион"));
        writer.setTitle(content.siteName.isEmpty() ? i18n::translate("ReportPdf", "Расчёт установки камеры")
                                                   : i18n::translate("ReportPdf", "Расчёт установки камеры: %1").arg(content.siteName));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(i18n::translate("ReportPdf", "PDF не создан"));
        drawReport(content, writer, painter);
        painter.end();
    }
    QString writeError;
    if (!data::writeFileSafely(path, pdf, writeError, options)) {
        if (error)
            *error = writeError;
        return false;
    }
    return true;
}

SaveResult saveReportPdf(ReportContent content, QWidget* owner, SaveFileChooser& chooser, const Clock& clock,
                         const NoticeSink& notice, bool forSite)
{
    content.time = clock ? clock() : QDateTime::currentDateTime();
    const QString proposed = forSite ? proposedSiteReportName(content.siteName, content.time)
                                     : proposedReportName(content.siteName, content.time);
    const FileWriter write = [&content](const QString& path) {
        WriteOutcome outcome;
        outcome.ok = writeReportPdf(content, path, &outcome.error);
        return outcome;
    };
    return saveThroughChooser(chooser, owner, proposed, write,
                              noticeTelling(i18n::translate("ReportPdf", "Отчёт сохранен: "),
                                            i18n::translate("ReportPdf", "Отчёт не сохранен!"), notice));
}

}  // namespace kadrion
