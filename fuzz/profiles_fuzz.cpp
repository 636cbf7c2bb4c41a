// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the recognizer profile and plate standard reader over arbitrary bytes (as a user's
// *.json in the profiles folder). Every entry taken is usable (named, finite non-negative limits,
// an ideal on the right side, positive plate sizes, ids unique); every skip is a problem with a
// reason; messages and the stand-in notice carry no control characters to a terminal.
#include <QByteArray>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "check_data.h"
#include "fuzz_check.h"

namespace {

using namespace kadrion;

bool printable(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

void checkProblems(const std::vector<data::DataProblem>& problems)
{
    for (const data::DataProblem& p : problems) {
        FUZZ_CHECK(!p.what.isEmpty());
        FUZZ_CHECK(p.line >= 0 && p.column >= 0);
        FUZZ_CHECK(printable(p.text()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
    const QString file = QStringLiteral("fuzz.json");

    data::CheckData data;
    data::readProfiles(text, file, data.profiles, data.problems);
    std::set<std::string> ids;
    for (const RecognizerProfile& p : data.profiles) {
        FUZZ_CHECK(!p.id.empty() && !p.name.empty());
        FUZZ_CHECK(ids.insert(p.id).second);
        for (std::size_t r = 0; r < ruleCount; ++r) {
            const auto id = static_cast<RuleId>(r);
            const std::optional<RuleLimit>& limit = p.rule(id);
            if (!limit)
                continue;
            FUZZ_CHECK(std::isfinite(limit->limit) && limit->limit >= 0);
            if (limit->ideal) {
                FUZZ_CHECK(std::isfinite(*limit->ideal) && *limit->ideal >= 0);
                FUZZ_CHECK(ruleInfo(id).sense == RuleSense::atLeast ? *limit->ideal >= limit->limit
                                                                    : *limit->ideal <= limit->limit);
            }
        }
    }
    data::readPlates(text, file, data.plates, data.problems);
    ids.clear();
    for (const PlateStandard& p : data.plates) {
        FUZZ_CHECK(!p.id.empty() && !p.name.empty());
        FUZZ_CHECK(ids.insert(p.id).second);
        for (double v : {p.widthM, p.heightM, p.charHeightM, p.strokeM})
            FUZZ_CHECK(std::isfinite(v) && v > 0);
        FUZZ_CHECK(!p.retroreflectionDeg
                   || (std::isfinite(*p.retroreflectionDeg) && *p.retroreflectionDeg > 0
                       && *p.retroreflectionDeg <= 90));
    }
    checkProblems(data.problems);

    // The input as the name a site asks for: found, or the first stands in and the notice says so.
    const QString wanted = QString::fromUtf8(text.left(64));
    QString notice;
    const RecognizerProfile* profile = data::siteProfile(data, wanted, notice);
    FUZZ_CHECK(data.profiles.empty() ? profile == nullptr : profile != nullptr);
    FUZZ_CHECK(printable(notice));
    FUZZ_CHECK(notice.isEmpty() || profile == &data.profiles.front());
    return 0;
}
