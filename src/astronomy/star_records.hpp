#pragma once
// The records of the star database file "ORLM.DB": little-endian, packed, used in place.
// The database builder writes the file with these same definitions.
#include <cstdint>

namespace stardb {

// "20" and two blanks; the reader compares the first two characters only.
inline constexpr char sectionTag[] = "20  ";

struct __attribute__((packed)) SectionHeader {
    std::uint32_t length; // whole section, header included
    char tag[2];
    std::uint8_t unused[2];
};

} // namespace stardb

struct __attribute__((packed)) StarRecord {
    double rightAscension;  // radians
    double declination;     // radians
    std::int16_t magnitude; // visual magnitude times 100
    std::uint8_t spare[6];  // not read by the program; the builder keeps B-V times 100 in the first two
};

struct __attribute__((packed)) FigurePoint {
    double rightAscension; // radians; -2.0 ends the list, any other negative value lifts the pen
    double declination;    // radians
};

struct __attribute__((packed)) DeepSkyRecord {
    std::uint8_t unused[4];
    char name[8]; // padded with blanks, no terminator
    double rightAscension;
    double declination;
};

struct __attribute__((packed)) StarNameEntry {
    std::int32_t starIndex;   // index into the star section
    std::uint32_t nameOffset; // from the first byte of the name pool
};

static_assert(sizeof(stardb::SectionHeader) == 8);
static_assert(sizeof(StarRecord) == 24);
static_assert(sizeof(FigurePoint) == 16);
static_assert(sizeof(DeepSkyRecord) == 28);
static_assert(sizeof(StarNameEntry) == 8);
