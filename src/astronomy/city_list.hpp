#pragma once
// The city file "ORLM.CTY": observing sites in fixed columns, read once at start-up.
//   columns  1-25 name, 27-33 longitude, 35-40 latitude, 42-47 time zone (angle texts),
//   blanks in 26, 34 and 41; a line beginning with "#" is a comment.
#include "platform/istring.hpp"

#include <vector>

class CityList {
  public:
    // Reads the file named by string 1006 from the current directory. A file that cannot be opened
    // is reported in a box and gives an empty list.
    CityList();
    explicit CityList(const IString& fileName);

    // The valid lines in file order, each columns 1-47 exactly (padded with blanks).
    int count() const { return static_cast<int>(lines_.size()); }
    const IString& line(int i) const { return lines_.at(static_cast<std::size_t>(i)); }
    const std::vector<IString>& lines() const { return lines_; }

  private:
    void read(const IString& fileName);

    std::vector<IString> lines_;
};

// Whether a line of the city file describes a usable site.
bool isValidCityLine(const IString& line);
// Columns 1-47 of the line, padded with blanks.
IString cityListEntry(const IString& line);
// Each column exactly, padded with blanks where the line is shorter, blanks kept.
IString cityNameText(const IString& line);      // columns 1-25
IString cityLongitudeText(const IString& line); // columns 27-33
IString cityLatitudeText(const IString& line);  // columns 35-40
IString cityTimeZoneText(const IString& line);  // columns 42-47
