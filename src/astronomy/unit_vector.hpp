#pragma once
// Sky positions as unit vectors, the form in which the chart projects them.
#include <cmath>

// The unit vector of an equatorial position: (cos ra cos dec, sin ra cos dec, sin dec).
struct UnitVector {
    double v[3];
};

// Always computed by this one function, so that a vector made at load time is, bit for bit, the one made
// for the same position in a frame.
inline UnitVector equatorialUnitVector(double rightAscension, double declination)
{
    const double cosDec = std::cos(declination);
    return {{std::cos(rightAscension) * cosDec, std::sin(rightAscension) * cosDec, std::sin(declination)}};
}
