// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify_report.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <algorithm>

#include "json_out.h"
#include "text_rules.h"

namespace kadrion::cli {

namespace {

using json::number;

QJsonObject geometry(const PlateGeometry& g)
{
    return QJsonObject{
        {"platePx", number(g.platePx)},
        {"charPx", number(g.charPx)},
        {"slant", number(g.slant)},
        {"heightAbovePlate", number(g.heightAbovePlate)},
        {"along", number(g.along)},
        {"offset", number(g.offset)},
        {"groundDistance", number(g.groundDistance)},
        {"verticalDeg", number(g.verticalDeg)},
        {"horizontalDeg", number(g.horizontalDeg)},
        {"tiltDeg", number(g.tiltDeg)},
        {"rollDeg", number(g.rollDeg)},
    };
}

// Display width of UTF-8 text: one per code point.
std::size_t width(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string padded(const std::string& text, std::size_t to)
{
    const std::size_t w = width(text);
    return text + std::string(to > w ? to - w : 0, ' ');
}

}  // namespace

QJsonObject verifyToJson(const FrameVerification& v, const QString& frameWarning)
{
    const PlatePose& pose = v.pose;
    const QJsonValue warning = frameWarning.isEmpty() ? QJsonValue() : QJsonValue(frameWarning);
    if (!pose.ok)
        return QJsonObject{{"error", QString::fromStdString(pose.error)}, {"frameWarning", warning}};
    QJsonObject out = geometry(pose.measured);
    out.insert("frameWarning", warning);
    out.insert("ambiguous", pose.ambiguous);
    out.insert("reprojectionPx", number(pose.reprojectionPx));
    out.insert("otherReprojectionPx", number(pose.otherReprojectionPx));
    out.insert("verticalUncertaintyDeg", number(pose.verticalUncertaintyDeg));
    out.insert("horizontalUncertaintyDeg", number(pose.horizontalUncertaintyDeg));
    out.insert("slantUncertainty", number(pose.slantUncertainty));
    out.insert("heightUncertainty", number(pose.heightUncertainty));
    out.insert("alongUncertainty", number(pose.alongUncertainty));
    out.insert("offsetUncertainty", number(pose.offsetUncertainty));
    out.insert("tiltUncertaintyDeg", number(pose.tiltUncertaintyDeg));
    out.insert("rollUncertaintyDeg", number(pose.rollUncertaintyDeg));
    out.insert("scaleX", number(pose.scaleX));
    out.insert("scaleY", number(pose.scaleY));
    QJsonArray notes;
    for (const std::string& n : pose.notes)
        notes.append(QString::fromStdString(n));
    out.insert("notes", notes);
    QJsonArray corners;
    for (const FramePixel& p : pose.fitted)
        corners.append(QJsonArray{number(p.x), number(p.y)});
    out.insert("fittedCorners", corners);
    QJsonArray rules;
    for (const VerifyRule& r : v.rules) {
        rules.append(QJsonObject{
            {"rule", QString::fromLatin1(ruleInfo(r.id).key)},
            {"value", number(r.value)},
            {"limit", number(r.limit)},
            {"ideal", number(r.ideal)},
            {"status", QString::fromLatin1(statusKey(r.status))},
            {"ambiguous", r.ambiguous},
            {"plan", number(r.planValue)},
            {"planStatus", r.planStatus ? QJsonValue(QString::fromLatin1(statusKey(*r.planStatus))) : QJsonValue()},
        });
    }
    out.insert("rules", rules);
    out.insert("worstStatus", QString::fromLatin1(statusKey(v.worstStatus())));
    out.insert("plan", v.plan ? QJsonValue(geometry(*v.plan)) : QJsonValue());
    return out;
}

std::string plainVerify(const FrameVerification& v, const QString& frameWarning)
{
    std::string out = text::translate("CliVerify", verifyHeading) + "\n";
    if (!frameWarning.isEmpty())
        out += "  " + frameWarning.toStdString() + "\n";
    if (!v.pose.ok)
        return out + "  " + v.pose.error + "\n";
    for (const std::string& n : v.pose.notes)
        out += "  " + n + "\n";
    const std::vector<VerifyRow> rows = verifyRows(v);
    std::size_t labelWidth = 0, measuredWidth = 0, planWidth = std::string("план").size();
    for (const VerifyRow& r : rows) {
        labelWidth = std::max(labelWidth, width(r.label) + (r.unit.empty() ? 0 : width(r.unit) + 2));
        measuredWidth = std::max(measuredWidth, width(r.measured));
        planWidth = std::max(planWidth, width(r.plan));
    }
    const std::string measuredHeading = text::translate("CliVerify", "по кадру");
    const std::string planHeading = text::translate("CliVerify", "по плану");
    measuredWidth = std::max(measuredWidth, width(measuredHeading));
    planWidth = std::max(planWidth, width(planHeading));
    out += "  " + padded("", labelWidth) + "  " + padded(measuredHeading, measuredWidth) + "  "
           + padded(planHeading, planWidth) + "  " + text::translate("CliVerify", "разница") + "\n";
    for (const VerifyRow& r : rows) {
        const std::string label = r.unit.empty() ? r.label : r.label + ", " + r.unit;
        std::string line = "  " + padded(label, labelWidth) + "  " + padded(r.measured, measuredWidth) + "  "
                           + padded(r.plan.empty() ? "—" : r.plan, planWidth) + "  "
                           + (r.difference.empty() ? "—" : r.difference);
        if (r.status)
            line += "  " + text::translate("Checks", statusText(*r.status));
        else if (r.farFromPlan)
            line += "  " + text::translate("PlatePose", planMismatchText);
        out += line + "\n";
    }
    if (!v.plan)
        out += "  " + text::translate("CliVerify", "План не доходит до этого расстояния: сравнивать не с чем") + "\n";
    return out;
}

}  // namespace kadrion::cli
