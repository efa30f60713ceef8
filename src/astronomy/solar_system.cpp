/*
 * Computes where ten bodies stand in the sky, seen from the Earth, at a Julian date. A new date
 * first makes position solve the Earth's orbit, which also leaves behind the Sun's mean anomaly
 * for the lunar series; further bodies at the same date reuse these values. Control then branches
 * to the Sun, the Moon or a planet, whose own orbit is solved and combined with the Earth's place.
 * The branches for valid bodies end in a rotation from ecliptic to equatorial coordinates.
 */
#include "astronomy/solar_system.hpp"

#include "platform/iresource.hpp"
#include "resources/resource_ids.hpp"

#include <cmath>
#include <limits>

namespace {

using namespace resources;

// The value the orbit computations were made with; kept so that positions stay as they were.
constexpr double pi = 3.1415926536;

constexpr double elementEpoch = 2450480.5; // 1 February 1997, 0 h UT
constexpr double daysPerTropicalYear = 365.242191;
// Radians, about 0.2 seconds of arc, as the largest residual left in Kepler's equation.
constexpr double keplerTolerance = 1e-06;

// The lunar constants belong to this epoch, 2589 days before elementEpoch, so daysSinceEpoch must
// not be used with them.
constexpr double moonEpoch = 2447891.5; // 1990 January 0.0
constexpr double moonMeanLongitudeAtEpoch = 318.351648;
constexpr double moonDailyMotion = 13.1763966;
constexpr double moonPerigeeAtEpoch = 36.34041;
constexpr double moonPerigeeDailyMotion = 0.1114041;
constexpr double moonNodeAtEpoch = 318.510107;
constexpr double moonNodeDailyMotion = 0.0529539; // westward
// From here to nodeCorrection: amplitudes in degrees of the sine terms in moonPosition.
constexpr double evection = 1.2739;
constexpr double annualEquation = 0.1858;
constexpr double thirdCorrection = 0.37;
constexpr double equationOfCentre = 6.2886;
constexpr double fourthCorrection = 0.214;
constexpr double variation = 0.6583;
constexpr double nodeCorrection = 0.16;
// Cosine and sine of one angle; change both together, as with the obliquity below.
constexpr double cosMoonInclination = 0.995970321; // 5.145396 degrees
constexpr double sinMoonInclination = 0.089683442;

constexpr double cosObliquity = 0.9174640599; // 23.441884 degrees
constexpr double sinObliquity = 0.3978186757;

// Mean elements at elementEpoch. The perihelion is given as a longitude, so the mean anomaly is
// the planet's mean longitude minus it.
struct PlanetElements {
    double period;              // tropical years
    double longitudeAtEpoch;    // degrees
    double perihelionLongitude; // degrees
    double eccentricity;
    double semiMajorAxis; // AU
    double inclination;   // degrees
    double nodeLongitude; // degrees
};

// Row 0 is the Earth, rows 1-8 Mercury to Pluto.
constexpr PlanetElements planetElements[9] = {
    {1.00004, 131.28314, 102.8748, 0.0167397, 1.0, 0.0, 0.0},
    {0.240852, 215.95715, 77.453, 0.2056376, 0.3870972, 7.00511, 48.335},
    {0.615211, 276.51365, 131.799, 0.006792, 0.723332, 3.39474, 76.6898},
    {1.880932, 157.61229, 336.082, 0.0933375, 1.5237051, 1.84988, 49.5675},
    {11.863075, 305.93828, 15.7334, 0.0484322, 5.202375, 1.30463, 100.4711},
    {29.471362, 14.2653, 89.3714, 0.052749, 9.566272, 2.48525, 113.6365},
    {84.039492, 300.78979, 176.3353, 0.0433292, 19.30453, 0.7735, 74.1013},
    {164.79246, 298.59505, 3.865, 0.0097335, 30.276, 1.76867, 131.788},
    {246.77027, 234.94642, 224.8246, 0.2516416, 39.65954, 17.11909, 110.3917},
};

// Mercury to Pluto, the Sun, the Moon.
constexpr unsigned long bodyNameIds[10] = {
    string_id::mercuryName, string_id::venusName,  string_id::marsName,    string_id::jupiterName,
    string_id::saturnName,  string_id::uranusName, string_id::neptuneName, string_id::plutoName,
    string_id::sunName,     string_id::moonName,
};

double radians(double degrees)
{
    return degrees * pi / 180;
}

double degrees(double radians)
{
    return radians * 180 / pi;
}

} // namespace

double reduceDegrees(double value)
{
    // fmod is exact, so this equals stepping by 360 (each step is exact below 2^55) at any size.
    value = std::fmod(value, 360.0);
    // fmod keeps the sign of its argument: -390 arrives here as -30 and becomes 330.
    if (value < 0)
        value += 360.0;
    // A tiny negative value plus 360 rounds to 360.
    if (value >= 360.0)
        value = 0.0;
    return value;
}

SolarSystem::SolarSystem() : bodyCount(10), cachedJulianDate(std::numeric_limits<double>::quiet_NaN()) {}

IString SolarSystem::name(int i) const
{
    if (i < 0 || i >= bodyCount)
        return {};
    return IResourceLibrary().loadString(bodyNameIds[i]);
}

void SolarSystem::position(int i, double julianDate, double& rightAscension, double& declination)
{
    // NaN, the empty cache, differs from every date.
    if (!(julianDate == cachedJulianDate)) {
        // The date and the day count are set first because heliocentric reads daysSinceEpoch.
        cachedJulianDate = julianDate;
        daysSinceEpoch = julianDate - elementEpoch;
        heliocentric(0, earthLongitude, earthRadius);
    }

    // The Sun is seen opposite to the Earth's heliocentric direction, at ecliptic latitude 0.
    if (i == 8) {
        eclipticLongitudeToEquatorial(radians(earthLongitude + 180), rightAscension, declination);
        return;
    }
    if (i == 9) {
        moonPosition(rightAscension, declination);
        return;
    }
    if (i < 0 || i > 9) {
        rightAscension = 0.0;
        declination = 0.0;
        return;
    }

    // Bodies count from Mercury, but row 0 is the Earth: Mars, i = 2, uses row 3.
    const int k = i + 1;
    const PlanetElements& p = planetElements[k];
    double l;
    double r;
    heliocentric(k, l, r);
    const double u = radians(l - p.nodeLongitude);
    const double inclination = radians(p.inclination);
    const double psi = std::asin(std::sin(u) * std::sin(inclination));
    const double y = std::sin(u) * std::cos(inclination);
    double lp;
    // Projects the orbital longitude onto the ecliptic, measured from the node. With inclination 0
    // and u = 30 degrees, y is 0.5 and lp is the node plus 30.
    if (std::cos(u) == 0.0)
        lp = y >= 0 ? p.nodeLongitude + 90 : p.nodeLongitude - 90;
    else
        lp = p.nodeLongitude + degrees(std::atan2(y, std::cos(u)));
    const double rp = r * std::cos(psi);
    const double d = radians(earthLongitude - lp);

    double lambda;
    // Mercury and Venus stay nearer the Sun than the Earth, the others farther out. Each form
    // therefore has a divisor that keeps one sign, and the plain arctangent needs no quadrant
    // test. At d = 0 an inner planet is seen towards the Sun, at earthLongitude + 180, and an
    // outer one at lp.
    if (k <= 2)
        lambda =
            180 + earthLongitude + degrees(std::atan(rp * std::sin(d) / (earthRadius - rp * std::cos(d))));
    else
        lambda = degrees(std::atan(earthRadius * std::sin(d) / (earthRadius * std::cos(d) - rp))) + lp;
    lambda = reduceDegrees(lambda);
    const double beta =
        std::atan(rp * std::tan(psi) * std::sin(radians(lambda - lp)) / (earthRadius * std::sin(-d)));
    eclipticToEquatorial(radians(lambda), beta, rightAscension, declination);
}

void SolarSystem::heliocentric(int row, double& heliocentricLongitude, double& radius)
{
    const PlanetElements& p = planetElements[row];
    const double n = 360 * daysSinceEpoch / daysPerTropicalYear / p.period;
    // For the Earth at the epoch itself n is 0 and the anomaly is 131.28314 - 102.8748 = 28.40834
    // degrees.
    const double m = radians(reduceDegrees(n + p.longitudeAtEpoch - p.perihelionLongitude));
    const double e = p.eccentricity;

    double anomaly = m;
    double delta = anomaly - e * std::sin(anomaly) - m;
    // Newton's method, started at the mean anomaly. The largest eccentricity in the table is about
    // 0.25, so the divisor stays above 0.74.
    while (std::fabs(delta) > keplerTolerance) {
        anomaly = anomaly - delta / (1 - e * std::cos(anomaly));
        delta = anomaly - e * std::sin(anomaly) - m;
    }
    // The half-angle form gives -pi to pi: past half a turn the tangent is negative, and so is nu.
    const double nu = 2 * std::atan(std::sqrt((1 + e) / (1 - e)) * std::tan(anomaly / 2));

    heliocentricLongitude = degrees(nu) + p.perihelionLongitude;
    radius = p.semiMajorAxis * (1 - e * e) / (1 + e * std::cos(nu));
    // Only the Earth's row may store this; a planet's anomaly would spoil the Moon's position on
    // the next call with the same date.
    if (row == 0)
        sunMeanAnomaly = m;
}

// Relies on position having brought the Earth values to cachedJulianDate.
void SolarSystem::moonPosition(double& rightAscension, double& declination) const
{
    const double s = std::sin(sunMeanAnomaly);
    const double sunLongitude = earthLongitude + 180;
    const double days = cachedJulianDate - moonEpoch;

    const double l = reduceDegrees(moonDailyMotion * days + moonMeanLongitudeAtEpoch);
    const double mm = reduceDegrees(l - moonPerigeeDailyMotion * days - moonPerigeeAtEpoch);
    const double node = reduceDegrees(moonNodeAtEpoch - moonNodeDailyMotion * days);

    const double ev = evection * std::sin(radians(2 * (l - sunLongitude) - mm));
    const double ae = annualEquation * s;
    const double a3 = thirdCorrection * s;
    // The order matters: the next two terms need this corrected anomaly, and the variation after
    // them needs the corrected longitude.
    const double mmCorrected = mm + ev - ae - a3;
    const double ec = equationOfCentre * std::sin(radians(mmCorrected));
    const double a4 = fourthCorrection * std::sin(radians(2 * mmCorrected));
    const double lCorrected = l + ev + ec - ae + a4;
    const double v = variation * std::sin(radians(2 * (lCorrected - sunLongitude)));
    const double lTrue = lCorrected + v;
    const double nodeCorrected = node - nodeCorrection * s;

    const double x = radians(lTrue - nodeCorrected);
    // atan2 keeps the quadrant while projecting the orbit onto the ecliptic. The sum may exceed a
    // full turn, as only its sine and cosine are used.
    const double lambda = std::atan2(cosMoonInclination * std::sin(x), std::cos(x)) + radians(nodeCorrected);
    const double beta = std::asin(sinMoonInclination * std::sin(x));
    eclipticToEquatorial(lambda, beta, rightAscension, declination);
}

namespace {

// Rounding can push a sine just past 1, where asin would return NaN.
double clampUnit(double value)
{
    return value < -1.0 ? -1.0 : (value > 1.0 ? 1.0 : value);
}

} // namespace

void eclipticToEquatorial(double eclipticLongitude, double eclipticLatitude, double& rightAscension,
                          double& declination)
{
    const double sinLambda = std::sin(eclipticLongitude);
    const double cosLambda = std::cos(eclipticLongitude);
    const double sinBeta = std::sin(eclipticLatitude);
    const double cosBeta = std::cos(eclipticLatitude);
    // Both atan2 arguments are the direction's components divided by cosBeta, which is positive
    // between the ecliptic poles, so the quadrant is unchanged.
    const double y = sinLambda * cosObliquity - sinObliquity * sinBeta / cosBeta;
    if (cosLambda == 0.0)
        rightAscension = y >= 0 ? pi / 2 : -pi / 2;
    else
        rightAscension = std::atan2(y, cosLambda);
    declination = std::asin(clampUnit(cosBeta * sinObliquity * sinLambda + sinBeta * cosObliquity));
}

// The general rotation with latitude 0. Longitude pi / 2 gives the largest declination, the
// obliquity of about 23.44 degrees.
void eclipticLongitudeToEquatorial(double eclipticLongitude, double& rightAscension, double& declination)
{
    const double sinLambda = std::sin(eclipticLongitude);
    const double cosLambda = std::cos(eclipticLongitude);
    const double y = sinLambda * cosObliquity;
    if (cosLambda == 0.0)
        rightAscension = y >= 0 ? pi / 2 : -pi / 2;
    else
        rightAscension = std::atan2(y, cosLambda);
    declination = std::asin(clampUnit(sinObliquity * sinLambda));
}
