// SPDX-License-Identifier: GPL-3.0-or-later
#include "lanes_report.h"

#include <QString>

#include "json_out.h"
#include "text.h"
#include "text_rules.h"

namespace kadrion::cli {

namespace {

constexpr std::size_t optimum = static_cast<std::size_t>(CheckPointId::optimum);

using json::number;

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}


std::string metres(const std::optional<double>& v, int decimals = 1)
{
    return v ? formatFixed(*v, decimals) : std::string("—");
}

}  // namespace

QJsonObject answerToJson(const CheckAnswer& a)
{
    const char* cause = answerCauseKey(a);
    return QJsonObject{
        {"reads", a.reads},
        {"frames", number(a.frames)},
        {"needed", number(a.needed)},
        {"from", number(a.from)},
        {"to", number(a.to)},
        {"cause", cause ? QJsonValue(QString::fromLatin1(cause)) : QJsonValue(QJsonValue::Null)},
        {"text", text(answerText(a))},
    };
}

QJsonArray lanesToJson(const LanesResult& result)
{
    QJsonArray lanes;
    for (const LaneReading& lane : result.lanes) {
        const ReadableStretch& r = lane.readable;
        const bool rule = r.why && r.why->cause == UnreadableCause::rule && r.why->rule && !r.fromAlong;
        lanes.append(QJsonObject{
            {"index", lane.index},
            {"offset", number(lane.offset)},
            {"planned", lane.planned},
            {"inFrame", lane.inFrame},
            {"readable", QJsonObject{{"from", number(r.from)},
                                     {"to", number(r.to)},
                                     {"length", number(r.length)},
                                     {"frames", number(r.frames)}}},
            {"status", QString::fromLatin1(laneStatusKey(lane))},
            {"rule", rule ? QJsonValue(QString::fromLatin1(ruleInfo(*r.why->rule).key)) : QJsonValue()},
            {"statusText", text(laneStatusText(lane))},
            {"answer", answerToJson(lane.answer)},
        });
    }
    return lanes;
}

QJsonObject occlusionToJson(const LanesResult& result)
{
    QJsonArray following;
    for (const FollowingGap& g : result.following) {
        QJsonArray gaps, seconds, inFlow, inQueue;
        for (std::size_t p = 0; p < checkPointCount; ++p) {
            gaps.append(number(g.gapM[p]));
            seconds.append(number(g.seconds[p]));
            inFlow.append(g.along[p] ? QJsonValue(g.inFlow[p]) : QJsonValue());
            inQueue.append(g.along[p] ? QJsonValue(g.inQueue[p]) : QJsonValue());
        }
        following.append(QJsonObject{{"class", text(g.classId)},
                                     {"gaps", gaps},
                                     {"seconds", seconds},
                                     {"inFlow", inFlow},
                                     {"inQueue", inQueue}});
    }
    QJsonArray blocking;
    for (const Blocking& b : result.blocking)
        blocking.append(QJsonObject{{"lane", b.lane},
                                    {"class", text(b.classId)},
                                    {"from", number(b.from)},
                                    {"to", number(b.to)},
                                    {"length", number(b.length)},
                                    {"seconds", number(b.seconds)}});
    return QJsonObject{{"following", following},
                       {"blocking", blocking},
                       {"roadEdge", number(result.edge)},
                       {"plateHeight", number(result.plateHeight)},
                       {"headway", headwayS},
                       {"queueGap", queueGapM}};
}

std::string plainLanes(const LanesResult& result)
{
    std::string out = text::arg(text::translate("CliLanes", "Полосы (край дороги %1 м от опоры, номер на высоте %2 м):"),
                                {formatFixed(result.edge, 2), formatFixed(result.plateHeight, 2)})
                      + '\n';
    for (const LaneReading& lane : result.lanes) {
        const std::string index = std::to_string(lane.index);
        const std::string offset = formatFixed(lane.offset, 2);
        out += "  "
               + (lane.planned ? text::arg(text::translate("CliLanes", "полоса %1 (%2 м, расчётная): "), {index, offset})
                               : text::arg(text::translate("CliLanes", "полоса %1 (%2 м): "), {index, offset}));
        if (lane.readable.from && lane.readable.to)
            out += text::arg(text::translate("CliLanes", "%1–%2 м (путь %3 м), %4"),
                             {formatFixed(*lane.readable.from, 1), formatFixed(*lane.readable.to, 1),
                              formatFixed(lane.readable.length, 1), framesText(lane.readable.frames)});
        else
            out += laneStatusText(lane);
        out += '\n';
    }
    if (!result.following.empty()) {
        out += text::translate("CliLanes", "Дистанция до машины впереди (ближняя / оптимальная / дальняя точка):") + '\n';
        for (const FollowingGap& g : result.following) {
            std::string gaps;
            for (std::size_t p = 0; p < checkPointCount; ++p) {
                if (p > 0)
                    gaps += " / ";
                gaps += !g.along[p] ? "—" : g.gapM[p] ? formatFixed(*g.gapM[p], 1) : text::translate("CliLanes", "никогда");
            }
            out += "  " + g.className + ": " + text::arg(text::translate("CliLanes", "%1 м"), {gaps});
            if (g.seconds[optimum])
                out += text::arg(text::translate("CliLanes", " (%1 с)"), {formatFixed(*g.seconds[optimum], 2)});
            if (g.along[optimum])
                out += "; " + flowVerdict(g, CheckPointId::optimum) + ", " + queueVerdict(g, CheckPointId::optimum);
            out += '\n';
        }
    }
    bool heading = false;
    for (const Blocking& b : result.blocking) {
        if (!b.from)
            continue;
        if (!heading) {
            out += text::translate("CliLanes", "Закрывают номер в оптимальной точке (положение переднего бампера):") + '\n';
            heading = true;
        }
        std::string name = b.classId;
        for (const FollowingGap& g : result.following)
            if (g.classId == b.classId)
                name = g.className;
        const std::string lane = std::to_string(b.lane);
        const std::string length = formatFixed(b.length, 1);
        out += "  "
               + (b.seconds ? text::arg(text::translate("CliLanes", "%1 в полосе %2: %3–%4 м (%5 м, %6 с)"),
                                        {name, lane, metres(b.from), metres(b.to), length, formatFixed(*b.seconds, 2)})
                            : text::arg(text::translate("CliLanes", "%1 в полосе %2: %3–%4 м (%5 м)"),
                                        {name, lane, metres(b.from), metres(b.to), length}))
               + '\n';
    }
    if (!result.blocking.empty() && !heading)
        out += text::translate("CliLanes", "Машины в других полосах номер в оптимальной точке не закрывают.") + '\n';
    return out;
}

std::string laneFramesText(const LanesResult& result)
{
    std::string out;
    for (const LaneReading& lane : result.lanes) {
        if (!out.empty())
            out += "/";
        out += formatFixed(lane.readable.frames, 0);
    }
    return out;
}

std::string optimumGapsText(const LanesResult& result)
{
    std::string out;
    for (const FollowingGap& g : result.following) {
        if (!g.along[optimum])
            continue;
        if (!out.empty())
            out += ", ";
        out += g.classId + " " + (g.gapM[optimum] ? formatFixed(*g.gapM[optimum], 1) : text::translate("CliLanes", "никогда"));
    }
    return out;
}

}  // namespace kadrion::cli
