#pragma once
// The built-in table of the 89 constellation areas: abbreviation, Latin name and label position.
// Serpens has two rows, Caput and Cauda, both "Ser".
#include "platform/istring.hpp"

struct ConstellationInfo {
    const char* abbreviation;   // code page 850
    const char* latinName;      // code page 850
    double labelRightAscension; // hours
    double labelDeclination;    // degrees
};

class ConstellationList {
  public:
    ConstellationList();

    int count() const { return rowCount; }
    // Empty for a row outside 0..count()-1.
    IString fullName(int i) const;
    IString abbreviation(int i) const;
    // The label position of row i in radians; false, with the outputs untouched, outside the table.
    bool labelPosition(int i, double& rightAscension, double& declination) const;

  private:
    int rowCount;
};
