#pragma once
// Geocentric positions of the planets Mercury to Pluto, the Sun and the Moon from mean orbital
// elements (epoch 1 February 1997) and a short lunar series. No precession, nutation, aberration,
// light time or parallax: positions are referred to the fixed frame of the element table.
#include "platform/istring.hpp"

// Bodies 0-7 are Mercury to Pluto, 8 the Sun and 9 the Moon.
class SolarSystem {
  public:
    SolarSystem();

    int count() const { return bodyCount; }
    // The body's name from the string table; empty outside 0..count()-1.
    IString name(int i) const;
    // Right ascension in -pi..pi (not reduced to 0..2pi) and declination, radians, at the Julian
    // date. Both are 0 for an index outside 0..count()-1.
    void position(int i, double julianDate, double& rightAscension, double& declination);

    // The Earth values of the last date asked for (the cache behind position).
    double cachedDate() const { return cachedJulianDate; }
    double sunAnomaly() const { return sunMeanAnomaly; }

  private:
    void heliocentric(int row, double& heliocentricLongitude, double& radius);
    void moonPosition(double& rightAscension, double& declination) const;

    int bodyCount;
    double cachedJulianDate;
    double daysSinceEpoch = 0.0;
    double sunMeanAnomaly = 0.0;
    double earthLongitude = 0.0;
    double earthRadius = 0.0;
};

// The equatorial position of the ecliptic point at that longitude (radians).
void eclipticLongitudeToEquatorial(double eclipticLongitude, double& rightAscension, double& declination);
void eclipticToEquatorial(double eclipticLongitude, double eclipticLatitude, double& rightAscension,
                          double& declination);

// `degrees` reduced into 0 <= value < 360.
double reduceDegrees(double degrees);
