// SPDX-License-Identifier: GPL-3.0-or-later
#include "changes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "text.h"
#include "text_rules.h"

namespace kadrion {

namespace {

// The shortest shutter worth offering: what the cameras of this trade reach.
constexpr double shortestOfferedShutterN = 100000.0;
// Typed values beyond the first that reads past a bound found by bisection: the rounding of the
// bound and the odd place where the answer flickers between two samples.
constexpr int roundingTries = 8;
constexpr int bisectionSteps = 40;

// How a lever's value is typed: in `typedPerValue` units of the JSON's (millimetres for the focal
// length), to `decimals` decimals; searched on a log scale or a linear one.
struct LeverScale {
    int decimals = 1;
    double typedPerValue = 1.0;
    bool logScale = false;
};

LeverScale scaleOf(Lever lever)
{
    switch (lever) {
    case Lever::focal: return {1, 1000.0, true};
    case Lever::aperture: return {1, 1.0, true};
    case Lever::focus: return {1, 1.0, true};
    case Lever::H: return {2, 1.0, false};
    case Lever::L: return {2, 1.0, false};
    default: return {};
    }
}

// A step typed with every decimal that matters (the search's own samples) or rounded as offered.
ChangeStep stepAt(Lever lever, double typedNumber, int decimals)
{
    const LeverScale scale = scaleOf(lever);
    ChangeStep step;
    step.lever = lever;
    step.typed = formatTrimmed(typedNumber, decimals);
    step.value = typedNumber / scale.typedPerValue;
    return step;
}

constexpr int sampleDecimals = 6;

ChangeStep shutterStep(double n)
{
    return ChangeStep{Lever::shutter, 1.0 / n, "1/" + formatTrimmed(n, 0)};
}

ChangeStep automaticShutterStep(double seconds)
{
    return ChangeStep{Lever::shutter, seconds, automaticShutterTyped};
}

// The pass of the inputs as typed, kept for the levers that change only the checks' settings.
struct Base {
    RecalcInput input;
    CheckSettings settings;
    std::shared_ptr<const RecalcResult> pass;   // of `input`
};

bool changesPass(Lever lever)
{
    return lever == Lever::H || lever == Lever::L;
}

// The checks with the steps made; nullopt when the pass fails or a step does not parse.
std::optional<CheckResult> runWith(const Base& base, const std::vector<ChangeStep>& steps)
{
    RecalcInput input = base.input;
    CheckSettings settings = base.settings;
    bool newPass = false;
    for (const ChangeStep& s : steps) {
        if (!applyChangeStep(s, input, settings))
            return std::nullopt;
        newPass = newPass || changesPass(s.lever);
    }
    if (!newPass) {
        if (!base.pass || !base.pass->ok)
            return std::nullopt;
        return runInstallerChecks(base.pass->record, base.pass->dialogRecord, settings);
    }
    const RecalcResult pass = recalculate(input);
    if (!pass.ok)
        return std::nullopt;
    return runInstallerChecks(pass.record, pass.dialogRecord, settings);
}

// What goes with a primary step: nothing, or the best focus for the checks it gives.
enum class Secondary { none, bestFocus };

// The steps a primary step makes with its secondary, and their checks.
struct Trial {
    std::vector<ChangeStep> steps;
    std::optional<CheckResult> checks;
    bool reads() const { return checks && checks->answer.reads; }
};

Trial tryStep(const Base& base, const ChangeStep& primary, Secondary secondary)
{
    Trial t;
    t.steps = {primary};
    t.checks = runWith(base, t.steps);
    if (secondary == Secondary::bestFocus) {
        if (!t.checks || !t.checks->depthOfField)
            return Trial{t.steps, std::nullopt};
        const double focus = t.checks->depthOfField->bestFocus;
        ChangeStep f = stepAt(Lever::focus, std::round(focus * 10) / 10, 1);
        t.steps.push_back(f);
        t.checks = runWith(base, t.steps);
    }
    return t;
}

double distance(const LeverScale& scale, double a, double b)
{
    return scale.logScale ? std::fabs(std::log(a / b)) : std::fabs(a - b);
}

std::vector<double> samplesBetween(double from, double to, const LeverScale& scale, double linearStep)
{
    std::vector<double> out;
    if (!(to > from))
        return {from};
    if (scale.logScale) {
        for (double x = from; x < to; x *= changeLogStep)
            out.push_back(x);
    } else {
        const int n = static_cast<int>(std::ceil((to - from) / linearStep));
        for (int i = 0; i < n; ++i)
            out.push_back(from + i * linearStep);
    }
    out.push_back(to);
    return out;
}

// A lever's search: the nearest typed value to `current` that reads, and the run of samples it
// lies in (for the focal length's range).
struct Found {
    Trial trial;
    double typedNumber = 0;
    std::optional<double> runFrom;    // typed units; empty: the run reaches the searched range's end
    std::optional<double> runTo;
};

// Between an outside value (not read) and an inside one (read): the first typed value from the
// outside on that reads, verified. `towardUp`: the inside is above the outside.
std::optional<std::pair<double, Trial>> firstTypedReading(const Base& base, Lever lever, Secondary secondary,
                                                          double outside, double inside, const std::stop_token& stop)
{
    const LeverScale scale = scaleOf(lever);
    const auto readsAt = [&](double x) {
        return tryStep(base, stepAt(lever, x, sampleDecimals), secondary).reads();
    };
    for (int i = 0; i < bisectionSteps && !stop.stop_requested(); ++i) {
        const double mid = scale.logScale ? std::sqrt(outside * inside) : (outside + inside) / 2;
        if (mid == outside || mid == inside)
            break;
        (readsAt(mid) ? inside : outside) = mid;
    }
    const double unit = std::pow(10.0, -scale.decimals);
    const bool up = inside > outside;
    double x = (up ? std::ceil(outside / unit) : std::floor(outside / unit)) * unit;
    for (int k = 0; k < roundingTries && !stop.stop_requested(); ++k, x += up ? unit : -unit) {
        if (!(x > 0))
            continue;
        Trial t = tryStep(base, stepAt(lever, x, scale.decimals), secondary);
        if (t.reads())
            return std::make_pair(x, std::move(t));
    }
    return std::nullopt;
}

// The far end of a run of reading samples, typed and verified: from the outside in, the first
// typed value that reads.
std::optional<double> lastTypedReading(const Base& base, Lever lever, Secondary secondary, double inside,
                                       double outside, const std::stop_token& stop)
{
    const std::optional<std::pair<double, Trial>> back = firstTypedReading(base, lever, secondary, outside, inside, stop);
    return back ? std::optional<double>(back->first) : std::nullopt;
}

std::optional<Found> searchLever(const Base& base, Lever lever, Secondary secondary, double current,
                                 const std::vector<double>& samples, const std::stop_token& stop)
{
    const LeverScale scale = scaleOf(lever);
    std::vector<bool> reads(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (stop.stop_requested())
            return std::nullopt;
        reads[i] = tryStep(base, stepAt(lever, samples[i], sampleDecimals), secondary).reads();
    }
    std::optional<std::size_t> nearest;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (reads[i] && (!nearest || distance(scale, samples[i], current) < distance(scale, samples[*nearest], current)))
            nearest = i;
    if (!nearest)
        return std::nullopt;
    const std::size_t j = *nearest;
    const bool up = samples[j] > current;
    // The nearer neighbour that does not read, or the current value itself (which does not).
    double outside = current;
    if (up && j > 0 && samples[j - 1] > current)
        outside = samples[j - 1];
    if (!up && j + 1 < samples.size() && samples[j + 1] < current)
        outside = samples[j + 1];
    if (secondary != Secondary::none && tryStep(base, stepAt(lever, current, sampleDecimals), secondary).reads())
        return std::nullopt;    // the secondary alone does it: no pair
    std::optional<std::pair<double, Trial>> first = firstTypedReading(base, lever, secondary, outside, samples[j], stop);
    if (!first)
        return std::nullopt;
    Found found{std::move(first->second), first->first, {}, {}};
    // The run the value lies in, ends typed inward and verified; open where it meets the range's end.
    std::size_t k = j;
    if (up) {
        while (k + 1 < samples.size() && reads[k + 1])
            ++k;
        found.runFrom = found.typedNumber;
        if (k + 1 < samples.size())
            found.runTo = lastTypedReading(base, lever, secondary, samples[k], samples[k + 1], stop);
    } else {
        while (k > 0 && reads[k - 1])
            --k;
        found.runTo = found.typedNumber;
        if (k > 0)
            found.runFrom = lastTypedReading(base, lever, secondary, samples[k], samples[k - 1], stop);
    }
    return found;
}

// The first letter upper-cased: Latin and Russian (the texts' own two alphabets).
std::string upperFirst(std::string s)
{
    if (s.empty())
        return s;
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 >= 'a' && b0 <= 'z') {
        s[0] = static_cast<char>(b0 - 'a' + 'A');
    } else if (s.size() > 1 && b0 == 0xD0) {
        const auto b1 = static_cast<unsigned char>(s[1]);
        if (b1 >= 0xB0 && b1 <= 0xBF)
            s[1] = static_cast<char>(b1 - 0x20);    // а..п -> А..П
    } else if (s.size() > 1 && b0 == 0xD1) {
        const auto b1 = static_cast<unsigned char>(s[1]);
        if (b1 >= 0x80 && b1 <= 0x8F) {             // р..я -> Р..Я
            s[0] = static_cast<char>(0xD0);
            s[1] = static_cast<char>(b1 + 0x20);
        } else if (b1 == 0x91) {                    // ё -> Ё
            s[0] = static_cast<char>(0xD0);
            s[1] = static_cast<char>(0x81);
        }
    }
    return s;
}

std::string stretchText(const CheckAnswer& a)
{
    if (!a.from || !a.to)
        return framesText(a.frames);
    return text::arg(text::translate("Changes", "%1–%2 м, %3"),
                     {formatFixed(*a.from, 1), formatFixed(*a.to, 1), framesText(a.frames)});
}

CheckChange changeOf(Lever lever, const Trial& t)
{
    CheckChange c;
    c.lever = lever;
    c.steps = t.steps;
    c.answer = t.checks->answer;
    return c;
}

// "Выдержка авто (1/1115 с): 14.1–24.1 м, 15 кадров": a step or a pair, capitalised, with what it gives.
std::string sentence(const std::vector<ChangeStep>& steps, const CheckAnswer& answer)
{
    std::string what;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const std::string step = changeStepText(steps[i]);
        if (i == 0)
            what = step;
        else if (i + 1 == steps.size())
            what = text::arg(text::translate("Changes", "%1 и %2"), {what, step});
        else
            what = text::arg(text::translate("Changes", "%1, %2"), {what, step});
    }
    return text::arg(text::translate("Changes", "%1: %2"), {upperFirst(what), stretchText(answer)});
}

std::string focalRangeText(const CheckChange& c)
{
    const auto mm = [](double m) { return formatTrimmed(m * 1000, 1); };
    const std::string at = mm(c.steps.front().value);
    std::string range;
    if (c.from && c.to)
        range = *c.from == *c.to ? text::arg(text::translate("Changes", "%1 мм"), {mm(*c.from)})
                                 : text::arg(text::translate("Changes", "%1–%2 мм"), {mm(*c.from), mm(*c.to)});
    else if (c.from)
        range = text::arg(text::translate("Changes", "от %1 мм"), {mm(*c.from)});
    else if (c.to)
        range = text::arg(text::translate("Changes", "до %1 мм"), {mm(*c.to)});
    return text::arg(c.withinLens ? text::translate("Changes", "Фокусное расстояние: выставить %1 (при %2 мм: %3)")
                                  : text::translate("Changes", "Нужен другой объектив: фокусное расстояние %1 (при %2 мм: %3)"),
                     {range, at, stretchText(c.answer)});
}

// The lever's current value in typed units, and the range searched.
struct LeverRange {
    double current = 0;
    std::vector<double> samples;
};

class Search {
public:
    Search(Base base, CheckResult current, MapGrid grid, std::stop_token stop)
        : base_(std::move(base)), current_(std::move(current)), grid_(std::move(grid)), stop_(std::move(stop))
    {
    }

    std::vector<CheckChange> run()
    {
        std::vector<CheckChange> out;
        if (std::optional<CheckChange> c = shutter())
            out.push_back(std::move(*c));
        for (Lever lever : {Lever::focal, Lever::aperture, Lever::focus, Lever::H, Lever::L}) {
            if (stop_.stop_requested())
                return out;
            if (std::optional<CheckChange> c = single(base_, lever, Secondary::none))
                out.push_back(std::move(*c));
        }
        if (!out.empty() || stop_.stop_requested())
            return out;
        if (std::optional<CheckChange> p = bestPair()) {
            out.push_back(std::move(*p));
            return out;
        }
        if (std::optional<CheckChange> c = tunedHeightAndDistance()) {
            out.push_back(std::move(*c));
            return out;
        }
        if (stop_.stop_requested())
            return out;
        CheckChange camera;
        camera.lever = Lever::camera;
        camera.answer = current_.answer;
        camera.text = text::translate(
            "Changes", "Ни одно изменение одного или двух параметров не даёт чтения: для этого места нужна другая камера.");
        out.push_back(std::move(camera));
        return out;
    }

private:
    // The automatic shutter when it reads, else the longest 1/n that does.
    std::optional<CheckChange> shutter()
    {
        const bool automatic = !base_.settings.shutterS && !base_.settings.planShutter;
        if (!automatic && current_.automaticShutterS) {
            const ChangeStep step = automaticShutterStep(*current_.automaticShutterS);
            Trial t = tryStep(base_, step, Secondary::none);
            if (t.reads()) {
                CheckChange c = changeOf(Lever::shutter, t);
                c.steps.front().value = t.checks->shutterS;
                c.text = sentence(c.steps, c.answer);
                return c;
            }
        }
        if (!(current_.shutterS > 0))
            return std::nullopt;
        double lo = std::max(1.0, std::ceil(1.0 / current_.shutterS));   // not read (or no shorter yet)
        // Never shorter than the camera makes.
        double hi = shortestOfferedShutterN;
        if (base_.settings.shortestShutterS && *base_.settings.shortestShutterS > 0)
            hi = std::min(hi, std::floor(1.0 / *base_.settings.shortestShutterS));
        if (!(hi > lo) || !tryStep(base_, shutterStep(hi), Secondary::none).reads())
            return std::nullopt;
        while (hi - lo > 1 && !stop_.stop_requested()) {
            const double mid = std::floor((lo + hi) / 2);
            (tryStep(base_, shutterStep(mid), Secondary::none).reads() ? hi : lo) = mid;
        }
        Trial t = tryStep(base_, shutterStep(hi), Secondary::none);
        if (!t.reads())
            return std::nullopt;
        CheckChange c = changeOf(Lever::shutter, t);
        c.text = sentence(c.steps, c.answer);
        return c;
    }

    std::optional<LeverRange> rangeOf(const Base& base, Lever lever) const
    {
        const LeverScale scale = scaleOf(lever);
        LeverRange r;
        switch (lever) {
        case Lever::focal:
            r.current = current_.camera.focalLength * 1000;
            r.samples = samplesBetween(changeFocalFromM * 1000, changeFocalToM * 1000, scale, 0);
            break;
        case Lever::aperture:
            r.current = base.settings.aperture.value_or(defaultAperture);
            r.samples = samplesBetween(changeApertureFrom, changeApertureTo, scale, 0);
            break;
        case Lever::focus:
            if (!current_.depthOfField)
                return std::nullopt;
            r.current = current_.depthOfField->focus;
            r.samples = samplesBetween(changeFocusFromM, changeFocusToM, scale, 0);
            break;
        case Lever::H: {
            const std::optional<double> h = parseCheckNumber(base.input.inputs.hStandText);
            if (!h)
                return std::nullopt;
            r.current = *h;
            r.samples = samplesBetween(grid_.hFrom, grid_.hTo, scale, (grid_.hTo - grid_.hFrom) / grid_.rows / 2);
            break;
        }
        case Lever::L: {
            const std::optional<double> l = parseCheckNumber(base.input.inputs.lText);
            if (!l)
                return std::nullopt;
            r.current = *l;
            r.samples = samplesBetween(grid_.lStart(), grid_.lTo, scale, (grid_.lTo - grid_.lStart()) / grid_.columns / 2);
            break;
        }
        default: return std::nullopt;
        }
        if (!(r.current > 0) || !std::isfinite(r.current))
            return std::nullopt;
        return r;
    }

    // `lens`: for the focal length, whether a value beyond the mounted lens may be offered.
    enum class LensScope { any, mountedOnly, newOnly };

    std::optional<CheckChange> single(const Base& base, Lever lever, Secondary secondary,
                                      LensScope scope = LensScope::any)
    {
        std::optional<LeverRange> range = rangeOf(base, lever);
        if (!range)
            return std::nullopt;
        bool withinLens = false;
        std::optional<Found> found;
        if (lever == Lever::focal && base.settings.lens.kind == LensKind::varifocal && scope != LensScope::newOnly) {
            // Inside the lens mounted first: set it, rather than buy another.
            const double lo = base.settings.lens.minM * 1000;
            const double hi = base.settings.lens.maxM * 1000;
            found = searchLever(base, lever, secondary, range->current, samplesBetween(lo, hi, scaleOf(lever), 0), stop_);
            if (found) {
                withinLens = true;
                // The lens's own ends close the range.
                if (!found->runFrom)
                    found->runFrom = std::ceil(lo * 10) / 10;
                if (!found->runTo)
                    found->runTo = std::floor(hi * 10) / 10;
            }
        }
        if (!found && (lever != Lever::focal || scope != LensScope::mountedOnly))
            found = searchLever(base, lever, secondary, range->current, range->samples, stop_);
        if (!found)
            return std::nullopt;
        CheckChange c = changeOf(secondary == Secondary::none ? lever : Lever::pair, found->trial);
        if (lever == Lever::focal) {
            const double perValue = scaleOf(lever).typedPerValue;
            c.withinLens = withinLens;
            if (found->runFrom)
                c.from = *found->runFrom / perValue;
            if (found->runTo)
                c.to = *found->runTo / perValue;
        }
        c.text = lever == Lever::focal && secondary == Secondary::none ? focalRangeText(c) : sentence(c.steps, c.answer);
        return c;
    }

    // The camera's own settings back to the defaults (shutter automatic, the usual aperture, the
    // focus on the optimum point), then the nearest cell of the map that reads with them: the
    // last try before another camera, where a typed setting keeps every pair from reading.
    std::optional<CheckChange> tunedHeightAndDistance()
    {
        std::vector<ChangeStep> resets;
        if (base_.settings.shutterS || base_.settings.planShutter)
            resets.push_back(automaticShutterStep(current_.automaticShutterS.value_or(current_.shutterS)));
        if (base_.settings.aperture && *base_.settings.aperture != defaultAperture)
            resets.push_back(stepAt(Lever::aperture, defaultAperture, 1));
        if (base_.settings.focusM)
            resets.push_back(ChangeStep{Lever::focus, 0, ""});
        if (resets.empty())
            return std::nullopt;
        Base tuned = base_;
        for (const ChangeStep& s : resets)
            applyChangeStep(s, tuned.input, tuned.settings);
        std::optional<CheckChange> c = heightAndDistance(tuned);
        if (!c)
            return std::nullopt;
        std::vector<ChangeStep> steps = resets;
        steps.insert(steps.end(), c->steps.begin(), c->steps.end());
        // A focus is typed as a distance: the optimum point's depth at the new place.
        for (ChangeStep& s : steps)
            if (s.lever == Lever::focus) {
                const std::optional<CheckResult> there = runWith(base_, steps);
                const std::optional<CheckPoint>& optimum = there ? there->point(CheckPointId::optimum) : std::nullopt;
                if (!optimum)
                    return std::nullopt;
                s = stepAt(Lever::focus, std::round(optimum->depth * 10) / 10, 1);
            }
        Trial t{steps, runWith(base_, steps)};
        if (!t.reads())
            return std::nullopt;
        // The shutter as used at the new place.
        if (t.steps.front().lever == Lever::shutter)
            t.steps.front().value = t.checks->shutterS;
        CheckChange out = changeOf(Lever::combination, t);
        out.text = sentence(out.steps, out.answer);
        return out;
    }

    // The nearest cell of the map that reads, as its texts type it.
    std::optional<CheckChange> heightAndDistance() { return heightAndDistance(base_); }

    std::optional<CheckChange> heightAndDistance(const Base& base)
    {
        const std::optional<double> h = parseCheckNumber(base.input.inputs.hStandText);
        const std::optional<double> l = parseCheckNumber(base.input.inputs.lText);
        if (!h || !l)
            return std::nullopt;
        const std::optional<FeasibilityMap> map = computeFeasibilityMap(base.input, base.settings, grid_, stop_);
        if (!map)
            return std::nullopt;
        std::optional<std::pair<int, int>> best;
        double bestDistance = std::numeric_limits<double>::infinity();
        for (int r = 0; r < grid_.rows; ++r)
            for (int col = 0; col < grid_.columns; ++col) {
                const MapCell& cell = map->at(r, col);
                if (!cell.reads)
                    continue;
                const double d = std::hypot(map->grid.hAt(r) - *h, map->grid.lAt(col) - *l);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = std::pair(r, col);
                }
            }
        if (!best)
            return std::nullopt;
        const std::string hText = map->grid.hText(best->first);
        const std::string lText = map->grid.lText(best->second);
        std::vector<ChangeStep> steps{ChangeStep{Lever::H, parseCheckNumber(hText).value_or(0), hText},
                                      ChangeStep{Lever::L, parseCheckNumber(lText).value_or(0), lText}};
        Trial t{steps, runWith(base, steps)};
        if (!t.reads())
            return std::nullopt;
        CheckChange c = changeOf(Lever::pair, t);
        c.text = sentence(c.steps, c.answer);
        return c;
    }

    // Pairs in the order of the work they ask on site: settings of the camera before re-aiming it,
    // re-aiming before a higher mount, a new lens last; the first that reads.
    std::optional<CheckChange> bestPair()
    {
        const bool automatic = !base_.settings.shutterS && !base_.settings.planShutter;
        Base autoShutter = base_;
        autoShutter.settings.shutterS.reset();
        autoShutter.settings.planShutter = false;
        const auto withShutter = [&](Lever lever, LensScope scope = LensScope::any) -> std::optional<CheckChange> {
            if (automatic || !current_.automaticShutterS)
                return std::nullopt;
            std::optional<CheckChange> c = single(autoShutter, lever, Secondary::none, scope);
            if (!c)
                return std::nullopt;
            c->lever = Lever::pair;
            c->steps.insert(c->steps.begin(), automaticShutterStep(c->answer.shutterS));
            c->text = sentence(c->steps, c->answer);
            return c;
        };
        const auto withFocus = [&](Lever lever, LensScope scope = LensScope::any) -> std::optional<CheckChange> {
            std::optional<CheckChange> c = single(base_, lever, Secondary::bestFocus, scope);
            if (c)
                c->text = sentence(c->steps, c->answer);
            return c;
        };
        const std::array<std::function<std::optional<CheckChange>()>, 12> order{
            [&] { return withShutter(Lever::focus); },
            [&] { return withShutter(Lever::aperture); },
            [&] { return withFocus(Lever::aperture); },
            [&] { return withShutter(Lever::focal, LensScope::mountedOnly); },
            [&] { return withFocus(Lever::focal, LensScope::mountedOnly); },
            [&] { return withShutter(Lever::L); },
            [&] { return withFocus(Lever::L); },
            [&] { return withShutter(Lever::H); },
            [&] { return withFocus(Lever::H); },
            [&] { return heightAndDistance(); },
            [&] { return withShutter(Lever::focal, LensScope::newOnly); },
            [&] { return withFocus(Lever::focal, LensScope::newOnly); },
        };
        for (const auto& attempt : order) {
            if (stop_.stop_requested())
                return std::nullopt;
            if (std::optional<CheckChange> c = attempt())
                return c;
        }
        return std::nullopt;
    }

    Base base_;
    CheckResult current_;
    MapGrid grid_;
    std::stop_token stop_;
};

}  // namespace

const char* leverKey(Lever lever)
{
    switch (lever) {
    case Lever::shutter: return "shutter";
    case Lever::focal: return "focal";
    case Lever::aperture: return "aperture";
    case Lever::focus: return "focus";
    case Lever::H: return "H";
    case Lever::L: return "L";
    case Lever::pair: return "pair";
    case Lever::combination: return "combination";
    case Lever::camera: return "camera";
    }
    return "camera";
}

bool applyChangeStep(const ChangeStep& step, RecalcInput& input, CheckSettings& settings)
{
    switch (step.lever) {
    case Lever::shutter:
        if (isAutoShutterWord(step.typed)) {
            settings.shutterS.reset();
            settings.planShutter = false;
            return true;
        }
        if (const std::optional<double> s = parseShutter(step.typed)) {
            settings.shutterS = s;
            return true;
        }
        return false;
    case Lever::focal:
        if (const std::optional<LensChoice> lens = parseLens(step.typed); lens && lens->kind == LensKind::fixed) {
            settings.lens = *lens;
            return true;
        }
        return false;
    case Lever::aperture:
        if (const std::optional<double> n = parseCheckNumber(step.typed); n && *n > 0) {
            settings.aperture = n;
            return true;
        }
        return false;
    case Lever::focus:
        if (step.typed.find_first_not_of(' ') == std::string::npos) {
            settings.focusM.reset();    // an empty field: on the optimum point
            return true;
        }
        if (const std::optional<double> f = parseCheckNumber(step.typed); f && *f > 0) {
            settings.focusM = f;
            return true;
        }
        return false;
    case Lever::H: input.inputs.hStandText = step.typed; return true;
    case Lever::L: input.inputs.lText = step.typed; return true;
    case Lever::pair:
    case Lever::combination:
    case Lever::camera: break;
    }
    return false;
}

std::optional<CheckAnswer> answerFor(const RecalcInput& input, const CheckSettings& settings)
{
    const RecalcResult pass = recalculate(input);
    if (!pass.ok)
        return std::nullopt;
    return runInstallerChecks(pass.record, pass.dialogRecord, settings).answer;
}

std::string changeStepText(const ChangeStep& step)
{
    switch (step.lever) {
    case Lever::shutter:
        return step.typed == automaticShutterTyped
                   ? text::arg(text::translate("Changes", "выдержка авто (%1 с)"), {formatShutter(step.value)})
                   : text::arg(text::translate("Changes", "выдержка %1 с"), {step.typed});
    case Lever::focal: return text::arg(text::translate("Changes", "фокусное расстояние %1 мм"), {step.typed});
    case Lever::aperture: return text::arg(text::translate("Changes", "диафрагма %1"), {step.typed});
    case Lever::focus:
        return step.typed.empty() ? text::translate("Changes", "фокусировка на оптимальную точку")
                                  : text::arg(text::translate("Changes", "фокусировка на %1 м"), {step.typed});
    case Lever::H: return text::arg(text::translate("Changes", "высота камеры H = %1 м"), {step.typed});
    case Lever::L: return text::arg(text::translate("Changes", "расстояние L = %1 м"), {step.typed});
    case Lever::pair:
    case Lever::combination:
    case Lever::camera: break;
    }
    return {};
}

std::vector<CheckChange> suggestChanges(const RecalcInput& input, const CheckSettings& settings, const MapGrid& grid,
                                        std::stop_token stop)
{
    auto pass = std::make_shared<const RecalcResult>(recalculate(input));
    if (!pass->ok || !grid.problem().empty())
        return {};
    CheckResult current = runInstallerChecks(pass->record, pass->dialogRecord, settings);
    if (current.answer.reads)
        return {};
    MapGrid g = grid;
    g.lFrom = grid.lStart();
    return Search(Base{input, settings, std::move(pass)}, std::move(current), std::move(g), std::move(stop)).run();
}

}  // namespace kadrion
