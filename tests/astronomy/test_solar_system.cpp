/*
 * Checks the positions of the planets, Sun and Moon in three ways: against almanac events, against
 * fixed properties of the coordinate conversions, and against an independent computation of the
 * same orbital model in the reference namespace. The almanac checks allow fractions of a degree,
 * because the model is approximate, while the recomputation has to agree to 1e-12 radians. One
 * SolarSystem object keeps results for its latest date, so tests also look at what a change of
 * date does to it.
 */
#include "astronomy/solar_system.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double pi = 3.1415926536; // the model's value
constexpr double degree = pi / 180;

// Julian dates (UT) of events as the almanacs give them.
constexpr double marchEquinox2000 = 2451623.8160;     // 2000-03-20 07:35
constexpr double juneSolstice2000 = 2451716.5750;     // 2000-06-21 01:48
constexpr double decemberSolstice2000 = 2451900.0674; // 2000-12-21 13:37
constexpr double fullMoon2000 = 2451564.6944;         // 2000-01-21 04:40, a total eclipse
constexpr double greatConjunction2020 = 2459205.2500; // 2020-12-21 18:00, Jupiter 0.1 deg from Saturn
constexpr double marsOpposition2003 = 2452880.2472;   // 2003-08-28 17:56
constexpr double venusElongation2020 = 2458933.4167;  // 2020-03-24 22:00, 46.1 deg east of the Sun

// The order is the body index that SolarSystem takes. The reference code relies on it too: i + 1
// picks the row of elements, and i < mars selects the planets inside the Earth's orbit.
enum { mercury, venus, mars, jupiter, saturn, uranus, neptune, pluto, sun, moon };

struct Equatorial {
    double ra;
    double dec;
};

// Besides returning the position this leaves the object's cached date and Sun anomaly at
// julianDate, which some tests use as its real effect.
Equatorial at(SolarSystem& solar, int body, double julianDate)
{
    Equatorial p{};
    solar.position(body, julianDate, p.ra, p.dec);
    return p;
}

double separation(const Equatorial& a, const Equatorial& b)
{
    const double c =
        std::sin(a.dec) * std::sin(b.dec) + std::cos(a.dec) * std::cos(b.dec) * std::cos(a.ra - b.ra);
    // For coinciding or opposite points rounding can push the cosine slightly past 1 or -1, where
    // acos would return NaN.
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
}

// Undoes the equatorial conversion for the longitude. The two factors are the cosine and sine of
// the obliquity, and atan2 keeps the quadrant, giving a result from -pi to pi.
double eclipticLongitude(const Equatorial& p)
{
    return std::atan2(std::sin(p.ra) * 0.9174640599 + std::tan(p.dec) * 0.3978186757, std::cos(p.ra));
}

TEST(SolarSystem, EarthMeanAnomalyAtTheElementEpoch)
{
    SolarSystem solar;
    // Called for its side effect: the Sun's position sets the anomaly. At this date no time has
    // passed since the epoch, so the anomaly is the Earth's longitude minus its perihelion,
    // 131.28314 - 102.8748 = 28.40834 degrees.
    at(solar, sun, 2450480.5);
    EXPECT_NEAR(solar.sunAnomaly(), 28.40834 * degree, 1e-12);
}

TEST(SolarSystem, SunAtTheEquinoxAndSolstices)
{
    SolarSystem solar;
    const Equatorial equinox = at(solar, sun, marchEquinox2000);
    EXPECT_NEAR(equinox.ra, 0.0, 0.05 * degree);
    EXPECT_NEAR(equinox.dec, 0.0, 0.02 * degree);

    const Equatorial june = at(solar, sun, juneSolstice2000);
    EXPECT_NEAR(june.ra, pi / 2, 0.1 * degree);
    EXPECT_NEAR(june.dec, 23.4393 * degree, 0.02 * degree);

    // West of the equinox the right ascension is negative, not reduced to 0..2pi.
    const Equatorial december = at(solar, sun, decemberSolstice2000);
    EXPECT_NEAR(december.ra, -pi / 2, 0.1 * degree);
    EXPECT_NEAR(december.dec, -23.4393 * degree, 0.02 * degree);
}

TEST(SolarSystem, FullMoonStandsOppositeTheSun)
{
    SolarSystem solar;
    const Equatorial s = at(solar, sun, fullMoon2000);
    const Equatorial m = at(solar, moon, fullMoon2000);
    // remainder brings the difference into -pi to pi and fabs folds the two ends together, so an
    // opposition reads as pi whichever longitude is larger.
    EXPECT_NEAR(std::fabs(std::remainder(eclipticLongitude(m) - eclipticLongitude(s), 2 * pi)), pi,
                1.0 * degree);
    // During the eclipse the Moon is within its own size of the anti-solar point.
    EXPECT_GT(separation(s, m), 179.0 * degree);
}

TEST(SolarSystem, PlanetsAgreeWithAlmanacEvents)
{
    SolarSystem solar;
    EXPECT_LT(separation(at(solar, jupiter, greatConjunction2020), at(solar, saturn, greatConjunction2020)),
              0.5 * degree);
    // Opposite the Sun in longitude; well south of the ecliptic, near 22h 38m, -15 deg 49'.
    const Equatorial marsAtOpposition = at(solar, mars, marsOpposition2003);
    EXPECT_NEAR(std::fabs(std::remainder(eclipticLongitude(marsAtOpposition) -
                                             eclipticLongitude(at(solar, sun, marsOpposition2003)),
                                         2 * pi)),
                pi, 1.0 * degree);
    // Right ascension comes back between -pi and pi, so 22h 38m, which is 339.5 degrees, has to be
    // written as -20.5.
    EXPECT_NEAR(marsAtOpposition.ra, (22 + 38 / 60.0) * pi / 12 - 2 * pi, 0.5 * degree);
    EXPECT_NEAR(marsAtOpposition.dec, -(15 + 49 / 60.0) * degree, 0.5 * degree);
    EXPECT_NEAR(separation(at(solar, venus, venusElongation2020), at(solar, sun, venusElongation2020)),
                46.1 * degree, 0.5 * degree);
}

TEST(SolarSystem, BodiesOutsideTheTableGiveZeroAndStillMoveTheCache)
{
    SolarSystem solar;
    for (int body : {-1, 10}) {
        // Gives the two bodies different dates, 2451544 and 2451555, so the second check cannot
        // pass on a date left over from the first.
        const double date = 2451545.0 + body;
        Equatorial p{1.0, 1.0};
        solar.position(body, date, p.ra, p.dec);
        EXPECT_EQ(p.ra, 0.0);
        EXPECT_EQ(p.dec, 0.0);
        EXPECT_EQ(solar.cachedDate(), date);
    }
}

// The first call fills the cache for another date. Exact equality with a newly made object then
// shows that nothing computed for the old date, the Earth's orbit included, leaks into the later
// result.
TEST(SolarSystem, AnotherDateRecomputesEveryBody)
{
    SolarSystem reused;
    for (int body = 0; body < reused.count(); ++body) {
        at(reused, body, 2451545.0);
        const Equatorial later = at(reused, body, 2451545.0 + 17.3);
        SolarSystem fresh;
        const Equatorial expected = at(fresh, body, 2451545.0 + 17.3);
        EXPECT_EQ(later.ra, expected.ra) << body;
        EXPECT_EQ(later.dec, expected.dec) << body;
    }
}

TEST(SolarSystem, Names)
{
    const SolarSystem solar;
    ASSERT_EQ(solar.count(), 10);
    const char* names[] = {"Mercury", "Venus",   "Mars",  "Jupiter", "Saturn",
                           "Uranus",  "Neptune", "Pluto", "Sun",     "Moon"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(solar.name(i), names[i]);
    EXPECT_EQ(solar.name(-1), "");
    EXPECT_EQ(solar.name(10), "");
}

TEST(EclipticToEquatorial, KnownPoints)
{
    const double obliquity = std::asin(0.3978186757);
    EXPECT_NEAR(obliquity, 23.441884 * degree, 1e-9);
    double ra = 9;
    double dec = 9;
    eclipticLongitudeToEquatorial(0.0, ra, dec);
    EXPECT_EQ(ra, 0.0);
    EXPECT_EQ(dec, 0.0);
    eclipticLongitudeToEquatorial(90 * degree, ra, dec);
    EXPECT_NEAR(ra, pi / 2, 1e-9);
    EXPECT_NEAR(dec, obliquity, 1e-9);
    eclipticLongitudeToEquatorial(-60 * degree, ra, dec);
    EXPECT_LT(ra, 0.0);

    // On the ecliptic both forms agree.
    double ra2;
    double dec2;
    eclipticToEquatorial(200 * degree, 0.0, ra2, dec2);
    eclipticLongitudeToEquatorial(200 * degree, ra, dec);
    EXPECT_NEAR(ra2, ra, 1e-15);
    EXPECT_NEAR(dec2, dec, 1e-15);

    // The ecliptic's north pole lies at 18 h, 90 deg minus the obliquity.
    eclipticToEquatorial(0.0, std::acos(0.0), ra, dec);
    EXPECT_NEAR(ra, -pi / 2, 1e-9);
    EXPECT_NEAR(dec, pi / 2 - obliquity, 1e-9);
}

TEST(ReduceDegrees, LandsInZeroTo360)
{
    // 1000000.5 is 2777 turns of 360 plus 280.5. The last two inputs are the delicate ones: -1e-20
    // + 360 and -1e-14 + 360 both round to exactly 360, which is outside the range and has to
    // become 0.
    const struct {
        double in;
        double out;
    } cases[] = {
        {0.0, 0.0},    {359.5, 359.5},  {360.0, 0.0},       {720.25, 0.25}, {-0.5, 359.5},
        {-360.0, 0.0}, {-720.5, 359.5}, {1000000.5, 280.5}, {-1e-20, 0.0},  {-1e-14, 0.0},
    };
    for (const auto& c : cases) {
        const double r = reduceDegrees(c.in);
        EXPECT_GE(r, 0.0) << c.in;
        EXPECT_LT(r, 360.0) << c.in;
        EXPECT_NEAR(r, c.out, 1e-9) << c.in;
    }
}

// A plain re-computation of the same model, to hold the implementation to it.
namespace reference {

double toRadians(double d)
{
    return d / 180 * pi;
}

double toDegrees(double r)
{
    return r / pi * 180;
}

double reduce(double a)
{
    while (a >= 360)
        a -= 360;
    while (a < 0)
        a += 360;
    // Catches the tiny negative input whose sum with 360 rounds to 360 itself.
    return a == 360 ? 0 : a;
}

// Periods are in years of 365.242191 days, angles in degrees and semi-major axes in units of the
// Earth's. The values are filled in by position, so the member order must match the table. Row 0
// is the Earth, which has no body index of its own.
struct Elements {
    double period, longitude, perihelion, e, a, inclination, node;
};

const Elements elements[9] = {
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

struct Orbit {
    double longitude; // degrees
    double radius;
    double meanAnomaly; // radians
};

Orbit orbit(const Elements& el, double jd)
{
    const double days = jd - 2450480.5;
    const double m = toRadians(reduce(360.0 * days / 365.242191 / el.period + el.longitude - el.perihelion));
    double ecc = m;
    // Newton's iteration for Kepler's equation, E - e sin E = M, starting from E = M. The start
    // and the 1e-6 limit belong to the model: stopping elsewhere can change the result by far more
    // than the 1e-12 the comparison allows.
    for (int i = 0; i < 100 && std::fabs(ecc - el.e * std::sin(ecc) - m) > 1e-6; ++i)
        ecc -= (ecc - el.e * std::sin(ecc) - m) / (1 - el.e * std::cos(ecc));
    const double v = 2 * std::atan(std::sqrt((1 + el.e) / (1 - el.e)) * std::tan(ecc / 2));
    return {toDegrees(v) + el.perihelion, el.a * (1 - el.e * el.e) / (1 + el.e * std::cos(v)), m};
}

Equatorial equatorial(double lambda, double beta)
{
    const double ce = 0.9174640599;
    const double se = 0.3978186757;
    return {std::atan2(std::sin(lambda) * ce - se * std::tan(beta), std::cos(lambda)),
            std::asin(std::cos(beta) * se * std::sin(lambda) + std::sin(beta) * ce)};
}

Equatorial body(int i, double jd)
{
    // The Earth's orbit is needed for every body: the Sun is seen opposite the Earth's own
    // longitude, the Moon's corrections use the Earth's anomaly, and planets are converted from a
    // Sun-centred to an Earth-centred direction.
    const Orbit earth = orbit(elements[0], jd);
    if (i == sun)
        return equatorial(toRadians(earth.longitude + 180), 0.0);
    if (i == moon) {
        const double s = std::sin(earth.meanAnomaly);
        const double sunLongitude = earth.longitude + 180;
        // The Moon's mean elements count from their own epoch, not from the one the planets use.
        // The corrections below build on each other, ev into mm2, mm2 into l2 and l2 into l3, so
        // their order matters.
        const double d = jd - 2447891.5;
        const double l = reduce(13.1763966 * d + 318.351648);
        const double mm = reduce(l - 0.1114041 * d - 36.34041);
        const double n = reduce(318.510107 - 0.0529539 * d);
        const double ev = 1.2739 * std::sin(toRadians(2 * (l - sunLongitude) - mm));
        const double mm2 = mm + ev - 0.1858 * s - 0.37 * s;
        const double l2 =
            l + ev + 6.2886 * std::sin(toRadians(mm2)) - 0.1858 * s + 0.214 * std::sin(toRadians(2 * mm2));
        const double l3 = l2 + 0.6583 * std::sin(toRadians(2 * (l2 - sunLongitude)));
        const double n2 = n - 0.16 * s;
        // Angle along the Moon's orbit from its node. The two factors below are the cosine and
        // sine of an inclination of about 5.145 degrees, which project it onto the ecliptic.
        const double x = toRadians(l3 - n2);
        return equatorial(std::atan2(0.995970321 * std::sin(x), std::cos(x)) + toRadians(n2),
                          std::asin(0.089683442 * std::sin(x)));
    }
    const Elements& el = elements[i + 1];
    const Orbit planet = orbit(el, jd);
    const double u = toRadians(planet.longitude - el.node);
    const double psi = std::asin(std::sin(u) * std::sin(toRadians(el.inclination)));
    const double lp =
        el.node + toDegrees(std::atan2(std::sin(u) * std::cos(toRadians(el.inclination)), std::cos(u)));
    const double rp = planet.radius * std::cos(psi);
    const double d = toRadians(earth.longitude - lp);
    const double re = earth.radius;
    // For Mercury and Venus the angle found is added to the direction of the Sun, 180 degrees from
    // the Earth's longitude. For the planets farther out it is added to the planet's own projected
    // longitude lp.
    double lambda =
        i < mars ? 180 + earth.longitude + toDegrees(std::atan(rp * std::sin(d) / (re - rp * std::cos(d))))
                 : toDegrees(std::atan(re * std::sin(d) / (re * std::cos(d) - rp))) + lp;
    lambda = reduce(lambda);
    const double beta =
        std::atan(rp * std::tan(psi) * std::sin(toRadians(lambda - lp)) / (re * std::sin(-d)));
    return equatorial(toRadians(lambda), beta);
}

} // namespace reference

TEST(SolarSystem, MatchesAPlainRecomputationOfTheModel)
{
    const double dates[] = {2415020.0, 2440000.75, 2450480.5, 2451545.0, 2455197.3, 2460000.25, 2488070.0};
    for (double jd : dates) {
        // One object per date serves all ten bodies, so positions computed after the first also
        // exercise the cached state.
        SolarSystem solar;
        for (int i = 0; i < 10; ++i) {
            const Equatorial got = at(solar, i, jd);
            const Equatorial want = reference::body(i, jd);
            EXPECT_NEAR(got.ra, want.ra, 1e-12) << "body " << i << " at " << jd;
            EXPECT_NEAR(got.dec, want.dec, 1e-12) << "body " << i << " at " << jd;
            EXPECT_GE(got.ra, -pi);
            EXPECT_LE(got.ra, pi);
        }
    }
}

} // namespace
