// SPDX-License-Identifier: GPL-3.0-or-later
#include "sun_position.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "sun_terms.h"

namespace kadrion {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double rad = pi / 180.0;

double wrap360(double deg)
{
    const double r = std::fmod(deg, 360.0);
    return r < 0 ? r + 360.0 : r;
}

template <std::size_t N>
double seriesSum(const std::array<sun_terms::PeriodicTerm, N>& terms, double jme)
{
    double sum = 0;
    for (const sun_terms::PeriodicTerm& t : terms)
        sum += t.a * std::cos(t.b + t.c * jme);
    return sum;
}

// sum_i (X_i) JME^i / 1e8 for the series X_0, X_1, ...
double polySeries(std::initializer_list<double> sums, double jme)
{
    double value = 0;
    double power = 1;
    for (double s : sums) {
        value += s * power;
        power *= jme;
    }
    return value / 1e8;
}

}  // namespace

double julianDayFromUnix(double unixSeconds)
{
    return 2440587.5 + unixSeconds / 86400.0;
}

SunGeocentric sunGeocentric(double jd, double deltaTS)
{
    const double jde = jd + deltaTS / 86400.0;
    const double jce = (jde - 2451545.0) / 36525.0;
    const double jme = jce / 10.0;

    using namespace sun_terms;
    const double lDeg = wrap360(polySeries({seriesSum(L0, jme), seriesSum(L1, jme), seriesSum(L2, jme),
                                            seriesSum(L3, jme), seriesSum(L4, jme), seriesSum(L5, jme)},
                                           jme) / rad);
    const double bDeg = polySeries({seriesSum(B0, jme), seriesSum(B1, jme)}, jme) / rad;
    const double r = polySeries({seriesSum(R0, jme), seriesSum(R1, jme), seriesSum(R2, jme), seriesSum(R3, jme),
                                 seriesSum(R4, jme)},
                                jme);

    // Geocentric: seen from the Earth the sun stands opposite.
    const double theta = wrap360(lDeg + 180.0);
    const double beta = -bDeg;

    // Nutation in longitude and obliquity.
    const double jce2 = jce * jce, jce3 = jce2 * jce;
    const std::array<double, 5> x{
        297.85036 + 445267.111480 * jce - 0.0019142 * jce2 + jce3 / 189474.0,
        357.52772 + 35999.050340 * jce - 0.0001603 * jce2 - jce3 / 300000.0,
        134.96298 + 477198.867398 * jce + 0.0086972 * jce2 + jce3 / 56250.0,
        93.27191 + 483202.017538 * jce - 0.0036825 * jce2 + jce3 / 327270.0,
        125.04452 - 1934.136261 * jce + 0.0020708 * jce2 + jce3 / 450000.0,
    };
    double dPsi = 0, dEps = 0;
    for (const NutationTerm& t : nutation) {
        double arg = 0;
        for (std::size_t j = 0; j < x.size(); ++j)
            arg += x[j] * t.y[j];
        arg *= rad;
        dPsi += (t.a + t.b * jce) * std::sin(arg);
        dEps += (t.c + t.d * jce) * std::cos(arg);
    }
    dPsi /= 36000000.0;
    dEps /= 36000000.0;

    // The true obliquity of the ecliptic.
    const double u = jme / 10.0;
    constexpr std::array<double, 11> eps0Terms{84381.448, -4680.93, -1.55, 1999.25, -51.38, -249.67,
                                               -39.05,    7.12,     27.87, 5.79,    2.45};
    double eps0 = 0, power = 1;
    for (double c : eps0Terms) {
        eps0 += c * power;
        power *= u;
    }
    const double eps = eps0 / 3600.0 + dEps;

    // Aberration, then the apparent longitude.
    const double dTau = -20.4898 / (3600.0 * r);
    const double lambda = theta + dPsi + dTau;

    const double lr = lambda * rad, er = eps * rad, br = beta * rad;
    SunGeocentric out;
    out.rightAscensionDeg =
        wrap360(std::atan2(std::sin(lr) * std::cos(er) - std::tan(br) * std::sin(er), std::cos(lr)) / rad);
    out.declinationDeg = std::asin(std::sin(br) * std::cos(er) + std::cos(br) * std::sin(er) * std::sin(lr)) / rad;
    out.radiusAu = r;
    out.nutationInRaDeg = dPsi * std::cos(er);
    return out;
}

SunPosition sunPositionFrom(const SunGeocentric& geo, double jd, const SunObserver& obs)
{
    // Apparent sidereal time at Greenwich.
    const double jc = (jd - 2451545.0) / 36525.0;
    const double nu0 = wrap360(280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * jc * jc -
                               jc * jc * jc / 38710000.0);
    const double nu = nu0 + geo.nutationInRaDeg;
    const double hDeg = wrap360(nu + obs.longitudeDeg - geo.rightAscensionDeg);

    // Parallax: the observer stands on the Earth's surface, not at its centre.
    const double xi = 8.794 / (3600.0 * geo.radiusAu) * rad;
    const double phi = obs.latitudeDeg * rad;
    const double uu = std::atan(0.99664719 * std::tan(phi));
    const double x = std::cos(uu) + obs.elevationM / 6378140.0 * std::cos(phi);
    const double y = 0.99664719 * std::sin(uu) + obs.elevationM / 6378140.0 * std::sin(phi);
    const double h = hDeg * rad;
    const double delta = geo.declinationDeg * rad;
    const double den = std::cos(delta) - x * std::sin(xi) * std::cos(h);
    const double dAlpha = std::atan2(-x * std::sin(xi) * std::sin(h), den);
    const double deltaP = std::atan2((std::sin(delta) - y * std::sin(xi)) * std::cos(dAlpha), den);
    const double hP = h - dAlpha;

    // Elevation, then the refraction that lifts it (only near and above the horizon: the sun's
    // radius plus the refraction at the horizon).
    const double e0 = std::asin(std::sin(phi) * std::sin(deltaP) + std::cos(phi) * std::cos(deltaP) * std::cos(hP)) / rad;
    constexpr double sunRadiusDeg = 0.26667;
    constexpr double horizonRefractionDeg = 0.5667;
    double dE = 0;
    if (e0 >= -(sunRadiusDeg + horizonRefractionDeg))
        dE = (obs.pressureMbar / 1010.0) * (283.0 / (273.0 + obs.temperatureC)) * 1.02 /
             (60.0 * std::tan((e0 + 10.3 / (e0 + 5.11)) * rad));
    const double e = e0 + dE;

    const double gamma = std::atan2(std::sin(hP), std::cos(hP) * std::sin(phi) - std::tan(deltaP) * std::cos(phi)) / rad;
    return SunPosition{90.0 - e, wrap360(gamma + 180.0)};
}

SunPosition sunPosition(double unixSeconds, const SunObserver& observer)
{
    const double jd = julianDayFromUnix(unixSeconds);
    return sunPositionFrom(sunGeocentric(jd, observer.deltaTS), jd, observer);
}

namespace {
constexpr double trackNodeDays = 3.0 / 24.0;
}

SunTrack::SunTrack(double jdFrom, double jdTo, double deltaTS) : jd0_(jdFrom - 2 * trackNodeDays), deltaTS_(deltaTS)
{
    if (!std::isfinite(jdFrom) || !std::isfinite(jdTo) || !(jdTo >= jdFrom) || jdTo - jdFrom > 3660.0)
        return;
    const auto count = static_cast<std::size_t>(std::ceil((jdTo - jd0_) / trackNodeDays)) + 3;
    nodes_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        SunGeocentric g = sunGeocentric(jd0_ + static_cast<double>(i) * trackNodeDays, deltaTS);
        if (!nodes_.empty())
            while (g.rightAscensionDeg < nodes_.back().rightAscensionDeg - 180.0)
                g.rightAscensionDeg += 360.0;
        nodes_.push_back(g);
    }
}

SunGeocentric SunTrack::at(double jd) const
{
    const double u = (jd - jd0_) / trackNodeDays;
    if (!(u >= 1.0) || !(u + 2.0 < static_cast<double>(nodes_.size())))
        return sunGeocentric(jd, deltaTS_);
    const auto i = static_cast<std::size_t>(u);  // nodes i-1, i, i+1, i+2 around jd
    const double t = u - static_cast<double>(i);
    // Lagrange weights for the nodes at -1, 0, 1, 2.
    const double w0 = -t * (t - 1) * (t - 2) / 6.0;
    const double w1 = (t + 1) * (t - 1) * (t - 2) / 2.0;
    const double w2 = -(t + 1) * t * (t - 2) / 2.0;
    const double w3 = (t + 1) * t * (t - 1) / 6.0;
    const auto mix = [&](double SunGeocentric::*field) {
        return w0 * nodes_[i - 1].*field + w1 * nodes_[i].*field + w2 * nodes_[i + 1].*field + w3 * nodes_[i + 2].*field;
    };
    SunGeocentric g;
    g.rightAscensionDeg = wrap360(mix(&SunGeocentric::rightAscensionDeg));
    g.declinationDeg = mix(&SunGeocentric::declinationDeg);
    g.radiusAu = mix(&SunGeocentric::radiusAu);
    g.nutationInRaDeg = mix(&SunGeocentric::nutationInRaDeg);
    return g;
}

// ---- the site's place as typed ----

namespace {

struct Token {
    enum Kind { number, hemisphere, separator } kind = separator;
    double value = 0;
    bool negative = false;
    char mark = 0;      // 'd', 'm', 's' after a number, 0 without
    char hemi = 0;      // 'N', 'S', 'E', 'W'
};

// Hemisphere letters, Latin and Russian (С север, Ю юг, В восток, З запад), either case.
char hemisphereAt(std::string_view s, std::size_t& i)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
    case 'N': case 'n': ++i; return 'N';
    case 'S': case 's': ++i; return 'S';
    case 'E': case 'e': ++i; return 'E';
    case 'W': case 'w': ++i; return 'W';
    default: break;
    }
    if (i + 1 < s.size()) {
        const std::string_view two = s.substr(i, 2);
        struct Letter { const char* utf8; char hemi; };
        static constexpr Letter letters[] = {{"\xD0\xA1", 'N'}, {"\xD1\x81", 'N'}, {"\xD0\xAE", 'S'}, {"\xD1\x8E", 'S'},
                                             {"\xD0\x92", 'E'}, {"\xD0\xB2", 'E'}, {"\xD0\x97", 'W'}, {"\xD0\xB7", 'W'}};
        for (const Letter& l : letters)
            if (two == l.utf8) {
                i += 2;
                return l.hemi;
            }
    }
    return 0;
}

// The mark after a number: degrees, minutes or seconds in ASCII or their typographic forms.
char markAt(std::string_view s, std::size_t& i)
{
    struct Mark { std::string_view text; char mark; };
    static constexpr Mark marks[] = {
        {"\xC2\xB0", 'd'}, {"\xC2\xBA", 'd'}, {"''", 's'}, {"\"", 's'}, {"\xE2\x80\xB3", 's'}, {"\xE2\x80\x9D", 's'},
        {"'", 'm'}, {"\xE2\x80\xB2", 'm'}, {"\xE2\x80\x99", 'm'},
    };
    for (const Mark& m : marks)
        if (s.substr(i, m.text.size()) == m.text) {
            i += m.text.size();
            return m.mark;
        }
    return 0;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Splits the text into numbers (with their marks), hemisphere letters and separators; a comma
// is a decimal one when `decimalComma`. Nullopt on anything else.
std::optional<std::vector<Token>> tokenize(std::string_view s, bool decimalComma)
{
    std::vector<Token> out;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        if (c == ';' || (c == ',' && !decimalComma)) {
            out.push_back(Token{});
            ++i;
            continue;
        }
        bool negative = false;
        std::size_t j = i;
        if (c == '-' || c == '+') {
            negative = c == '-';
            ++j;
        } else if (s.substr(i, 3) == "\xE2\x88\x92") {
            negative = true;
            j += 3;
        }
        if (j < s.size() && (isDigit(s[j]) || s[j] == '.' || (decimalComma && s[j] == ','))) {
            std::string digits;
            while (j < s.size() && (isDigit(s[j]) || s[j] == '.' || (decimalComma && s[j] == ','))) {
                digits += s[j] == ',' ? '.' : s[j];
                ++j;
            }
            Token t;
            t.kind = Token::number;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), t.value);
            if (ec != std::errc{} || end != digits.data() + digits.size() || !std::isfinite(t.value))
                return std::nullopt;
            t.negative = negative;
            i = j;
            while (i < s.size() && s[i] == ' ')
                ++i;
            t.mark = i < s.size() ? markAt(s, i) : 0;
            out.push_back(t);
            continue;
        }
        if (j != i)
            return std::nullopt;  // a sign without a number
        if (const char h = hemisphereAt(s, i)) {
            Token t;
            t.kind = Token::hemisphere;
            t.hemi = h;
            out.push_back(t);
            continue;
        }
        return std::nullopt;
    }
    return out;
}

struct Coordinate {
    double value = 0;
    char hemi = 0;  // 0 when no letter said which
};

// One coordinate from its tokens: degrees [minutes [seconds]] and at most one letter.
std::optional<Coordinate> coordinateFrom(const std::vector<Token>& tokens)
{
    std::vector<const Token*> numbers;
    Coordinate out;
    for (const Token& t : tokens) {
        if (t.kind == Token::hemisphere) {
            if (out.hemi)
                return std::nullopt;
            out.hemi = t.hemi;
        } else if (t.kind == Token::number) {
            numbers.push_back(&t);
        }
    }
    if (numbers.empty() || numbers.size() > 3)
        return std::nullopt;
    // Only the degrees carry a sign; a part given with a decimal makes the next parts wrong.
    for (std::size_t k = 1; k < numbers.size(); ++k) {
        if (numbers[k]->negative || !(numbers[k]->value < 60.0))
            return std::nullopt;
        if (std::floor(numbers[k - 1]->value) != numbers[k - 1]->value)
            return std::nullopt;
    }
    static constexpr char order[] = {'d', 'm', 's'};
    for (std::size_t k = 0; k < numbers.size(); ++k)
        if (numbers[k]->mark && numbers[k]->mark != order[k])
            return std::nullopt;
    double v = numbers[0]->value;
    if (numbers.size() > 1)
        v += numbers[1]->value / 60.0;
    if (numbers.size() > 2)
        v += numbers[2]->value / 3600.0;
    if (numbers[0]->negative) {
        if (out.hemi)
            return std::nullopt;  // "-55 S" says it twice
        v = -v;
    }
    if (out.hemi == 'S' || out.hemi == 'W')
        v = -v;
    out.value = v;
    return out;
}

bool isLatitudeLetter(char h) { return h == 'N' || h == 'S'; }

// The groups of tokens, one per coordinate, when nothing but blanks parts them: at the letters
// (before or after their numbers), at the degree marks, or by counting the numbers.
std::vector<std::vector<Token>> groupsOf(const std::vector<Token>& tokens)
{
    std::vector<std::vector<Token>> groups;
    bool anyLetter = false, anyDegree = false;
    std::size_t numbers = 0;
    for (const Token& t : tokens) {
        anyLetter = anyLetter || t.kind == Token::hemisphere;
        anyDegree = anyDegree || (t.kind == Token::number && t.mark == 'd');
        numbers += t.kind == Token::number;
    }
    if (anyLetter) {
        const bool prefix = !tokens.empty() && tokens.front().kind == Token::hemisphere;
        std::vector<Token> cur;
        for (const Token& t : tokens) {
            if (prefix && t.kind == Token::hemisphere && !cur.empty()) {
                groups.push_back(cur);
                cur.clear();
            }
            cur.push_back(t);
            if (!prefix && t.kind == Token::hemisphere) {
                groups.push_back(cur);
                cur.clear();
            }
        }
        if (!cur.empty())
            groups.push_back(cur);
        return groups;
    }
    if (anyDegree) {
        std::vector<Token> cur;
        for (const Token& t : tokens) {
            if (t.mark == 'd' && !cur.empty()) {
                groups.push_back(cur);
                cur.clear();
            }
            cur.push_back(t);
        }
        if (!cur.empty())
            groups.push_back(cur);
        return groups;
    }
    if (numbers % 2 != 0 || numbers == 0)
        return {tokens};
    const std::size_t half = numbers / 2;
    groups.resize(2);
    std::size_t seen = 0;
    for (const Token& t : tokens)
        groups[seen++ < half ? 0 : 1].push_back(t);
    return groups;
}

bool decimalCommaIn(std::string_view text)
{
    if (text.find(';') != std::string_view::npos)
        return true;
    if (text.find('.') != std::string_view::npos)
        return false;
    std::size_t commas = 0;
    for (char c : text)
        commas += c == ',';
    return commas >= 2;
}

}  // namespace

std::optional<double> parseCoordinate(std::string_view text, bool latitude)
{
    const std::optional<std::vector<Token>> tokens = tokenize(text, true);
    if (!tokens)
        return std::nullopt;
    const std::optional<Coordinate> c = coordinateFrom(*tokens);
    if (!c || (c->hemi && isLatitudeLetter(c->hemi) != latitude))
        return std::nullopt;
    const double limit = latitude ? 90.0 : 180.0;
    if (!(std::fabs(c->value) <= limit))
        return std::nullopt;
    return c->value;
}

std::optional<GeoPoint> parseGeoPoint(std::string_view text)
{
    const std::optional<std::vector<Token>> tokens = tokenize(text, decimalCommaIn(text));
    if (!tokens)
        return std::nullopt;
    std::vector<std::vector<Token>> groups;
    bool separated = false;
    for (const Token& t : *tokens)
        separated = separated || t.kind == Token::separator;
    if (separated) {
        groups.emplace_back();
        for (const Token& t : *tokens) {
            if (t.kind == Token::separator)
                groups.emplace_back();
            else
                groups.back().push_back(t);
        }
    } else {
        groups = groupsOf(*tokens);
    }
    if (groups.size() != 2)
        return std::nullopt;
    const std::optional<Coordinate> a = coordinateFrom(groups[0]);
    const std::optional<Coordinate> b = coordinateFrom(groups[1]);
    if (!a || !b)
        return std::nullopt;
    // The letters say which is which; without them the latitude comes first.
    const bool aLat = a->hemi ? isLatitudeLetter(a->hemi) : (b->hemi ? !isLatitudeLetter(b->hemi) : true);
    const bool bLat = b->hemi ? isLatitudeLetter(b->hemi) : !aLat;
    if (aLat == bLat)
        return std::nullopt;
    GeoPoint p{aLat ? a->value : b->value, aLat ? b->value : a->value};
    if (!(std::fabs(p.latitudeDeg) <= 90.0) || !(std::fabs(p.longitudeDeg) <= 180.0))
        return std::nullopt;
    return p;
}

std::string geoPointText(const GeoPoint& point)
{
    char buf[64];
    const auto put = [](char* at, char* end, double v) {
        return std::to_chars(at, end, v, std::chars_format::fixed, 6).ptr;
    };
    char* p = put(buf, buf + sizeof buf, point.latitudeDeg);
    *p++ = ',';
    *p++ = ' ';
    p = put(p, buf + sizeof buf, point.longitudeDeg);
    return std::string(buf, p);
}

// ---- the camera's compass heading ----

const char* poleSideKey(PoleSide side)
{
    return side == PoleSide::left ? "left" : "right";
}

std::optional<PoleSide> parsePoleSide(std::string_view key)
{
    if (key == "right")
        return PoleSide::right;
    if (key == "left")
        return PoleSide::left;
    return std::nullopt;
}

// The pole on the driver's right puts the track to the driver's left of it: with x pointing
// against the traffic, y is then 90° clockwise of x seen from above.
std::optional<RoadCompass> roadCompassFromCamera(double headingDeg, double axisX, double axisY, PoleSide side)
{
    if (!std::isfinite(headingDeg) || !std::isfinite(axisX) || !std::isfinite(axisY) ||
        !(std::hypot(axisX, axisY) > 1e-9))
        return std::nullopt;
    const bool clockwise = side == PoleSide::right;
    const double psi = std::atan2(axisY, axisX) / rad;
    return RoadCompass{wrap360(headingDeg - (clockwise ? psi : -psi)), clockwise};
}

std::optional<RoadCompass> roadCompassFromRoad(double travelBearingDeg, PoleSide side)
{
    if (!std::isfinite(travelBearingDeg))
        return std::nullopt;
    return RoadCompass{wrap360(travelBearingDeg + 180.0), side == PoleSide::right};
}

std::optional<double> cameraHeadingDeg(const RoadCompass& road, double axisX, double axisY)
{
    if (!std::isfinite(axisX) || !std::isfinite(axisY) || !(std::hypot(axisX, axisY) > 1e-9))
        return std::nullopt;
    const double psi = std::atan2(axisY, axisX) / rad;
    return wrap360(road.xBearingDeg + (road.yClockwise ? psi : -psi));
}

}  // namespace kadrion
