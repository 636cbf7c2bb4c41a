// SPDX-License-Identifier: GPL-3.0-or-later
// The installed camera's pinhole projection, shared by the checks' parts (not part of the public
// interface): road points in the camera's frame, on the sensor and in read pixels, and the image
// of a plate moving along the road.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "calc_record.h"
#include "check_camera.h"
#include "numeric.h"
#include "units.h"

namespace kadrion::check_detail {

// ---- geometry ----

struct Vec3 {
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline double dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 scaled(Vec3 a, double k)
{
    return {a.x * k, a.y * k, a.z * k};
}
inline std::optional<Vec3> normalised(Vec3 a)
{
    const double n = std::sqrt(dot(a, a));
    if (!(n > 0) || !std::isfinite(n))
        return std::nullopt;
    return scaled(a, 1.0 / n);
}

// a of the optimum point O = (sqrt(L^2 - h^2), h, 0); (L - h)(L + h) cannot overflow.
inline double optimumAlong(const CalcRecord& r)
{
    return std::sqrt(std::max((r.L - r.h) * (r.L + r.h), 0.0));
}

// A point in the camera's frame: sensor coordinates (metres, right and up) and depth.
struct Seen {
    double x = 0, y = 0, z = 0;
    bool inFront() const { return z > 0; }
};

// The installed camera on its pole, aimed along the axis through the optimum point, no roll.
// Road axes: x along the road, y across it towards the track, z up.
class Camera {
public:
    double focal() const { return F_; }
    static std::optional<Camera> aim(const CalcRecord& r, const InstalledCamera& cam)
    {
        Camera c;
        c.C_ = {0, 0, r.HStand};
        const Vec3 O{optimumAlong(r), r.h, 0};
        const std::optional<Vec3> axis = normalised(O - c.C_);
        if (!axis)
            return std::nullopt;
        const std::optional<Vec3> right = normalised(cross(*axis, Vec3{0, 0, 1}));
        if (!right)
            return std::nullopt;
        c.c_ = *axis;
        c.r_ = *right;
        c.u_ = cross(c.r_, c.c_);
        c.F_ = cam.focalLength;
        c.pitchH_ = cam.pitchH;
        c.pitchV_ = cam.pitchV;
        c.readPitchV_ = cam.readPitchV;
        c.W_ = cam.width;
        c.rows_ = cam.rows;
        c.H_ = r.HStand;
        return c;
    }

    Seen see(Vec3 X) const
    {
        const Vec3 v = X - C_;
        const double z = dot(v, c_);
        return {F_ * dot(v, r_) / z, F_ * dot(v, u_) / z, z};
    }
    double depth(Vec3 X) const { return dot(X - C_, c_); }
    // Distance between two seen points in read pixels; empty unless both are in front.
    std::optional<double> readDistance(Vec3 A, Vec3 B) const
    {
        const Seen a = see(A);
        const Seen b = see(B);
        if (!a.inFront() || !b.inFront())
            return std::nullopt;
        return finiteOrEmpty(std::hypot((a.x - b.x) / pitchH_, (a.y - b.y) / readPitchV_));
    }
    // Rows read between the images of A and B (their vertical distance only); empty unless both
    // are in front.
    std::optional<double> readRows(Vec3 A, Vec3 B) const
    {
        const Seen a = see(A);
        const Seen b = see(B);
        if (!a.inFront() || !b.inFront())
            return std::nullopt;
        return finiteOrEmpty(std::fabs(a.y - b.y) / readPitchV_);
    }
    bool onSensor(const Seen& s) const
    {
        if (!s.inFront())
            return false;
        const double px = frameX(s);
        const double py = frameY(s);
        return px >= 0 && px <= W_ && py >= 0 && py <= rows_;
    }
    double frameX(const Seen& s) const { return W_ / 2 + s.x / pitchH_; }
    double frameY(const Seen& s) const { return rows_ / 2 - s.y / pitchV_; }

    // The blur of a plate moving s metres towards the pole from X, in read pixels: the image
    // of the line X - s e is p(s) - p(0) = F s Q / (z0 (z0 + s e.c)), Q as below.
    struct Streak {
        double q = 0;       // |Q| in read pixels per metre of sensor... scaled below
        double z0 = 0;
        double ec = 0;
    };
    Streak streak(Vec3 X) const
    {
        const Vec3 e{-1, 0, 0};
        const Vec3 v = X - C_;
        const double z0 = dot(v, c_);
        const double ec = dot(e, c_);
        const double qx = (dot(e, r_) * z0 - dot(v, r_) * ec) / pitchH_;
        const double qy = (dot(e, u_) * z0 - dot(v, u_) * ec) / readPitchV_;
        return {std::hypot(qx, qy), z0, ec};
    }
    // The image velocity of X moving along the road towards the pole, read pixels (across, down)
    // per metre of travel: dp/ds at s = 0 is F Q / z0^2. Empty behind the lens.
    std::optional<std::pair<double, double>> imageRate(Vec3 X) const
    {
        const Vec3 e{-1, 0, 0};
        const Vec3 v = X - C_;
        const double z0 = dot(v, c_);
        if (!(z0 > 0))
            return std::nullopt;
        const double ec = dot(e, c_);
        const double k = F_ / (z0 * z0);
        const double qx = k * (dot(e, r_) * z0 - dot(v, r_) * ec) / pitchH_;
        const double qy = k * (dot(e, u_) * z0 - dot(v, u_) * ec) / readPitchV_;
        if (!std::isfinite(qx) || !std::isfinite(qy))
            return std::nullopt;
        return std::make_pair(qx, qy);
    }
    // The share of the frame's height between the images of A and B (their rows apart over all
    // rows, the same counted in frame rows or field rows); empty unless both are in front.
    std::optional<double> heightShare(Vec3 A, Vec3 B) const
    {
        const Seen a = see(A);
        const Seen b = see(B);
        if (!a.inFront() || !b.inFront())
            return std::nullopt;
        return finiteOrEmpty(std::fabs(a.y - b.y) / (rows_ * pitchV_));
    }
    // The angle of the segment from A to B against the frame's rows on the sensor, 0 to 90
    // degrees; empty unless both are in front and apart.
    std::optional<double> rowAngleDeg(Vec3 A, Vec3 B) const
    {
        const Seen a = see(A);
        const Seen b = see(B);
        if (!a.inFront() || !b.inFront())
            return std::nullopt;
        const double dx = std::fabs(a.x - b.x);
        const double dy = std::fabs(a.y - b.y);
        if (!(dx > 0 || dy > 0))
            return std::nullopt;
        return finiteOrEmpty(std::atan2(dy, dx) * degreesPerRadian);
    }
    // Read pixels swept over a travel of s metres; empty when the plate would pass the lens.
    std::optional<double> blurOver(const Streak& k, double s) const
    {
        const double z = k.z0 + s * k.ec;
        if (!(k.z0 > 0) || !(z > 0))
            return std::nullopt;
        return finiteOrEmpty(F_ * s * k.q / (k.z0 * z));
    }
    // The travel that sweeps `px` read pixels; empty when no travel does.
    std::optional<double> travelFor(const Streak& k, double px) const
    {
        const double den = F_ * k.q - px * k.z0 * k.ec;
        if (!(k.z0 > 0) || !(den > 0))
            return std::nullopt;
        return finiteOrEmpty(px * k.z0 * k.z0 / den);
    }

    // The places a in [from, to] on the track where the point base + (a, 0, 0) falls on the
    // sensor. Its camera coordinates are linear in a, so each frame edge is a linear bound on a.
    // Empty when there are none.
    std::optional<std::pair<double, double>> pointOnSensor(Vec3 base, double from, double to) const
    {
        const Vec3 v0 = base - C_;
        const Vec3 e{1, 0, 0};
        const double halfW = W_ / 2 * pitchH_ / F_;    // |x| <= halfW z on the sensor
        const double halfH = rows_ / 2 * pitchV_ / F_;
        double lo = from;
        double hi = to;
        // alpha + beta a <= 0
        const auto bound = [&](double alpha, double beta) { narrowToHalfPlane(alpha, beta, lo, hi); };
        const double z0 = dot(v0, c_), zs = dot(e, c_);
        const double x0 = dot(v0, r_), xs = dot(e, r_);
        const double y0 = dot(v0, u_), ys = dot(e, u_);
        bound(-z0, -zs);
        bound(x0 - halfW * z0, xs - halfW * zs);
        bound(-x0 - halfW * z0, -xs - halfW * zs);
        bound(y0 - halfH * z0, ys - halfH * zs);
        bound(-y0 - halfH * z0, -ys - halfH * zs);
        if (!(lo <= hi))
            return std::nullopt;
        return std::make_pair(lo, hi);
    }

    double F() const { return F_; }
    double H() const { return H_; }
    CameraAim aimed() const
    {
        const auto arr = [](Vec3 v) { return std::array<double, 3>{v.x, v.y, v.z}; };
        return CameraAim{arr(C_), arr(c_), arr(r_), arr(u_), W_ / 2 * pitchH_ / F_, rows_ / 2 * pitchV_ / F_};
    }
    // a of the place on the track y = h whose sight line is nearest the optical axis: the
    // largest cosine (z0 + a c.x) / sqrt(a^2 + h^2 + H^2) is at a = c.x (h^2 + H^2) / z0, with
    // z0 the depth of (0, h, 0). Empty when that place is behind the lens.
    std::optional<double> nearestAxis(double h) const
    {
        const double z0 = dot(Vec3{0, h, 0} - C_, c_);
        if (!(z0 > 0))
            return std::nullopt;
        return finiteOrEmpty(c_.x * (h * h + H_ * H_) / z0);
    }

private:
    Vec3 C_, c_, r_, u_;
    double F_ = 0, pitchH_ = 0, pitchV_ = 0, readPitchV_ = 0, W_ = 0, rows_ = 0, H_ = 0;
};


}  // namespace kadrion::check_detail
