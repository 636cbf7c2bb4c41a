// SPDX-License-Identifier: GPL-3.0-or-later
#include "feasibility_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <new>

#include "language.h"
#include "text.h"
#include "text_rules.h"

namespace kadrion {

namespace {

constexpr int coarseDivisor = 4;
constexpr int marginLeft = 52;
constexpr int marginRight = 14;
constexpr int marginBottom = 38;
constexpr int titleHeight = 22;
constexpr int legendHeight = 24;

constexpr int legendLineHeight = 20;
constexpr int swatchWidth = 18;
constexpr int swatchHeight = 14;
constexpr int swatchToText = 4;
constexpr int markBox = 16;
constexpr int markToText = 4;
constexpr int entryGap = 10;
// The counts the layout measures the legend with: two-digit ranges, wider than the shipped
// profiles' 1 to 5 images need.
constexpr double legendSampleNeeded = 10;

struct Look {
    QColor colour;
    Qt::BrushStyle pattern;     // drawn in black over the colour; none for a read cell
};

// Not read crossed red, invalid dotted grey; the three greens plain, their luminances (about
// 203, 154 and 95) far apart, so the map reads in grey-scale print and for colour-blind eyes.
const Look& look(CellLook l)
{
    static const std::array<Look, 5> table{{
        {QColor(225, 95, 85), Qt::DiagCrossPattern},
        {QColor(175, 225, 160), Qt::NoBrush},
        {QColor(110, 185, 110), Qt::NoBrush},
        {QColor(40, 130, 60), Qt::NoBrush},
        {QColor(200, 200, 200), Qt::Dense6Pattern},
    }};
    return table[static_cast<std::size_t>(l)];
}

const QColor patternColour(0, 0, 0, 110);

// The map's texts are drawn and told in the language shown (context "FeasibilityMap").
QString computingText() { return i18n::translate("FeasibilityMap", "Карта строится..."); }

QString number(double value, int decimals)
{
    return QString::fromStdString(formatFixed(value, decimals));
}

// A tick step of 1, 2 or 5 times a power of ten giving at most `most` intervals.
double tickStep(double span, int most)
{
    const double raw = span / std::max(1, most);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= raw)
            return m * power;
    return 10 * power;
}

QRectF cellRect(const QRect& plot, const MapGrid& g, int row, int column)
{
    const double w = double(plot.width()) / g.columns;
    const double h = double(plot.height()) / g.rows;
    return QRectF(plot.left() + column * w, plot.bottom() + 1 - (row + 1) * h, w, h);
}

double xOf(const QRect& plot, const MapGrid& g, double L)
{
    return plot.left() + (L - g.lStart()) / (g.lTo - g.lStart()) * plot.width();
}

double yOf(const QRect& plot, const MapGrid& g, double H)
{
    return plot.bottom() + 1 - (H - g.hFrom) / (g.hTo - g.hFrom) * plot.height();
}

void paintCells(QPainter& p, const QRect& plot, const FeasibilityMap& map)
{
    const MapGrid& g = map.grid;
    const ReadShades shades = readShades(map.needed);
    // Colours: one pixel per cell, scaled up without smoothing.
    QImage cells(g.columns, g.rows, QImage::Format_RGB32);
    for (int r = 0; r < g.rows; ++r) {
        auto* line = reinterpret_cast<QRgb*>(cells.scanLine(g.rows - 1 - r));
        for (int c = 0; c < g.columns; ++c)
            line[c] = look(cellLook(map.at(r, c), shades)).colour.rgb();
    }
    p.drawImage(QRectF(plot), cells);
    // Patterns: runs of one look along a row, so the hatching continues across cells.
    p.save();
    p.setPen(Qt::NoPen);
    for (int r = 0; r < g.rows; ++r) {
        int c = 0;
        while (c < g.columns) {
            const CellLook l = cellLook(map.at(r, c), shades);
            int end = c + 1;
            while (end < g.columns && cellLook(map.at(r, end), shades) == l)
                ++end;
            if (look(l).pattern != Qt::NoBrush) {
                const QRectF first = cellRect(plot, g, r, c);
                const QRectF last = cellRect(plot, g, r, end - 1);
                p.setBrush(QBrush(patternColour, look(l).pattern));
                p.drawRect(first.united(last));
            }
            c = end;
        }
    }
    p.restore();
}

void paintAxes(QPainter& p, const QRect& plot, const MapGrid& g)
{
    const QFontMetrics fm = p.fontMetrics();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot.adjusted(0, 0, -1, -1));
    const double lStep = tickStep(g.lTo - g.lStart(), std::max(2, plot.width() / 60));
    for (double L = std::ceil(g.lStart() / lStep) * lStep; L <= g.lTo + 1e-9; L += lStep) {
        const int x = int(std::lround(xOf(plot, g, L)));
        p.drawLine(x, plot.bottom() + 1, x, plot.bottom() + 5);
        const QString text = number(L, lStep < 1 ? 1 : 0);
        p.drawText(QRect(x - 30, plot.bottom() + 6, 60, fm.height()), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    const double hStep = tickStep(g.hTo - g.hFrom, std::max(2, plot.height() / 30));
    for (double H = std::ceil(g.hFrom / hStep) * hStep; H <= g.hTo + 1e-9; H += hStep) {
        const int y = int(std::lround(yOf(plot, g, H)));
        p.drawLine(plot.left() - 5, y, plot.left() - 1, y);
        const QString text = number(H, hStep < 1 ? 1 : 0);
        p.drawText(QRect(plot.left() - 48, y - fm.height() / 2, 41, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   text);
    }
    p.drawText(QRect(plot.left(), plot.bottom() + 6 + fm.height(), plot.width(), fm.height()), Qt::AlignHCenter,
               i18n::translate("FeasibilityMap", "L, м - расстояние от опоры до номера"));
    p.save();
    p.translate(plot.left() - 50 + fm.height() / 2, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-plot.height() / 2, -fm.height() / 2, plot.height(), fm.height()), Qt::AlignCenter,
               i18n::translate("FeasibilityMap", "H, м - высота камеры"));
    p.restore();
}

void paintCurrent(QPainter& p, const QRect& plot, const MapGrid& g, QPointF current)
{
    const double L = current.x();
    const double H = current.y();
    if (!(L >= g.lStart() && L <= g.lTo && H >= g.hFrom && H <= g.hTo))
        return;
    const QPointF at(xOf(plot, g, L), yOf(plot, g, H));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(at, 6, 6);
    p.setPen(QPen(Qt::black, 2));
    p.drawEllipse(at, 6, 6);
    p.drawLine(at + QPointF(-11, 0), at + QPointF(-7, 0));
    p.drawLine(at + QPointF(7, 0), at + QPointF(11, 0));
    p.drawLine(at + QPointF(0, -11), at + QPointF(0, -7));
    p.drawLine(at + QPointF(0, 7), at + QPointF(0, 11));
    p.restore();
}

void paintLegend(QPainter& p, const std::vector<MapLegendEntry>& entries)
{
    for (const MapLegendEntry& e : entries) {
        p.setPen(Qt::black);
        if (e.look) {
            p.fillRect(e.mark, look(*e.look).colour);
            if (look(*e.look).pattern != Qt::NoBrush)
                p.fillRect(e.mark, QBrush(patternColour, look(*e.look).pattern));
            p.drawRect(e.mark.adjusted(0, 0, -1, -1));
        } else {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(Qt::black, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(e.mark).center(), 6, 6);
            p.restore();
        }
        p.drawText(e.label, Qt::AlignLeft | Qt::AlignVCenter, e.text);
    }
}

// The count of images with its noun, as the checks write it: "1 кадр", "3–5 кадров".
QString imagesText(long long from, long long to)
{
    if (from == to)
        return QString::fromStdString(
            text::countText("FeasibilityMap", from, "%n кадр", "%n кадра", KADRION_TR_N_NOOP("FeasibilityMap", "%n кадров")));
    return QString::fromStdString(text::countText("FeasibilityMap", to, "%1–%n кадр", "%1–%n кадра",
                                                  KADRION_TR_N_NOOP("FeasibilityMap", "%1–%n кадров")))
        .arg(from);
}

struct LegendItem {
    std::optional<CellLook> look;
    QString text;
};

std::vector<LegendItem> legendItems(double needed, bool withCurrent)
{
    std::vector<LegendItem> items;
    items.push_back({CellLook::no, i18n::translate("FeasibilityMap", "не читаются")});
    const ReadShades s = readShades(needed);
    // The first green shown names the answer and the noun; the others only their counts.
    bool first = true;
    const auto green = [&](CellLook l, long long from, long long to) {
        if (to < from)
            return;
        QString range = first ? imagesText(from, to) : from == to ? QString::number(from)
                                                                  : QStringLiteral("%1–%2").arg(from).arg(to);
        items.push_back({l, first ? i18n::translate("FeasibilityMap", "читаются: %1").arg(range) : range});
        first = false;
    };
    green(CellLook::few, s.few, s.more - 1);
    green(CellLook::more, s.more, s.many - 1);
    const QString many = i18n::translate("FeasibilityMap", "%1 и больше").arg(s.many);
    items.push_back({CellLook::many, first ? i18n::translate("FeasibilityMap", "читаются: %1").arg(many) : many});
    items.push_back({CellLook::invalid, QString::fromStdString(cellStatusText(CellStatus::invalid))});
    if (withCurrent)
        items.push_back({std::nullopt, i18n::translate("FeasibilityMap", "текущие H, L")});
    return items;
}

// The items placed left to right, a new line when the next does not fit; the line each takes
// (unbounded) and its x and width.
struct Placed {
    int line;
    int x;
    int textWidth;
};
std::vector<Placed> flowLegend(const std::vector<LegendItem>& items, const QFontMetrics& fm, int width)
{
    std::vector<Placed> out;
    int line = 0;
    int x = 0;
    for (const LegendItem& item : items) {
        const int textWidth = fm.horizontalAdvance(item.text) + 2;
        const int w = (item.look ? swatchWidth + swatchToText : markBox + markToText) + textWidth;
        if (x > 0 && x + w > width) {
            ++line;
            x = 0;
        }
        out.push_back({line, x, textWidth});
        x += w + entryGap;
    }
    return out;
}

int legendHeightFor(int lines)
{
    return lines <= 1 ? legendHeight : 4 + lines * legendLineHeight;
}

}  // namespace

MapLayout mapLayout(const QRect& area)
{
    MapLayout l;
    l.title = QRect(area.left() + 4, area.top() + 2, area.width() - 8, titleHeight);
    // The lines are fixed by the area alone, so the plot stays put from map to map.
    const int width = area.width() - 8;
    const std::vector<Placed> sample =
        flowLegend(legendItems(legendSampleNeeded, true), QFontMetrics(QFont()), width);
    l.legendLines = sample.empty() || sample.back().line == 0 ? 1 : 2;
    const int height = legendHeightFor(l.legendLines);
    l.legend = QRect(area.left() + 4, area.bottom() + 1 - height - 2, width, height);
    const int top = l.title.bottom() + 6;
    const int bottom = l.legend.top() - marginBottom;
    l.plot = QRect(area.left() + marginLeft, top, std::max(1, area.width() - marginLeft - marginRight),
                   std::max(1, bottom - top));
    return l;
}

ReadShades readShades(double needed)
{
    // Whole images: a cell's images are a whole count; kept well inside long long.
    const auto least = [](double v) { return static_cast<long long>(std::clamp(std::ceil(v), 0.0, 1e15)); };
    const double n = std::isfinite(needed) ? needed : impliedMinFrames;
    ReadShades s;
    s.few = least(n);
    s.more = std::max(s.few, least(2 * n));
    s.many = std::max(s.more, least(4 * n));
    return s;
}

CellLook cellLook(const MapCell& cell, const ReadShades& shades)
{
    switch (cell.answer()) {
    case CellAnswer::invalid: return CellLook::invalid;
    case CellAnswer::no: return CellLook::no;
    case CellAnswer::reads: break;
    }
    if (cell.frames >= double(shades.many))
        return CellLook::many;
    if (cell.frames >= double(shades.more))
        return CellLook::more;
    return CellLook::few;
}

std::vector<MapLegendEntry> mapLegend(const MapLayout& layout, const QFontMetrics& fm, double needed, bool withCurrent)
{
    const std::vector<LegendItem> items = legendItems(needed, withCurrent);
    const QRect& legend = layout.legend;
    const std::vector<Placed> placed = flowLegend(items, fm, legend.width());
    const int lines = std::max(1, layout.legendLines);
    std::vector<MapLegendEntry> out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int line = std::min(placed[i].line, lines - 1);
        // Beyond the layout's last line (a font far wider than the layout measured): the rest
        // goes on the last line, its words cut where the legend ends.
        int x = placed[i].x;
        if (placed[i].line > line)
            x = out.empty() ? 0 : out.back().label.right() + 1 - legend.left() + entryGap;
        const QRect row = lines == 1 ? legend
                                     : QRect(legend.left(), legend.top() + 2 + line * legendLineHeight, legend.width(),
                                             legendLineHeight);
        MapLegendEntry e;
        e.look = items[i].look;
        const int left = legend.left() + x;
        const int markWidth = e.look ? swatchWidth : markBox;
        const int markHeight = e.look ? swatchHeight : markBox;
        e.mark = QRect(left, row.top() + (row.height() - markHeight) / 2, markWidth, markHeight);
        const int textLeft = e.mark.right() + 1 + (e.look ? swatchToText : markToText);
        const int room = std::max(0, legend.right() + 1 - textLeft);
        const int textWidth = std::min(placed[i].textWidth, room);
        e.text = textWidth < placed[i].textWidth ? fm.elidedText(items[i].text, Qt::ElideRight, room) : items[i].text;
        e.label = QRect(textLeft, row.top(), textWidth, row.height());
        out.push_back(e);
    }
    return out;
}

QString mapTitleText(const RecalcInput& input, const CheckSettings& settings)
{
    QString lens;
    if (settings.lens.kind != LensKind::plan)
        lens = i18n::translate("FeasibilityMap", "Объектив %1").arg(QString::fromStdString(formatLens(settings.lens)));
    else if (input.inputs.optimiseFoCheck != 0)
        lens = i18n::translate("FeasibilityMap", "Объектив Fo = %1 мм")
                   .arg(QString::fromStdString(input.inputs.f0Text));
    else
        lens = i18n::translate("FeasibilityMap", "Объектив по расчёту в каждой клетке");
    const QString shutter = settings.shutterS
                                ? i18n::translate("FeasibilityMap", "%1 с")
                                      .arg(QString::fromStdString(formatShutter(*settings.shutterS)))
                                : settings.planShutter ? i18n::translate("FeasibilityMap", "расчётная")
                                                       : i18n::translate("FeasibilityMap", "авто");
    const double fps = settings.fps.value_or(defaultCameraFps);
    // The profile's name is the longest part: last, where the title is cut when narrow.
    return i18n::translate("FeasibilityMap", "%1; выдержка %2; %3 кадр/с; профиль «%4»")
        .arg(lens, shutter, QString::fromStdString(formatReal(fps)), i18n::shownName(settings.profile));
}

std::optional<std::pair<int, int>> cellAt(const MapLayout& layout, const MapGrid& grid, QPoint point)
{
    const QRect& plot = layout.plot;
    if (!plot.contains(point) || grid.columns < 1 || grid.rows < 1)
        return std::nullopt;
    const int column = std::clamp(int((point.x() - plot.left()) * double(grid.columns) / plot.width()), 0,
                                  grid.columns - 1);
    const int row = std::clamp(int((plot.bottom() + 1 - point.y()) * double(grid.rows) / plot.height()), 0,
                               grid.rows - 1);
    return std::pair(row, column);
}

namespace {
// The cell's answer in one line, as the checks' window words it.
QString answerLine(const MapCell& cell)
{
    const QString needed = QString::fromStdString(formatTrimmed(cell.needed, 2));
    const QString frames = QString::fromStdString(framesText(cell.frames));
    if (cell.reads)
        return i18n::translate("FeasibilityMap", "Номера читаются: %1 (нужно %2)").arg(frames, needed);
    const QString why = QString::fromStdString(unreadableText(cell.cause.value_or(Unreadable{})));
    if (cell.stretch)
        return i18n::translate("FeasibilityMap", "Номера не читаются: %1 (нужно %2); на краю участка %3")
            .arg(frames, needed, why);
    return i18n::translate("FeasibilityMap", "Номера не читаются: %1").arg(why);
}
}  // namespace

QString cellToolTip(const FeasibilityMap& map, int row, int column)
{
    const MapCell& cell = map.at(row, column);
    const QString place = i18n::translate("FeasibilityMap", "H = %1 м, L = %2 м")
                              .arg(QString::fromStdString(map.grid.hText(row)), QString::fromStdString(map.grid.lText(column)));
    if (cell.status == CellStatus::invalid)
        return place + QLatin1Char('\n') + QString::fromStdString(cell.message);
    QString text = answerLine(cell) + QLatin1Char('\n') + place;
    text += QLatin1Char('\n') + i18n::translate("FeasibilityMap", "F = %1 мм").arg(number(cell.focalM * 1000, 1));
    text += QLatin1Char('\n')
            + (cell.readableM > 0 ? i18n::translate("FeasibilityMap", "Читаемый участок %1 м: %2")
                                        .arg(number(cell.readableM, 1), QString::fromStdString(framesText(cell.frames)))
                                  : i18n::translate("FeasibilityMap", "Читаемого участка нет"));
    text += QLatin1Char('\n') + QString::fromStdString(cellStatusText(cell.status));
    if (cell.worstRule) {
        const RuleInfo& info = ruleInfo(*cell.worstRule);
        const QString unit = *info.unit ? QLatin1Char(' ') + QString::fromStdString(shownCheckText(info.unit)) : QString();
        const QString pattern = info.sense == RuleSense::atLeast
                                    ? i18n::translate("FeasibilityMap", ": %1 %2%3 (не менее %4%3)")
                                    : i18n::translate("FeasibilityMap", ": %1 %2%3 (не более %4%3)");
        const QString value = QString::fromStdString(ratedValueText(cell.worstValue, info.sense, cell.worstLimit, info.decimals));
        text += pattern.arg(QString::fromStdString(shownCheckText(info.label)), value, unit,
                            number(cell.worstLimit, info.decimals));
    }
    return text;
}

void paintFeasibilityMap(QPainter& p, const QRect& area, const MapPicture& picture)
{
    p.fillRect(area, Qt::white);
    const MapLayout layout = mapLayout(area);
    p.setPen(Qt::black);
    p.drawText(layout.title, Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(picture.lensText, Qt::ElideRight, layout.title.width()));
    const MapGrid& g = picture.map ? picture.map->grid : picture.grid;
    if (picture.map)
        paintCells(p, layout.plot, *picture.map);
    else
        p.drawText(layout.plot, Qt::AlignCenter | Qt::TextWordWrap, picture.placeholder);
    paintAxes(p, layout.plot, g);
    if (picture.current)
        paintCurrent(p, layout.plot, g, *picture.current);
    paintLegend(p, mapLegend(layout, p.fontMetrics(), picture.map ? picture.map->needed : picture.needed,
                             picture.current.has_value()));
}

QImage renderFeasibilityMap(const MapPicture& picture, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintFeasibilityMap(painter, QRect(QPoint(0, 0), size), picture);
    return image;
}

// ---- the panel ----

FeasibilityMapView::FeasibilityMapView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAccessibleName(i18n::translate("FeasibilityMap", "Карта выполнимости"));
    picture_.placeholder = computingText();
    computer_ = [](const RecalcInput& input, const CheckSettings& settings, const MapGrid& grid,
                   std::stop_token stop) { return computeFeasibilityMap(input, settings, grid, std::move(stop)); };
}

FeasibilityMapView::~FeasibilityMapView()
{
    stopJob();
}

void FeasibilityMapView::setMapComputer(MapComputer computer)
{
    stopJob();
    computer_ = std::move(computer);
}

void FeasibilityMapView::stopJob()
{
    jobStopped_ = true;
    if (job_.joinable()) {
        job_.request_stop();
        job_.join();
    }
    // Whatever the stopped job still posts carries an old generation and is dropped.
    ++generation_;
    finished_ = true;
}

void FeasibilityMapView::setGrid(const MapGrid& grid)
{
    picture_.grid = grid;
    picture_.grid.lFrom = grid.lStart();
}

bool FeasibilityMapView::keepsMap(const RecalcInput& input, const CheckSettings& settings, bool english) const
{
    if (!pass_ || jobStopped_ || !failure_.isEmpty() || (finished_ && !(picture_.map && refined_)))
        return false;
    const MapGrid& fine = picture_.grid;
    return pass_->english == english && pass_->grid == fine && pass_->settings == settings
           && sameMapCells(pass_->input, input);
}

void FeasibilityMapView::setPass(const RecalcInput& input, const CheckSettings& settings,
                                 std::optional<QPointF> current)
{
    const bool english = i18n::currentLanguage() == i18n::Language::english;
    if (keepsMap(input, settings, english)) {
        pass_->input = input;
        pass_->current = current;
        picture_.current = current;
        cursor_.reset();
        update();
        return;
    }
    pass_ = Pass{input, settings, current, english, picture_.grid};
    // Stopped workers end at their next cell, so this wait is one cell long at most.
    stopJob();
    picture_.map.reset();
    picture_.current = current;
    picture_.lensText = mapTitleText(input, settings);
    picture_.needed = mapNeededFrames(settings);
    picture_.placeholder = computingText();
    failure_.clear();
    refined_ = false;
    finished_ = false;
    cursor_.reset();
    update();

    const MapGrid fine = picture_.grid;
    MapGrid coarse = fine;
    coarse.columns = std::max(1, fine.columns / coarseDivisor);
    coarse.rows = std::max(1, fine.rows / coarseDivisor);
    const unsigned generation = generation_;
    jobStopped_ = false;
    // Every path out of the worker posts jobEnded, so computing() ends false; a stopped job's
    // posts carry an old generation and change nothing.
    job_ = std::jthread([this, input, settings, fine, coarse, generation, computer = computer_](std::stop_token stop) {
        const auto post = [this](auto call) { QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection); };
        QString failure;
        try {
            for (int step = 0; step < 2; ++step) {
                const bool refined = step == 1;
                std::optional<FeasibilityMap> map = computer(input, settings, refined ? fine : coarse, stop);
                if (stop.stop_requested())
                    return;
                if (!map) {
                    const std::string problem = fine.problem();
                    failure = problem.empty() ? i18n::translate("FeasibilityMap", "Карта не построена: расчёт прерван.")
                                              : i18n::translate("FeasibilityMap", "Карта не построена: %1.")
                                                    .arg(QString::fromStdString(problem));
                    break;
                }
                auto shared = std::make_shared<const FeasibilityMap>(std::move(*map));
                post([this, generation, shared, refined] { deliver(generation, shared, refined); });
            }
        } catch (const std::bad_alloc&) {
            failure = i18n::translate("FeasibilityMap", "Карта не построена: не хватило памяти.");
        } catch (const std::exception& e) {
            failure = i18n::translate("FeasibilityMap", "Карта не построена: ошибка расчёта (%1).")
                          .arg(QString::fromLocal8Bit(e.what()));
        } catch (...) {
            failure = i18n::translate("FeasibilityMap", "Карта не построена: ошибка расчёта.");
        }
        post([this, generation, failure] { jobEnded(generation, failure); });
    });
}

void FeasibilityMapView::waitForMap()
{
    if (job_.joinable())
        job_.join();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void FeasibilityMapView::deliver(unsigned generation, std::shared_ptr<const FeasibilityMap> map, bool refined)
{
    if (generation != generation_)
        return;     // a map of inputs since replaced
    picture_.map = std::move(map);
    refined_ = refined;
    if (cursor_)
        cursor_.reset();
    update();
    emit mapShown(refined);
}

void FeasibilityMapView::jobEnded(unsigned generation, const QString& failure)
{
    if (generation != generation_)
        return;
    finished_ = true;
    if (failure.isEmpty())
        return;
    // No half picture: the coarse map of a pass whose full map failed goes too.
    failure_ = failure;
    picture_.map.reset();
    picture_.placeholder = failure;
    refined_ = false;
    cursor_.reset();
    update();
}

void FeasibilityMapView::choose(int row, int column)
{
    if (!picture_.map)
        return;
    const MapGrid& g = picture_.map->grid;
    emit cellChosen(QString::fromStdString(g.hText(row)), QString::fromStdString(g.lText(column)));
}

void FeasibilityMapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintFeasibilityMap(painter, rect(), picture_);
    if (cursor_ && picture_.map) {
        const QRectF r = cellRect(mapLayout(rect()).plot, picture_.map->grid, cursor_->first, cursor_->second);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(-1, -1, 1, 1));
    }
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

bool FeasibilityMapView::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const auto cell = picture_.map ? cellAt(mapLayout(rect()), picture_.map->grid, help->pos()) : std::nullopt;
        if (cell)
            QToolTip::showText(help->globalPos(), cellToolTip(*picture_.map, cell->first, cell->second), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void FeasibilityMapView::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::LanguageChange)
        return;
    setAccessibleName(i18n::translate("FeasibilityMap", "Карта выполнимости"));
    if (!pass_) {
        picture_.placeholder = computingText();
        update();
        return;
    }
    if (pass_->english != (i18n::currentLanguage() == i18n::Language::english)) {
        const Pass again = *pass_;
        setPass(again.input, again.settings, again.current);
    }
}

void FeasibilityMapView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !picture_.map)
        return QWidget::mousePressEvent(e);
    if (const auto cell = cellAt(mapLayout(rect()), picture_.map->grid, e->position().toPoint())) {
        cursor_ = *cell;
        update();
        choose(cell->first, cell->second);
    }
}

std::optional<std::pair<int, int>> FeasibilityMapView::currentCell(const MapGrid& g) const
{
    if (!picture_.current)
        return std::nullopt;
    const double L = picture_.current->x();
    const double H = picture_.current->y();
    if (!(L >= g.lStart() && L <= g.lTo && H >= g.hFrom && H <= g.hTo) || g.columns < 1 || g.rows < 1)
        return std::nullopt;
    const int column = std::clamp(int((L - g.lStart()) / (g.lTo - g.lStart()) * g.columns), 0, g.columns - 1);
    const int row = std::clamp(int((H - g.hFrom) / (g.hTo - g.hFrom) * g.rows), 0, g.rows - 1);
    return std::pair(row, column);
}

void FeasibilityMapView::keyPressEvent(QKeyEvent* e)
{
    if (!picture_.map)
        return QWidget::keyPressEvent(e);
    const MapGrid& g = picture_.map->grid;
    // From the cell last clicked or chosen: after its pass that is the current H and L's.
    std::pair<int, int> at = cursor_.value_or(currentCell(g).value_or(std::pair(g.rows / 2, g.columns / 2)));
    switch (e->key()) {
    case Qt::Key_Left: at.second = std::max(0, at.second - 1); break;
    case Qt::Key_Right: at.second = std::min(g.columns - 1, at.second + 1); break;
    case Qt::Key_Up: at.first = std::min(g.rows - 1, at.first + 1); break;
    case Qt::Key_Down: at.first = std::max(0, at.first - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (cursor_)
            choose(cursor_->first, cursor_->second);
        return;
    default: return QWidget::keyPressEvent(e);
    }
    cursor_ = at;
    const QRectF r = cellRect(mapLayout(rect()).plot, g, at.first, at.second);
    QToolTip::showText(mapToGlobal(r.center().toPoint()), cellToolTip(*picture_.map, at.first, at.second), this);
    update();
}

}  // namespace kadrion
