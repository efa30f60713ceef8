#pragma once
// The chart's azimuthal equidistant projection and its 3x3 matrix helpers. Everything here works on a
// RenderContext or on plain values, so it serves the screen and the printed page alike and needs no
// window.
#include "chart/render_context.hpp"
#include "platform/igeometry.hpp"

namespace chart {

// The chart's value of pi, used for every angle conversion of the chart (not the full double value).
inline constexpr double pi = 3.1415926536;

// Projection results.
enum ProjectionResult : int {
    behindViewer = -1,
    outsideArea = 0, // in front of the viewer, beyond the drawing area; the point is still given
    insideArea = 1,
};

// Writes equatorialToView and horizonToView of `context` from its clock's sidereal time and its
// settings' latitude and view direction.
void buildMatrices(RenderContext& context);

// Right ascension and declination (radians) to a point of the drawing area; x and y are left alone when
// the result is behindViewer.
int project(const RenderContext& context, double rightAscension, double declination, int& x, int& y);

// The same for a position given as its equatorial unit vector (cos ra cos dec, sin ra cos dec, sin dec): the
// stars' vectors are made once, when the database is loaded.
int projectVector(const RenderContext& context, const double v[3], int& x, int& y);

// Whether the position of unit vector `v` projects inside the drawing area (projectVector's insideArea), and
// there its point; x and y are left alone otherwise. Quicker than projectVector for positions beyond the
// area's edges, for the layers that draw only what lies inside.
bool projectInside(const RenderContext& context, const double v[3], int& x, int& y);

// Azimuth (from north through east) and altitude (radians) to a point of the drawing area; x and y are
// written in every case, also behind the viewer.
int projectHorizontal(const RenderContext& context, double azimuth, double altitude, int& x, int& y);

// What the inverse projection needs of a frame.
struct FrameGeometry {
    int width = 0;
    int height = 0;
    double scaleX = 0.0;
    double scaleY = 0.0;
    double viewAzimuth = 0.0; // whole degrees
    double horizonToView[9] = {};
};

// A point of the drawing area (origin bottom left) back to azimuth in 0 <= az < 2 pi and altitude in
// -pi/2 .. pi/2, radians.
void unproject(const FrameGeometry& frame, const IPoint& point, double& azimuth, double& altitude);

// The view direction, in whole degrees, that looks at right ascension and declination (radians) at the
// given local sidereal time (hours) and site latitude (degrees). The azimuth lies in 0..360. False, with
// nothing written, for a position that is no number.
bool directionOf(double siderealTime, double latitude, double rightAscension, double declination,
                 int& altitudeDegrees, int& azimuthDegrees);

} // namespace chart

// out = M v. Inline: it runs once for every star and grid point of a frame.
inline void multiplyMatrixVector(double out[3], const double m[9], const double v[3])
{
    for (int i = 0; i < 3; ++i)
        out[i] = m[3 * i] * v[0] + m[3 * i + 1] * v[1] + m[3 * i + 2] * v[2];
}
// out = A B; out must be neither A nor B.
void multiplyMatrices(double out[9], const double a[9], const double b[9]);
// out = adjugate of M over its determinant; M must be invertible (the chart only inverts rotations).
void invertMatrix(double out[9], const double m[9]);
