// SPDX-License-Identifier: GPL-3.0-or-later
#include "plate_pose.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <limits>
#include <utility>

#include "text.h"
#include "text_rules.h"
#include "units.h"

namespace kadrion {

namespace {

using Eigen::Matrix2d;
using Eigen::Matrix3d;
using Eigen::Vector2d;
using Eigen::Vector3d;

constexpr int refineIterations = 50;
// Two refined rotations closer than this (Frobenius norm, about radians) are one pose; the two
// solutions of a plate not seen head-on differ by twice its angle to the line of sight.
constexpr double samePoseRotation = 1e-6;
// A size mismatch between the image's and the camera's shapes beyond this is worth a note.
constexpr double aspectNoteFraction = 0.01;

constexpr std::array<const char*, plateCornerCount> cornerTexts{
    KADRION_TR_NOOP("PlatePose", "левый верхний"), KADRION_TR_NOOP("PlatePose", "правый верхний"),
    KADRION_TR_NOOP("PlatePose", "правый нижний"), KADRION_TR_NOOP("PlatePose", "левый нижний")};

std::string shown(const char* source)
{
    return text::translate("PlatePose", source);
}

std::string corner(std::size_t i)
{
    return shown(cornerTexts[i]);
}

// "левый верхний, правый верхний, правый нижний, левый нижний" in the shown language.
std::string cornerOrderText()
{
    std::string list;
    for (const char* c : cornerTexts)
        list += (list.empty() ? "" : ", ") + shown(c);
    return list;
}

bool finite(double x)
{
    return std::isfinite(x);
}

// The plate's corners in its own frame: x to the right, y down, z into the plate (away from the
// camera that reads it); the origin at its centre. Metres.
std::array<Vector2d, plateCornerCount> plateCorners(const PlateStandard& plate)
{
    const double w = plate.widthM / 2;
    const double h = plate.heightM / 2;
    return {Vector2d(-w, -h), Vector2d(w, -h), Vector2d(w, h), Vector2d(-w, h)};
}

// The camera's pixel grid: normalised image coordinates (x right, y down, on the plane at unit
// depth) to frame pixels and back.
struct Intrinsics {
    double fx = 0, fy = 0, cx = 0, cy = 0;

    Vector2d normalised(const FramePixel& p) const { return {(p.x - cx) / fx, (p.y - cy) / fy}; }
    FramePixel pixel(const Vector2d& n) const { return {cx + fx * n.x(), cy + fy * n.y()}; }
};

struct Pose {
    Matrix3d R;     // plate to camera
    Vector3d t;     // the plate's centre in the camera's frame
};

double cross2(const Vector2d& a, const Vector2d& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// The homography from plate points to normalised image points through the four pairs (direct
// linear solution on conditioned points). Nullopt when it is degenerate.
std::optional<Matrix3d> homography(const std::array<Vector2d, plateCornerCount>& plane,
                                   const std::array<Vector2d, plateCornerCount>& image)
{
    const auto conditioner = [](const std::array<Vector2d, plateCornerCount>& pts) -> std::optional<Matrix3d> {
        Vector2d mean = Vector2d::Zero();
        for (const Vector2d& p : pts)
            mean += p;
        mean /= static_cast<double>(pts.size());
        double spread = 0;
        for (const Vector2d& p : pts)
            spread += (p - mean).norm();
        spread /= static_cast<double>(pts.size());
        if (!(spread > 0) || !finite(spread))
            return std::nullopt;
        const double k = std::sqrt(2.0) / spread;
        Matrix3d T;
        T << k, 0, -k * mean.x(), 0, k, -k * mean.y(), 0, 0, 1;
        return T;
    };
    const std::optional<Matrix3d> Tp = conditioner(plane);
    const std::optional<Matrix3d> Ti = conditioner(image);
    if (!Tp || !Ti)
        return std::nullopt;
    Eigen::Matrix<double, 9, 9> A = Eigen::Matrix<double, 9, 9>::Zero();
    for (std::size_t i = 0; i < plateCornerCount; ++i) {
        const Vector3d P = *Tp * Vector3d(plane[i].x(), plane[i].y(), 1);
        const Vector3d q = *Ti * Vector3d(image[i].x(), image[i].y(), 1);
        const double X = P.x(), Y = P.y(), x = q.x(), y = q.y();
        A.row(2 * static_cast<int>(i)) << X, Y, 1, 0, 0, 0, -x * X, -x * Y, -x;
        A.row(2 * static_cast<int>(i) + 1) << 0, 0, 0, X, Y, 1, -y * X, -y * Y, -y;
    }
    // The ninth row stays zero: the null vector of the 8 equations is the last right singular vector.
    const Eigen::JacobiSVD<Eigen::Matrix<double, 9, 9>> svd(A, Eigen::ComputeFullV);
    const Eigen::Matrix<double, 9, 1> h = svd.matrixV().col(8);
    Matrix3d Hc;
    Hc << h(0), h(1), h(2), h(3), h(4), h(5), h(6), h(7), h(8);
    const Matrix3d H = Ti->inverse() * Hc * *Tp;
    if (!H.allFinite() || std::fabs(H(2, 2)) < 1e-12 * H.norm())
        return std::nullopt;
    return H / H(2, 2);
}

Matrix3d skew(const Vector3d& k)
{
    Matrix3d K;
    K << 0, -k.z(), k.y(), k.z(), 0, -k.x(), -k.y(), k.x(), 0;
    return K;
}

// Infinitesimal plane-based pose: the two rotations that give the homography's first-order
// behaviour at the plate's centre (its image v and Jacobian J there). H maps plate points to
// normalised image points with H(2, 2) = 1.
std::optional<std::array<Matrix3d, 2>> ippeRotations(const Matrix3d& H)
{
    const double vx = H(0, 2);
    const double vy = H(1, 2);
    Matrix2d J;
    J << H(0, 0) - H(2, 0) * vx, H(0, 1) - H(2, 1) * vx, H(1, 0) - H(2, 0) * vy, H(1, 1) - H(2, 1) * vy;
    // Rv turns the optical axis onto the line of sight through v.
    const double t = std::hypot(vx, vy);
    const double s = std::sqrt(1 + vx * vx + vy * vy);
    Matrix3d Rv = Matrix3d::Identity();
    if (t > 0) {
        const Matrix3d K = skew(Vector3d(-vy / t, vx / t, 0));
        Rv = Matrix3d::Identity() + (t / s) * K + (1 - 1 / s) * K * K;
    }
    Eigen::Matrix<double, 2, 3> P;
    P << 1, 0, -vx, 0, 1, -vy;
    const Matrix2d B = P * Rv.leftCols<2>();
    if (!(std::fabs(B.determinant()) > 1e-15))
        return std::nullopt;
    const Matrix2d A = B.inverse() * J;
    const double gamma = Eigen::JacobiSVD<Matrix2d>(A).singularValues()(0);
    if (!(gamma > 0) || !finite(gamma))
        return std::nullopt;
    const Matrix2d Rt = A / gamma;
    const Matrix2d M = Matrix2d::Identity() - Rt.transpose() * Rt;
    const double b0 = std::sqrt(std::max(M(0, 0), 0.0));
    const double b1 = (M(0, 1) >= 0 ? 1.0 : -1.0) * std::sqrt(std::max(M(1, 1), 0.0));
    std::array<Matrix3d, 2> out;
    for (int k = 0; k < 2; ++k) {
        const double sign = k == 0 ? 1.0 : -1.0;
        const Vector3d c0(Rt(0, 0), Rt(1, 0), sign * b0);
        const Vector3d c1(Rt(0, 1), Rt(1, 1), sign * b1);
        Matrix3d Rl;
        Rl.col(0) = c0;
        Rl.col(1) = c1;
        Rl.col(2) = c0.cross(c1);
        out[static_cast<std::size_t>(k)] = Rv * Rl;
        if (!out[static_cast<std::size_t>(k)].allFinite())
            return std::nullopt;
    }
    return out;
}

// The translation that best places the plate for a rotation: the projection equations are
// linear in t once R is fixed.
std::optional<Vector3d> translationFor(const Matrix3d& R, const std::array<Vector2d, plateCornerCount>& plane,
                                       const std::array<Vector2d, plateCornerCount>& image)
{
    Eigen::Matrix<double, 8, 3> A;
    Eigen::Matrix<double, 8, 1> b;
    for (std::size_t i = 0; i < plateCornerCount; ++i) {
        const Vector3d p = R * Vector3d(plane[i].x(), plane[i].y(), 0);
        const int r = 2 * static_cast<int>(i);
        const double x = image[i].x(), y = image[i].y();
        A.row(r) << 1, 0, -x;
        A.row(r + 1) << 0, 1, -y;
        b(r) = x * p.z() - p.x();
        b(r + 1) = y * p.z() - p.y();
    }
    const Vector3d t = A.colPivHouseholderQr().solve(b);
    return t.allFinite() ? std::optional<Vector3d>(t) : std::nullopt;
}

struct Fit {
    Pose pose;
    double rmsPx = 0;
};

// Frame-pixel residuals of a pose; false when a corner is not in front of the lens.
bool residuals(const Pose& pose, const Intrinsics& K, const std::array<Vector2d, plateCornerCount>& plane,
               const std::array<FramePixel, plateCornerCount>& seen, Eigen::Matrix<double, 8, 1>& out)
{
    for (std::size_t i = 0; i < plateCornerCount; ++i) {
        const Vector3d X = pose.R * Vector3d(plane[i].x(), plane[i].y(), 0) + pose.t;
        if (!(X.z() > 0))
            return false;
        const FramePixel p = K.pixel(Vector2d(X.x() / X.z(), X.y() / X.z()));
        out(2 * static_cast<int>(i)) = p.x - seen[i].x;
        out(2 * static_cast<int>(i) + 1) = p.y - seen[i].y;
    }
    return out.allFinite();
}

Pose moved(const Pose& pose, const Eigen::Matrix<double, 6, 1>& step)
{
    Pose p = pose;
    const Vector3d w = step.head<3>();
    const double angle = w.norm();
    if (angle > 0)
        p.R = Eigen::AngleAxisd(angle, w / angle).toRotationMatrix() * pose.R;
    p.t = pose.t + step.tail<3>();
    return p;
}

// Least squares on the reprojection error in frame pixels (Levenberg-Marquardt), from a start
// that IPPE gives; nullopt when the start puts a corner behind the lens.
std::optional<Fit> refine(Pose pose, const Intrinsics& K, const std::array<Vector2d, plateCornerCount>& plane,
                          const std::array<FramePixel, plateCornerCount>& seen)
{
    Eigen::Matrix<double, 8, 1> r;
    if (!residuals(pose, K, plane, seen, r))
        return std::nullopt;
    double cost = r.squaredNorm();
    double lambda = 1e-3;
    for (int it = 0; it < refineIterations && cost > 0; ++it) {
        Eigen::Matrix<double, 8, 6> J;
        const double scale = std::max(pose.t.norm(), 1e-3);
        for (int j = 0; j < 6; ++j) {
            Eigen::Matrix<double, 6, 1> d = Eigen::Matrix<double, 6, 1>::Zero();
            const double h = j < 3 ? 1e-7 : 1e-7 * scale;
            d(j) = h;
            Eigen::Matrix<double, 8, 1> rp, rm;
            if (!residuals(moved(pose, d), K, plane, seen, rp) || !residuals(moved(pose, -d), K, plane, seen, rm))
                return Fit{pose, std::sqrt(cost / plateCornerCount)};
            J.col(j) = (rp - rm) / (2 * h);
        }
        const Eigen::Matrix<double, 6, 6> JtJ = J.transpose() * J;
        const Eigen::Matrix<double, 6, 1> g = J.transpose() * r;
        bool improved = false;
        for (int tries = 0; tries < 10 && !improved; ++tries) {
            Eigen::Matrix<double, 6, 6> A = JtJ;
            for (int j = 0; j < 6; ++j)
                A(j, j) += lambda * std::max(JtJ(j, j), 1e-12);
            const Eigen::Matrix<double, 6, 1> step = A.ldlt().solve(-g);
            if (!step.allFinite())
                break;
            const Pose next = moved(pose, step);
            Eigen::Matrix<double, 8, 1> rn;
            if (residuals(next, K, plane, seen, rn) && rn.squaredNorm() < cost) {
                const double gain = cost - rn.squaredNorm();
                pose = next;
                r = rn;
                cost = rn.squaredNorm();
                lambda = std::max(lambda / 10, 1e-12);
                improved = true;
                if (gain < 1e-14 * (1 + cost))
                    it = refineIterations;
            } else {
                lambda *= 10;
            }
        }
        if (!improved)
            break;
    }
    return Fit{pose, std::sqrt(cost / plateCornerCount)};
}

// Road axes from the plate's: the road runs along the plate's normal (away from the camera),
// up is along its vertical edges, across completes a right-handed set (x along, y across, z up).
Vector3d roadFromPlate(const Vector3d& p)
{
    return {p.z(), -p.x(), -p.y()};
}

// The quadrilateral's faults a pose cannot mend, in the order a user would fix them.
std::optional<std::string> cornerFault(const std::array<Vector2d, plateCornerCount>& q)
{
    for (std::size_t i = 0; i < plateCornerCount; ++i)
        if (!finite(q[i].x()) || !finite(q[i].y()))
            return text::arg(text::translate("PlatePose", "Угол «%1» задан не числом"), {corner(i)});
    for (std::size_t i = 0; i < plateCornerCount; ++i)
        for (std::size_t j = i + 1; j < plateCornerCount; ++j)
            if ((q[i] - q[j]).norm() < plateCornerSeparationPx)
                return text::arg(text::translate("PlatePose", "Углы «%1» и «%2» совпадают"), {corner(i), corner(j)});
    // Any three of the four: the height of the triangle over its longest side.
    for (std::size_t skip = 0; skip < plateCornerCount; ++skip) {
        std::array<std::size_t, 3> idx{};
        std::size_t n = 0;
        for (std::size_t i = 0; i < plateCornerCount; ++i)
            if (i != skip)
                idx[n++] = i;
        const Vector2d a = q[idx[0]], b = q[idx[1]], c = q[idx[2]];
        const double area2 = std::fabs(cross2(b - a, c - a));
        const double longest = std::max({(b - a).norm(), (c - a).norm(), (c - b).norm()});
        if (area2 / longest < plateCornerSeparationPx)
            return text::arg(text::translate("PlatePose", "Три угла («%1», «%2», «%3») лежат на одной прямой"),
                             {corner(idx[0]), corner(idx[1]), corner(idx[2])});
    }
    // Opposite sides that cross: a bow tie.
    const auto crosses = [&](std::size_t a0, std::size_t a1, std::size_t b0, std::size_t b1) {
        const Vector2d p = q[a0], r = q[a1] - q[a0], s = q[b0], u = q[b1] - q[b0];
        const double den = cross2(r, u);
        if (den == 0)
            return false;
        const double t = cross2(s - p, u) / den;
        const double w = cross2(s - p, r) / den;
        return t > 0 && t < 1 && w > 0 && w < 1;
    };
    if (crosses(0, 1, 2, 3) || crosses(1, 2, 3, 0))
        return text::arg(
            text::translate("PlatePose", "Стороны номера пересекаются: углы отмечены не по порядку (нужно: %1)"),
            {cornerOrderText()});
    int positive = 0, negative = 0;
    for (std::size_t i = 0; i < plateCornerCount; ++i) {
        const Vector2d e0 = q[(i + 1) % plateCornerCount] - q[i];
        const Vector2d e1 = q[(i + 2) % plateCornerCount] - q[(i + 1) % plateCornerCount];
        (cross2(e0, e1) > 0 ? positive : negative) += 1;
    }
    if (positive != 0 && negative != 0)
        return text::translate("PlatePose", "Четырёхугольник невыпуклый: так номер в кадре выглядеть не может");
    // Screen y runs down, so the order as seen turns clockwise with a positive cross product; the
    // other turn is the plate's back, which only a plate behind the lens shows the right way round.
    if (negative == static_cast<int>(plateCornerCount))
        return text::arg(text::translate("PlatePose", "При таком порядке углов номер оказывается за камерой: "
                                                      "отметьте углы по часовой стрелке (%1)"),
                         {cornerOrderText()});
    return std::nullopt;
}

std::string behindText()
{
    return text::translate("PlatePose", "Номер оказывается за камерой: проверьте отмеченные углы");
}

bool allFinite(const PlateGeometry& g)
{
    for (double x : {g.platePx, g.charPx, g.strokePx, g.plateHeightPx, g.horizontalStrokeRows, g.plateShare, g.ppm, g.slant, g.heightAbovePlate, g.along, g.offset,
                     g.groundDistance, g.verticalDeg, g.horizontalDeg, g.tiltDeg, g.rollDeg})
        if (!finite(x))
            return false;
    return true;
}

// An angle difference brought into (-180, 180].
double wrapDeg(double d)
{
    while (d > 180)
        d -= 360;
    while (d <= -180)
        d += 360;
    return d;
}

// What a pose means on the road. Sizes are the fitted plate's projection in read pixels.
PlateGeometry geometryOf(const Pose& pose, const Intrinsics& K, const InstalledCamera& cam, const PlateStandard& plate)
{
    const auto read = [&](const Vector2d& A, const Vector2d& B) {
        const auto px = [&](const Vector2d& P) {
            const Vector3d X = pose.R * Vector3d(P.x(), P.y(), 0) + pose.t;
            return K.pixel(Vector2d(X.x() / X.z(), X.y() / X.z()));
        };
        const FramePixel a = px(A), b = px(B);
        return std::hypot(a.x - b.x, (a.y - b.y) * cam.pitchV / cam.readPitchV);
    };
    PlateGeometry g;
    g.platePx = read({-plate.widthM / 2, 0}, {plate.widthM / 2, 0});
    g.charPx = read({0, -plate.heightM / 2}, {0, plate.heightM / 2}) * plate.charHeightM / plate.heightM;
    g.strokePx = g.platePx * plate.strokeM / plate.widthM;
    g.plateHeightPx = read({0, -plate.heightM / 2}, {0, plate.heightM / 2});
    {
        // A horizontal bar's thickness counts the rows it covers: the vertical part alone.
        const auto rows = [&](const Vector2d& P) {
            const Vector3d X = pose.R * Vector3d(P.x(), P.y(), 0) + pose.t;
            return K.pixel(Vector2d(X.x() / X.z(), X.y() / X.z())).y;
        };
        const double w = plate.strokeM / 2;
        g.horizontalStrokeRows = std::fabs(rows({0, w}) - rows({0, -w})) * cam.pitchV / cam.readPitchV;
    }
    g.plateShare = cam.width > 0 ? g.platePx / cam.width : 0;
    g.ppm = pose.t.z() > 0 ? cam.focalLength / (cam.pitchH * pose.t.z()) : 0;
    const Vector3d camera = roadFromPlate(-pose.R.transpose() * pose.t);  // the lens from the plate
    g.slant = pose.t.norm();
    g.along = -camera.x();
    g.offset = -camera.y();
    g.heightAbovePlate = camera.z();
    g.groundDistance = std::hypot(g.along, g.offset);
    g.verticalDeg = std::atan2(g.heightAbovePlate, g.groundDistance) * degreesPerRadian;
    g.horizontalDeg = std::atan2(g.offset, g.along) * degreesPerRadian;
    const Vector3d axis = roadFromPlate(pose.R.row(2).transpose());
    const Vector3d right = roadFromPlate(pose.R.row(0).transpose());
    const Vector3d up = roadFromPlate(-pose.R.row(1).transpose());
    g.tiltDeg = std::atan2(-axis.z(), std::hypot(axis.x(), axis.y())) * degreesPerRadian;
    g.rollDeg = std::atan2(right.z(), up.z()) * degreesPerRadian;
    return g;
}

}  // namespace

bool poseIsPossible(const PoseCandidate& c, double plateHeightM)
{
    return c.cornersInFront && c.along > 0 && c.heightAbovePlate > -plateHeightM / 2;
}

PoseChoice choosePlatePose(const std::vector<PoseCandidate>& candidates, double plateHeightM)
{
    PoseChoice out;
    const auto better = [&](std::size_t i, const std::optional<std::size_t>& than) {
        return !than || candidates[i].reprojectionPx < candidates[*than].reprojectionPx;
    };
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (poseIsPossible(candidates[i], plateHeightM) && finite(candidates[i].reprojectionPx) && better(i, out.chosen))
            out.chosen = i;
    // Without a possible pose the other is the best fit of all, to say what was refused.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (i != out.chosen && better(i, out.other))
            out.other = i;
    if (out.chosen && out.other && poseIsPossible(candidates[*out.other], plateHeightM)) {
        // Clicks are good to about half a pixel: two poses that both fit that well are both
        // what the frame shows.
        const double chosenPx = candidates[*out.chosen].reprojectionPx;
        const double otherPx = candidates[*out.other].reprojectionPx;
        out.ambiguous = otherPx <= std::max(plateAmbiguityFactor * chosenPx, plateClickNoisePx);
    }
    return out;
}

std::string plateCornerText(PlateCorner c)
{
    return corner(static_cast<std::size_t>(c));
}

std::optional<std::string> cornerOutsideImage(const std::vector<FramePixel>& corners, int width, int rows)
{
    if (width <= 0 || rows <= 0)
        return std::nullopt;
    const auto off = [](double v, int size) {
        return finite(v) && (v < -plateCornerMarginPx || v > size + plateCornerMarginPx);
    };
    for (std::size_t i = 0; i < corners.size() && i < plateCornerCount; ++i) {
        const FramePixel& p = corners[i];
        if (off(p.x, width) || off(p.y, rows))
            return text::arg(text::translate("PlatePose", "Угол «%1» (%2, %3) лежит вне кадра %4×%5: углы "
                                                          "отмечаются на самом кадре"),
                             {corner(i), formatTrimmed(p.x, 2), formatTrimmed(p.y, 2), std::to_string(width),
                              std::to_string(rows)});
    }
    return std::nullopt;
}

CornerParse parseCorners(std::string_view text)
{
    CornerParse out;
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(';', from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            break;
        from = at + 1;
    }
    // A trailing ";" is a slip, not a fifth corner.
    if (parts.size() > 1 && parts.back().find_first_not_of(" \t") == std::string_view::npos)
        parts.pop_back();
    if (parts.size() != plateCornerCount) {
        out.error = text::arg(text::translate("PlatePose", "нужно четыре угла «x,y» через «;» (%1), задано %2"),
                              {cornerOrderText(), std::to_string(parts.size())});
        return out;
    }
    const auto number = [](std::string_view t) -> std::optional<double> {
        const std::size_t a = t.find_first_not_of(" \t");
        if (a == std::string_view::npos)
            return std::nullopt;
        t = t.substr(a, t.find_last_not_of(" \t") - a + 1);
        std::string_view digits = t;
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+'))
            digits.remove_prefix(1);
        if (digits.empty() || digits == "." || digits.find(',') != std::string_view::npos || !isDecimalText(digits))
            return std::nullopt;
        const double v = parseReal(t);
        return finite(v) ? std::optional<double>(v) : std::nullopt;
    };
    std::vector<FramePixel> corners;
    for (std::size_t i = 0; i < plateCornerCount; ++i) {
        const std::string_view part = parts[i];
        const std::size_t comma = part.find(',');
        const std::string number1 = std::to_string(i + 1);
        if (comma == std::string_view::npos || part.find(',', comma + 1) != std::string_view::npos) {
            out.error = text::arg(
                text::translate("PlatePose", "угол %1 (%2): нужно «x,y» с десятичной точкой, получено «%3»"),
                {number1, corner(i), part});
            return out;
        }
        const std::optional<double> x = number(part.substr(0, comma));
        const std::optional<double> y = number(part.substr(comma + 1));
        if (!x || !y) {
            out.error = text::arg(text::translate("PlatePose", "угол %1 (%2): «%3» не число (нужна десятичная точка)"),
                                  {number1, corner(i), !x ? part.substr(0, comma) : part.substr(comma + 1)});
            return out;
        }
        corners.push_back({*x, *y});
    }
    out.corners = std::move(corners);
    return out;
}

std::string cornersText(const std::vector<FramePixel>& corners)
{
    std::string out;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (i)
            out += ";";
        out += formatTrimmed(corners[i].x, 2) + "," + formatTrimmed(corners[i].y, 2);
    }
    return out;
}

PlatePose solvePlatePose(const PlatePoseInput& in)
{
    PlatePose out;
    const InstalledCamera& cam = in.camera;
    if (in.corners.size() != plateCornerCount) {
        out.error = text::arg(text::translate("PlatePose", "Нужно четыре угла номера (%1), отмечено %2"),
                              {cornerOrderText(), std::to_string(in.corners.size())});
        return out;
    }
    if (!(cam.width > 0) || !(cam.rows > 0) || !(cam.focalLength > 0) || !(cam.pitchH > 0) || !(cam.pitchV > 0)
        || !(cam.readPitchV > 0) || !finite(cam.focalLength) || !finite(cam.pitchH) || !finite(cam.pitchV)) {
        out.error = text::translate("PlatePose", "Камера не задана: нет разрешения, матрицы или фокусного расстояния");
        return out;
    }
    const PlateStandard& plate = in.plate;
    if (!(plate.widthM > 0) || !(plate.heightM > 0) || !finite(plate.widthM) || !finite(plate.heightM)) {
        out.error = text::translate("PlatePose", "У стандарта номера нет размеров");
        return out;
    }

    // Corners off the image were not clicked on it: a pose from them would be rated as if they were.
    const bool ownSize = in.imageWidth > 0 && in.imageRows > 0;
    if (const std::optional<std::string> off = cornerOutsideImage(in.corners, ownSize ? in.imageWidth : cam.width,
                                                                  ownSize ? in.imageRows : cam.rows)) {
        out.error = *off;
        return out;
    }

    // An image of another size is taken as the camera's frame scaled.
    if (in.imageWidth > 0 && in.imageRows > 0 && (in.imageWidth != cam.width || in.imageRows != cam.rows)) {
        out.scaleX = static_cast<double>(cam.width) / in.imageWidth;
        out.scaleY = static_cast<double>(cam.rows) / in.imageRows;
        const std::string frame = std::to_string(in.imageWidth) + "×" + std::to_string(in.imageRows);
        const std::string camera = std::to_string(cam.width) + "×" + std::to_string(cam.rows);
        if (std::fabs(out.scaleX - out.scaleY) > 1e-12)
            out.notes.push_back(text::arg(
                text::translate("PlatePose",
                                "Кадр %1 пересчитан к разрешению камеры %2 (×%3 по ширине, ×%4 по высоте)"),
                {frame, camera, formatTrimmed(out.scaleX, 4), formatTrimmed(out.scaleY, 4)}));
        else
            out.notes.push_back(text::arg(text::translate("PlatePose", "Кадр %1 пересчитан к разрешению камеры %2 (×%3)"),
                                          {frame, camera, formatTrimmed(out.scaleX, 4)}));
        if (std::fabs(out.scaleX / out.scaleY - 1) > aspectNoteFraction)
            out.notes.push_back(
                text::translate("PlatePose", "Соотношение сторон кадра не совпадает с камерой: проверьте разрешение"));
    }
    std::array<FramePixel, plateCornerCount> seen{};
    std::array<Vector2d, plateCornerCount> seenVec{};
    for (std::size_t i = 0; i < plateCornerCount; ++i) {
        seen[i] = {in.corners[i].x * out.scaleX, in.corners[i].y * out.scaleY};
        seenVec[i] = Vector2d(seen[i].x, seen[i].y);
    }
    if (const std::optional<std::string> fault = cornerFault(seenVec)) {
        out.error = *fault;
        return out;
    }

    Intrinsics K;
    K.fx = cam.focalLength / cam.pitchH;
    K.fy = cam.focalLength / cam.pitchV;
    K.cx = cam.width / 2.0;
    K.cy = cam.rows / 2.0;
    const std::array<Vector2d, plateCornerCount> plane = plateCorners(plate);
    std::array<Vector2d, plateCornerCount> image{};
    for (std::size_t i = 0; i < plateCornerCount; ++i)
        image[i] = K.normalised(seen[i]);

    const std::optional<Matrix3d> H = homography(plane, image);
    const std::optional<std::array<Matrix3d, 2>> rotations = H ? ippeRotations(*H) : std::nullopt;
    if (!rotations) {
        out.error = behindText();
        return out;
    }
    std::vector<Fit> fits;
    for (const Matrix3d& R : *rotations) {
        const std::optional<Vector3d> t = translationFor(R, plane, image);
        if (!t)
            continue;
        if (const std::optional<Fit> fit = refine(Pose{R, *t}, K, plane, seen))
            fits.push_back(*fit);
    }
    if (fits.empty()) {
        out.error = behindText();
        return out;
    }
    // Both starts may settle on one pose (to the refinement's own precision): one solution, not two.
    if (fits.size() == 2 && !((fits[0].pose.R - fits[1].pose.R).norm() > samePoseRotation))
        fits.pop_back();
    std::vector<PlateGeometry> geometries;
    std::vector<PoseCandidate> candidates;
    for (const Fit& fit : fits) {
        geometries.push_back(geometryOf(fit.pose, K, cam, plate));
        PoseCandidate c;
        // A fit keeps every corner at a positive depth (residuals refuses any other); stated anyway.
        c.cornersInFront = true;
        for (const Vector2d& P : plane)
            c.cornersInFront = c.cornersInFront && (fit.pose.R * Vector3d(P.x(), P.y(), 0) + fit.pose.t).z() > 0;
        c.along = geometries.back().along;
        c.heightAbovePlate = geometries.back().heightAbovePlate;
        c.reprojectionPx = fit.rmsPx;
        candidates.push_back(c);
    }
    const PoseChoice choice = choosePlatePose(candidates, plate.heightM);
    if (!choice.chosen) {
        // Cameras hang above the plates they read: corners that give only poses below the plate
        // are clicked wrong, or the plate is too small in the frame to tell.
        const bool anyInFront = std::any_of(candidates.begin(), candidates.end(),
                                            [](const PoseCandidate& c) { return c.cornersInFront && c.along > 0; });
        out.error = anyInFront ? text::translate("PlatePose", "По этим углам камера оказывается ниже номера: "
                                                              "проверьте отмеченные углы или возьмите кадр, "
                                                              "где номер крупнее")
                               : behindText();
        return out;
    }
    const std::size_t chosen = *choice.chosen;
    out.ambiguous = choice.ambiguous;
    out.otherReprojectionPx = fits[choice.other.value_or(chosen)].rmsPx;
    if (choice.other) {
        out.otherMeasured = geometries[*choice.other];
        out.otherPossible = poseIsPossible(candidates[*choice.other], plate.heightM);
    }
    const Pose& pose = fits[chosen].pose;
    out.reprojectionPx = fits[chosen].rmsPx;
    PlateGeometry& g = out.measured;
    g = geometries[chosen];

    // What half a pixel of click error does to each value: the pose's covariance from the
    // reprojection Jacobian, carried to the value through its own derivative.
    Eigen::Matrix<double, 8, 6> J;
    Eigen::Matrix<double, 8, 1> rp, rm;
    bool jacobianOk = true;
    const auto step = [&](int j) {
        Eigen::Matrix<double, 6, 1> d = Eigen::Matrix<double, 6, 1>::Zero();
        d(j) = j < 3 ? 1e-6 : 1e-6 * std::max(pose.t.norm(), 1e-3);
        return d;
    };
    for (int j = 0; j < 6 && jacobianOk; ++j) {
        const Eigen::Matrix<double, 6, 1> d = step(j);
        jacobianOk = residuals(moved(pose, d), K, plane, seen, rp) && residuals(moved(pose, -d), K, plane, seen, rm);
        if (jacobianOk)
            J.col(j) = (rp - rm) / (2 * d.norm());
    }
    // Vertical, horizontal, slant, height, along, offset, tilt, roll.
    constexpr int valueCount = 8;
    std::array<double, valueCount> twoSigmas{};
    if (jacobianOk) {
        const Eigen::Matrix<double, 6, 6> info = J.transpose() * J;
        const Eigen::FullPivLU<Eigen::Matrix<double, 6, 6>> lu(info);
        if (lu.isInvertible()) {
            const Eigen::Matrix<double, 6, 6> cov = plateClickNoisePx * plateClickNoisePx * lu.inverse();
            Eigen::Matrix<double, 6, valueCount> grad;
            for (int j = 0; j < 6; ++j) {
                const Eigen::Matrix<double, 6, 1> d = step(j);
                const PlateGeometry up = geometryOf(moved(pose, d), K, cam, plate);
                const PlateGeometry down = geometryOf(moved(pose, -d), K, cam, plate);
                const double span = 2 * d.norm();
                grad(j, 0) = (up.verticalDeg - down.verticalDeg) / span;
                grad(j, 1) = wrapDeg(up.horizontalDeg - down.horizontalDeg) / span;
                grad(j, 2) = (up.slant - down.slant) / span;
                grad(j, 3) = (up.heightAbovePlate - down.heightAbovePlate) / span;
                grad(j, 4) = (up.along - down.along) / span;
                grad(j, 5) = (up.offset - down.offset) / span;
                grad(j, 6) = (up.tiltDeg - down.tiltDeg) / span;
                grad(j, 7) = wrapDeg(up.rollDeg - down.rollDeg) / span;
            }
            for (int k = 0; k < valueCount; ++k)
                twoSigmas[static_cast<std::size_t>(k)] = 2 * std::sqrt(std::max(grad.col(k).dot(cov * grad.col(k)), 0.0));
        }
    }
    if (!std::all_of(twoSigmas.begin(), twoSigmas.end(), [](double s) { return finite(s); }))
        twoSigmas.fill(0);
    out.verticalUncertaintyDeg = twoSigmas[0];
    out.horizontalUncertaintyDeg = twoSigmas[1];
    out.slantUncertainty = twoSigmas[2];
    out.heightUncertainty = twoSigmas[3];
    out.alongUncertainty = twoSigmas[4];
    out.offsetUncertainty = twoSigmas[5];
    out.tiltUncertaintyDeg = twoSigmas[6];
    out.rollUncertaintyDeg = twoSigmas[7];
    out.verticalImprecise = out.verticalUncertaintyDeg > plateVerticalToleranceDeg;
    out.horizontalImprecise = out.horizontalUncertaintyDeg > plateHorizontalToleranceDeg;
    out.slantImprecise = out.slantUncertainty > plateSlantToleranceFraction * g.slant;
    out.heightImprecise = out.heightUncertainty
                          > std::max(plateHeightToleranceFraction * std::fabs(g.heightAbovePlate), plateHeightToleranceM);
    out.alongImprecise = out.alongUncertainty > plateSlantToleranceFraction * g.slant;
    out.offsetImprecise = out.offsetUncertainty > plateSlantToleranceFraction * g.slant;
    out.tiltImprecise = out.tiltUncertaintyDeg > plateTiltToleranceDeg;
    out.rollImprecise = out.rollUncertaintyDeg > plateRollToleranceDeg;
    for (std::size_t i = 0; i < plateCornerCount; ++i) {
        const Vector3d X = pose.R * Vector3d(plane[i].x(), plane[i].y(), 0) + pose.t;
        if (!(X.z() > 0)) {
            out.error = behindText();
            return out;
        }
        out.fitted[i] = K.pixel(Vector2d(X.x() / X.z(), X.y() / X.z()));
        if (!finite(out.fitted[i].x) || !finite(out.fitted[i].y)) {
            out.error = behindText();
            return out;
        }
    }
    if (!allFinite(g) || !finite(out.reprojectionPx) || !finite(out.otherReprojectionPx)) {
        out.error = text::translate("PlatePose", "Положение номера по этим углам не находится: проверьте отмеченные углы");
        return out;
    }
    out.ok = true;
    return out;
}

// ---- the whole check ----

namespace {

// The per-point rules a frame can measure: blur needs the motion, the frames rule the track.
// The angles keep their side in the table, but a plate seen 30° to the left is read as badly as
// one 30° to the right: the rules take their sizes, as the checks do.
std::optional<double> measuredValue(RuleId id, const PlateGeometry& g, const std::optional<double>& offsetM,
                                    const std::optional<HeadlightBeam>& headlights)
{
    switch (id) {
    case RuleId::minCharPx: return g.charPx;
    case RuleId::minStrokePx: return g.strokePx;
    case RuleId::minHorizontalStrokeRows: return g.horizontalStrokeRows;
    case RuleId::minPlatePx:
    case RuleId::minPlatePxInterlaced: return g.platePx;
    case RuleId::minPlateHeightPx: return g.plateHeightPx;
    case RuleId::minPlateShare:
    case RuleId::maxPlateShare: return g.plateShare;
    case RuleId::minPpm: return g.ppm;
    case RuleId::maxVerticalDeg: return std::fabs(g.verticalDeg);
    case RuleId::maxHorizontalDeg: return std::fabs(g.horizontalDeg);
    case RuleId::maxAngleSumDeg: return std::fabs(g.verticalDeg) + std::fabs(g.horizontalDeg);
    case RuleId::maxObservationDeg:
        if (offsetM && g.slant > 0)
            return std::atan(*offsetM / g.slant) * degreesPerRadian;
        return std::nullopt;
    case RuleId::minAboveHeadlightsDeg:
        if (headlights)
            return aboveHeadlightsDeg(*headlights, g.heightAbovePlate, g.groundDistance);
        return std::nullopt;
    default: return std::nullopt;
    }
}

PlateGeometry planGeometry(const CheckPoint& p, const CalcRecord& r)
{
    PlateGeometry g;
    g.platePx = p.platePx;
    g.charPx = p.charPx;
    g.strokePx = p.strokePx;
    g.plateHeightPx = p.plateHeightPx;
    g.horizontalStrokeRows = p.horizontalStrokeRows;
    g.plateShare = p.plateShare;
    g.ppm = p.ppm;
    g.slant = p.slant;
    g.heightAbovePlate = r.HStand;
    g.along = p.along;
    g.offset = r.h;
    g.groundDistance = p.d;
    g.verticalDeg = p.verticalDeg;
    g.horizontalDeg = p.horizontalDeg;
    // The plan aims through the optimum point, L away on the ground, with no roll.
    g.tiltDeg = std::atan2(r.HStand, r.L) * degreesPerRadian;
    g.rollDeg = 0;
    return g;
}

// A value as the table shows it: a roll of -0.01 reads "0.0", not "-0.0".
std::string valueText(double value, int decimals)
{
    std::string text = formatFixed(value, decimals);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// A signed difference: "+1.5", "-0.3", and "0.0" (never "-0.0" or "+0.0").
std::string differenceText(double diff, int decimals)
{
    std::string text = formatFixed(diff, decimals);
    const bool zero = text.find_first_not_of("-0.") == std::string::npos;
    if (zero)
        return text.front() == '-' ? text.substr(1) : text;
    return text.front() == '-' ? text : "+" + text;
}

}  // namespace

CheckStatus FrameVerification::worstStatus() const
{
    CheckStatus worst = CheckStatus::pass;
    for (const VerifyRule& r : rules)
        worst = std::max(worst, r.status);
    return worst;
}

FrameVerification verifyFrame(const CalcRecord& computed, const CalcRecord& typed, const CheckSettings& settings,
                              const std::vector<FramePixel>& corners, int imageWidth, int imageRows)
{
    FrameVerification v;
    const std::optional<InstalledCamera> cam = installedCamera(computed, typed, settings);
    if (!cam) {
        v.pose.error = text::translate("PlatePose", "Камера не задана: нет разрешения, матрицы или фокусного расстояния");
        return v;
    }
    PlatePoseInput in;
    in.camera = *cam;
    in.plate = settings.plate;
    in.corners = corners;
    in.imageWidth = imageWidth;
    in.imageRows = imageRows;
    v.pose = solvePlatePose(in);
    if (!v.pose.ok)
        return v;
    const PlateGeometry& g = v.pose.measured;

    // The plan's track at the same distance from the pole on the ground.
    const double h = computed.h;
    const double d = g.groundDistance;
    if (d >= h && finite(d)) {
        const double a = std::sqrt(std::max((d - h) * (d + h), 0.0));
        if (const std::optional<CheckPoint> p = planPointAt(computed, typed, settings, a))
            v.plan = planGeometry(*p, computed);
    }

    std::optional<double> offsetM;
    if (settings.illuminatorOffsetM && finite(*settings.illuminatorOffsetM) && *settings.illuminatorOffsetM >= 0)
        offsetM = settings.illuminatorOffsetM;
    std::optional<HeadlightBeam> headlights;
    if (settings.plateSide == PlateSide::front)
        headlights = settings.headlights;
    for (std::size_t i = 0; i < profileRuleCount; ++i) {
        const RuleId id = static_cast<RuleId>(i);
        const std::optional<RuleLimit>& limit = settings.profile.rule(id);
        if (!limit || !ruleRated(settings.profile, id, cam->scan))
            continue;
        const std::optional<double> value = measuredValue(id, g, offsetM, headlights);
        if (!value)
            continue;
        VerifyRule rule;
        rule.id = id;
        rule.value = *value;
        rule.limit = limit->limit;
        rule.ideal = limit->ideal;
        rule.status = rateValue(*value, *limit, ruleInfo(id).sense);
        rule.ambiguous = v.pose.ambiguous && (id == RuleId::maxHorizontalDeg || id == RuleId::maxAngleSumDeg);
        if (v.plan) {
            rule.planValue = measuredValue(id, *v.plan, offsetM, headlights);
            if (rule.planValue)
                rule.planStatus = rateValue(*rule.planValue, *limit, ruleInfo(id).sense);
        }
        v.rules.push_back(rule);
    }
    return v;
}

std::vector<VerifyRow> verifyRows(const FrameVerification& v)
{
    std::vector<VerifyRow> rows;
    if (!v.pose.ok)
        return rows;
    const PlateGeometry& m = v.pose.measured;
    const std::optional<PlateGeometry>& p = v.plan;
    const char* const px = KADRION_TR_NOOP("PlatePose", "пикс");
    const char* const metres = KADRION_TR_NOOP("PlatePose", "м");
    const char* const deg = KADRION_TR_NOOP("PlatePose", "°");
    // An ambiguous value says so; an imprecise one gives its uncertainty.
    // `label` and `unit` are "PlatePose" source texts.
    const auto add = [&](const char* label, const char* unit, int decimals, double PlateGeometry::*field,
                         bool ambiguous = false, std::optional<double> uncertainty = std::nullopt) {
        VerifyRow row;
        row.label = shown(label);
        row.unit = shown(unit);
        row.measured = valueText(m.*field, decimals);
        if (ambiguous)
            row.measured += " (" + shown(ambiguousText) + ")";
        else if (uncertainty)
            row.measured += " (±" + formatFixed(*uncertainty, decimals) + ")";
        if (p) {
            row.plan = valueText((*p).*field, decimals);
            // A mirror-ambiguous value (the offset, the horizontal angle) is compared by its magnitude.
            const double measured = ambiguous ? std::fabs(m.*field) : m.*field;
            const double planned = ambiguous ? std::fabs((*p).*field) : (*p).*field;
            const double diff = measured - planned;
            row.difference = differenceText(diff, decimals);
            const bool angle = std::string_view(unit) == deg;
            row.farFromPlan = std::fabs(diff) > planMismatchShare * std::fabs(planned)
                              && (!angle || std::fabs(diff) > planMismatchDeg);
        }
        rows.push_back(row);
    };
    add(KADRION_TR_NOOP("PlatePose", "Ширина номера"), px, 1, &PlateGeometry::platePx);
    add(KADRION_TR_NOOP("PlatePose", "Высота символа"), px, 1, &PlateGeometry::charPx);
    const PlatePose& pose = v.pose;
    add(KADRION_TR_NOOP("PlatePose", "Расстояние до номера"), metres, 2, &PlateGeometry::slant, false,
        pose.slantImprecise ? std::optional<double>(pose.slantUncertainty) : std::nullopt);
    add(KADRION_TR_NOOP("PlatePose", "Высота камеры над номером"), metres, 2, &PlateGeometry::heightAbovePlate, false,
        pose.heightImprecise ? std::optional<double>(pose.heightUncertainty) : std::nullopt);
    add(KADRION_TR_NOOP("PlatePose", "Расстояние вдоль дороги"), metres, 2, &PlateGeometry::along, false,
        pose.alongImprecise ? std::optional<double>(pose.alongUncertainty) : std::nullopt);
    add(KADRION_TR_NOOP("PlatePose", "Смещение поперёк дороги"), metres, 2, &PlateGeometry::offset, v.pose.ambiguous,
        pose.offsetImprecise ? std::optional<double>(pose.offsetUncertainty) : std::nullopt);
    add(KADRION_TR_NOOP("PlatePose", "Угол по вертикали"), deg, 1, &PlateGeometry::verticalDeg, false,
        pose.verticalImprecise ? std::optional<double>(pose.verticalUncertaintyDeg) : std::nullopt);
    add(KADRION_TR_NOOP("PlatePose", "Угол по горизонтали"), deg, 1, &PlateGeometry::horizontalDeg, pose.ambiguous,
        pose.horizontalImprecise ? std::optional<double>(pose.horizontalUncertaintyDeg) : std::nullopt);
    add(KADRION_TR_NOOP("PlatePose", "Наклон камеры"), deg, 1, &PlateGeometry::tiltDeg, false,
        pose.tiltImprecise ? std::optional<double>(pose.tiltUncertaintyDeg) : std::nullopt);
    add(KADRION_TR_NOOP("PlatePose", "Завал горизонта"), deg, 1, &PlateGeometry::rollDeg, false,
        pose.rollImprecise ? std::optional<double>(pose.rollUncertaintyDeg) : std::nullopt);
    VerifyRow err;
    err.label = text::translate("PlatePose", "Ошибка по углам");
    err.unit = text::translate("PlatePose", "пикс");
    err.measured = formatFixed(v.pose.reprojectionPx, 2);
    rows.push_back(err);
    for (const VerifyRule& r : v.rules) {
        const RuleInfo& info = ruleInfo(r.id);
        VerifyRow row;
        row.label = text::arg(info.sense == RuleSense::atLeast ? text::translate("PlatePose", "Правило «%1» ≥ %2")
                                                               : text::translate("PlatePose", "Правило «%1» ≤ %2"),
                              {shownCheckText(info.label), formatTrimmed(r.limit, info.decimals + 1)});
        row.unit = shownCheckText(info.unit);
        row.measured = valueText(r.value, info.decimals);
        if (r.ambiguous)
            row.measured += " (" + shown(ambiguousText) + ")";
        if (r.planValue) {
            row.plan = valueText(*r.planValue, info.decimals);
            row.difference = differenceText(r.value - *r.planValue, info.decimals);
        }
        row.status = r.status;
        rows.push_back(row);
    }
    return rows;
}

}  // namespace kadrion
