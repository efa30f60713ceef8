#include "chart/projection.hpp"

#include "astronomy/simulation_clock.hpp"
#include "astronomy/unit_vector.hpp"
#include "settings/settings.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace chart {

namespace {

// The rotations, angles in radians.
void siderealRotation(double out[9], double tau)
{
    const double c = std::cos(tau), s = std::sin(tau);
    const double m[9] = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
    std::copy(m, m + 9, out);
}

void latitudeRotation(double out[9], double kappa)
{
    const double c = std::cos(kappa), s = std::sin(kappa);
    const double m[9] = {c, 0.0, -s, 0.0, 1.0, 0.0, s, 0.0, c};
    std::copy(m, m + 9, out);
}

void azimuthRotation(double out[9], double psi)
{
    const double c = std::cos(psi), s = std::sin(psi);
    const double m[9] = {c, -s, 0.0, s, c, 0.0, 0.0, 0.0, 1.0};
    std::copy(m, m + 9, out);
}

void tiltRotation(double out[9], double omega)
{
    const double c = std::cos(omega), s = std::sin(omega);
    const double m[9] = {c, 0.0, s, 0.0, 1.0, 0.0, -s, 0.0, c};
    std::copy(m, m + 9, out);
}

// Offset from the centre of a view-frame vector, and the three-way result.
int placeInArea(const RenderContext& context, const double w[3], double rho, int& x, int& y)
{
    // The direction theta = atan2(w1, w0) is needed only as its sine and cosine: the horizontal part of w,
    // normalised, gives both without the three transcendental calls (this runs once per star and grid pel).
    double sinTheta = 0.0, cosTheta = 1.0;
    if (w[0] != 0.0 || w[1] != 0.0) {
        const double horizontal = std::sqrt(w[0] * w[0] + w[1] * w[1]);
        sinTheta = w[1] / horizontal;
        cosTheta = w[0] / horizontal;
    }
    const double dx = sinTheta * rho * context.scaleX;
    const double dy = cosTheta * rho * context.scaleY;
    const double cx = context.width * 0.5;
    const double cy = context.height * 0.5;
    int result = insideArea;
    if (std::fabs(dx) + 0.1 > cx || std::fabs(dy) + 0.1 > cy)
        result = outsideArea;
    x = static_cast<int>(cx + dx);
    y = static_cast<int>(cy + dy);
    return result;
}

constexpr double behindLimit = -0.0002;
// Within about 0.8 degrees of the view direction.
constexpr double nearCentre = 0.9999;

// The unit vectors of the directions the last frame projected, in the order it asked for them. A frame asks
// for the same stars and grid points in the same order as the one before, so each is found at its place in
// the sequence and its sines and cosines, most of a frame's arithmetic, are not computed again.
// Inputs are compared bit for bit, so the vectors are exactly those computed afresh. One sequence per
// thread: the paint and print threads project at the same time.
class DirectionSequence {
  public:
    void restart() { next_ = 0; }

    // (cos p cos q, sin p cos q, sin q).
    void unitVector(double p, double q, double v[3])
    {
        const std::uint64_t pBits = std::bit_cast<std::uint64_t>(p);
        const std::uint64_t qBits = std::bit_cast<std::uint64_t>(q);
        if (next_ < entries_.size()) {
            Entry& entry = entries_[next_++];
            if (entry.p != pBits || entry.q != qBits)
                entry = make(pBits, qBits, p, q);
            std::copy(entry.v, entry.v + 3, v);
            return;
        }
        const Entry entry = make(pBits, qBits, p, q);
        std::copy(entry.v, entry.v + 3, v);
        // Beyond a frame's worth the directions are computed without being kept.
        if (entries_.size() < capacity) {
            entries_.push_back(entry);
            ++next_;
        }
    }

  private:
    struct Entry {
        std::uint64_t p;
        std::uint64_t q;
        double v[3];
    };
    static constexpr std::size_t capacity = 1 << 16;

    static Entry make(std::uint64_t pBits, std::uint64_t qBits, double p, double q)
    {
        const UnitVector u = equatorialUnitVector(p, q);
        return {pBits, qBits, {u.v[0], u.v[1], u.v[2]}};
    }

    std::vector<Entry> entries_;
    std::size_t next_ = 0;
};

thread_local DirectionSequence directions;

} // namespace

void buildMatrices(RenderContext& context)
{
    directions.restart();
    double s[9], l[9], z[9], temporary[9], horizon[9];
    siderealRotation(s, context.clock->siderealTime() * pi / 12.0);
    latitudeRotation(l, (90.0 - context.settings->latitude()) * pi / 180.0);
    azimuthRotation(z, context.settings->azimuth() * pi / 180.0);
    tiltRotation(context.horizonToView, (90.0 - context.settings->altitude()) * pi / 180.0);
    multiplyMatrices(horizon, l, s);
    multiplyMatrices(temporary, z, horizon);
    multiplyMatrices(context.equatorialToView, context.horizonToView, temporary);
}

int projectVector(const RenderContext& context, const double v[3], int& x, int& y)
{
    // The distance from the view direction first: about half the sky lies behind the viewer and needs no
    // more. Each part is the same sum as in multiplyMatrixVector.
    const double* m = context.equatorialToView;
    double w[3];
    w[2] = m[6] * v[0] + m[7] * v[1] + m[8] * v[2];
    // Written so that a position that is no number (a damaged catalogue) counts as behind the viewer too.
    if (!(w[2] >= behindLimit))
        return behindViewer;
    w[0] = m[0] * v[0] + m[1] * v[1] + m[2] * v[2];
    w[1] = m[3] * v[0] + m[4] * v[1] + m[5] * v[2];
    const double rho = w[2] > 1.0 ? 0.0 : std::acos(w[2]);
    return placeInArea(context, w, rho, x, y);
}

bool projectInside(const RenderContext& context, const double v[3], int& x, int& y)
{
    const double* m = context.equatorialToView;
    double w[3];
    w[2] = m[6] * v[0] + m[7] * v[1] + m[8] * v[2];
    if (!(w[2] >= behindLimit))
        return false;
    w[0] = m[0] * v[0] + m[1] * v[1] + m[2] * v[2];
    w[1] = m[3] * v[0] + m[4] * v[1] + m[5] * v[2];
    if (w[2] <= nearCentre) {
        // The offset from the centre is |w1| rho / sin(rho) across and |w0| rho / sin(rho) up, and rho is at
        // least sin(rho): a point whose |w1| or |w0| alone carries it past the edge (by far more than
        // rounding) lies outside, without the arc cosine. Near the centre the rounding of w weighs too much.
        constexpr double margin = 1.0 - 1e-9;
        if (std::fabs(w[1]) * context.scaleX * margin + 0.1 > context.width * 0.5 ||
            std::fabs(w[0]) * context.scaleY * margin + 0.1 > context.height * 0.5)
            return false;
    }
    const double rho = w[2] > 1.0 ? 0.0 : std::acos(w[2]);
    return placeInArea(context, w, rho, x, y) == insideArea;
}

int project(const RenderContext& context, double rightAscension, double declination, int& x, int& y)
{
    double v[3];
    directions.unitVector(rightAscension, declination, v);
    return projectVector(context, v, x, y);
}

int projectHorizontal(const RenderContext& context, double azimuth, double altitude, int& x, int& y)
{
    const double a = azimuth - context.settings->azimuth() * pi / 180.0;
    double v[3];
    directions.unitVector(a, altitude, v);
    v[0] = -v[0]; // exactly -cos a cos alt
    double w[3];
    multiplyMatrixVector(w, context.horizonToView, v);
    double rho;
    if (w[2] > 1.0)
        rho = 0.0;
    else if (w[2] < -1.0)
        rho = pi;
    else
        rho = std::acos(w[2]);
    const int result = placeInArea(context, w, rho, x, y);
    return w[2] < behindLimit ? behindViewer : result;
}

void unproject(const FrameGeometry& frame, const IPoint& point, double& azimuth, double& altitude)
{
    // No frame yet (scales 0): every point counts as the centre.
    const double dx = frame.scaleX > 0.0 ? (point.x - (frame.width * 0.5 - 0.5)) / frame.scaleX : 0.0;
    const double dy = frame.scaleY > 0.0 ? (point.y - (frame.height * 0.5 - 0.5)) / frame.scaleY : 0.0;
    const double rho = std::sqrt(dx * dx + dy * dy);
    double v[3] = {0.0, 0.0, 1.0};
    if (rho != 0.0) {
        const double k = std::sin(rho) / rho;
        v[0] = dy * k;
        v[1] = dx * k;
        v[2] = std::cos(rho);
    }
    double inverse[9], u[3];
    invertMatrix(inverse, frame.horizonToView);
    multiplyMatrixVector(u, inverse, v);
    // Rounding may carry the vertical part just past 1.
    altitude = std::asin(std::fmax(-1.0, std::fmin(1.0, u[2])));
    double az = (u[0] == 0.0 && u[1] == 0.0) ? 0.0 : std::atan2(u[1], -u[0]);
    az += frame.viewAzimuth * pi / 180.0;
    while (az < 0.0)
        az += pi + pi;
    while (az >= pi + pi)
        az -= pi + pi;
    azimuth = az;
}

bool directionOf(double siderealTime, double latitude, double rightAscension, double declination,
                 int& altitudeDegrees, int& azimuthDegrees)
{
    double s[9], l[9], m[9];
    siderealRotation(s, siderealTime * pi / 12.0);
    latitudeRotation(l, (90.0 - latitude) * pi / 180.0);
    multiplyMatrices(m, l, s);
    const double cosDec = std::cos(declination);
    const double v[3] = {std::cos(rightAscension) * cosDec, std::sin(rightAscension) * cosDec,
                         std::sin(declination)};
    double u[3];
    multiplyMatrixVector(u, m, v);
    // A damaged catalogue position gives no direction; turned into whole degrees it would be undefined.
    if (!std::isfinite(u[0]) || !std::isfinite(u[1]) || !std::isfinite(u[2]))
        return false;
    if (u[2] < -1.0)
        altitudeDegrees = -90;
    else if (u[2] > 1.0)
        altitudeDegrees = 90;
    else
        altitudeDegrees = 90 - static_cast<int>(std::acos(u[2]) * 180.0 / pi + 0.5);
    const double a = (u[0] == 0.0 && u[1] == 0.0) ? 0.0 : std::atan2(u[1], u[0]) * 180.0 / pi;
    azimuthDegrees = static_cast<int>(180.5 - a);
    return true;
}

} // namespace chart

void multiplyMatrices(double out[9], const double a[9], const double b[9])
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
}

void invertMatrix(double out[9], const double m[9])
{
    const double det = m[0] * m[4] * m[8] + m[1] * m[5] * m[6] + m[2] * m[3] * m[7] - m[2] * m[4] * m[6] -
                       m[0] * m[5] * m[7] - m[1] * m[3] * m[8];
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            out[3 * j + i] = (m[3 * i1 + j1] * m[3 * i2 + j2] - m[3 * i1 + j2] * m[3 * i2 + j1]) / det;
        }
    }
}
