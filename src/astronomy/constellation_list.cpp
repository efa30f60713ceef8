/*
 * Serves constellation names and label positions from a constant table compiled into the program.
 * The row index is the only key: the lookups check it against the row count set by the constructor
 * and then read that row, so a name, an abbreviation and a position fetched with one index belong
 * together. An object holds nothing but the count, so the calls need no order. Hours and degrees
 * become radians only when a position is asked for.
 */
#include "astronomy/constellation_list.hpp"

namespace {

// The same ten decimals as in the solar system code, so both convert angles alike.
constexpr double pi = 3.1415926536;

// Row order is the order of the chart's labels and of the Find dialog's list.
constexpr ConstellationInfo constellationTable[] = {
    {"And", "Andromeda", 0.4, 38.0},
    {"Ant", "Antlia", 10.2, -35.0},
    {"Aps", "Apus", 16.0, -75.0},
    {"Aql", "Aquila", 19.6, 0.0},
    {"Aqr", "Aquarius", 22.7, -10.0},
    {"Ara", "Ara", 17.3, -52.0},
    {"Ari", "Aries", 2.5, 23.0},
    {"Aur", "Auriga", 5.7, 40.0},
    {"Boo",
     "Bo\x94"
     "tes",
     14.6, 30.0},
    {"Cae", "Caelum", 4.6, -40.0},
    {"Cam", "Camelopardalis", 5.5, 66.0},
    {"Cap", "Capricornus", 21.0, -21.0},
    {"Car", "Carina", 8.0, -59.0},
    {"Cas", "Cassiopeia", 1.5, 65.0},
    {"Cen", "Centaurus", 13.0, -43.0},
    {"Cep", "Cepheus", 22.2, 66.0},
    {"Cet", "Cetus", 1.6, -6.0},
    {"Cha", "Chamaeleon", 10.4, -79.0},
    {"Cir", "Circinus", 14.4, -65.0},
    {"Cnc", "Cancer", 8.5, 18.0},
    {"Col", "Columba", 5.8, -39.0},
    {"Com", "Coma Berenices", 12.7, 21.0},
    {"Crt", "Crater", 11.5, -14.0},
    {"Cru", "Crux", 12.4, -60.0},
    {"Crv", "Corvus", 12.4, -19.0},
    {"CrA", "Corona Australis", 18.6, -41.0},
    {"CrB", "Corona Borealis", 15.8, 31.0},
    {"Cyg", "Cygnus", 20.5, 43.0},
    {"CMa", "Canis Major", 6.8, -24.0},
    {"CMi", "Canis Minor", 7.5, 8.0},
    {"CVn", "Canes Venatici", 13.0, 42.0},
    {"Del", "Delphinus", 20.5, 11.0},
    {"Dor", "Dorado", 5.2, -65.0},
    {"Dra", "Draco", 17.9, 62.0},
    {"Equ", "Equuleus", 21.2, 7.0},
    {"Eri", "Eridanus", 4.0, -19.0},
    {"For", "Fornax", 2.8, -30.0},
    {"Gem", "Gemini", 7.1, 23.0},
    {"Gru", "Grus", 22.4, -45.0},
    {"Her", "Hercules", 17.3, 31.0},
    {"Hor", "Horologium", 3.0, -55.0},
    {"Hya", "Hydra", 9.0, -5.0},
    {"Hyi", "Hydrus", 2.5, -73.0},
    {"Ind", "Indus", 21.2, -54.0},
    {"Lac", "Lacerta", 22.4, 45.0},
    {"Leo", "Leo", 10.5, 16.0},
    {"Lep", "Lepus", 5.5, -20.0},
    {"Lib", "Libra", 15.2, -15.0},
    {"Lup", "Lupus", 15.0, -45.0},
    {"Lyn", "Lynx", 8.2, 42.0},
    {"Lyr", "Lyra", 18.8, 36.0},
    {"LMi", "Leo Minor", 10.4, 33.0},
    {"Men", "Mensa", 5.5, -78.0},
    {"Mic", "Microscopium", 21.0, -38.0},
    {"Mon", "Monoceros", 7.0, -6.0},
    {"Mus", "Musca", 12.3, -72.0},
    {"Nor", "Norma", 15.9, -50.0},
    {"Oct", "Octans", 20.5, -82.0},
    {"Oph", "Ophiuchus", 17.1, -1.0},
    {"Ori", "Orion", 5.6, 5.0},
    {"Pav", "Pavo", 19.1, -66.0},
    {"Peg", "Pegasus", 22.8, 19.0},
    {"Per", "Perseus", 3.6, 44.0},
    {"Phe", "Phoenix", 0.6, -50.0},
    {"Pic", "Pictor", 5.5, -50.0},
    {"Psc", "Pisces", 1.1, 11.0},
    {"PsA", "Piscis Austrinus", 22.2, -30.0},
    {"Pup", "Puppis", 7.8, -36.0},
    {"Pyx", "Pyxis", 8.8, -30.0},
    {"Ret", "Reticulum", 3.9, -60.0},
    {"Scl", "Sculptor", 0.5, -33.0},
    {"Sco", "Scorpius", 17.0, -35.0},
    {"Sct", "Scutum", 18.7, -11.0},
    {"Ser", "Serpens Caput", 15.6, 9.0},
    {"Ser", "Serpens Cauda", 18.2, -2.0},
    {"Sex", "Sextans", 10.2, -2.0},
    {"Sge", "Sagitta", 19.5, 18.0},
    {"Sgr", "Sagittarius", 19.1, -25.0},
    {"Tau", "Taurus", 4.1, 17.0},
    {"Tel", "Telescopium", 19.2, -50.0},
    {"Tri", "Triangulum", 2.1, 32.0},
    {"TrA", "Triangulum Australe", 16.0, -67.0},
    {"Tuc", "Tucana", 23.8, -63.0},
    {"UMa", "Ursa Major", 10.8, 52.0},
    {"UMi", "Ursa Minor", 15.0, 77.0},
    {"Vel", "Vela", 9.6, -48.0},
    {"Vir", "Virgo", 13.4, -5.0},
    {"Vol", "Volans", 7.7, -69.0},
    {"Vul", "Vulpecula", 20.2, 25.0},
};

constexpr int tableRows = static_cast<int>(sizeof constellationTable / sizeof constellationTable[0]);
// Stops the build when a row is added or lost by accident; a deliberate change must alter this
// number too. It is the 88 constellations plus one, because Serpens fills two rows.
static_assert(tableRows == 89);

} // namespace

ConstellationList::ConstellationList() : rowCount(tableRows) {}

IString ConstellationList::fullName(int i) const
{
    // Rows 0 to 88 pass; -1 or 89 gives an empty string instead of a read outside the table.
    if (i < 0 || i >= rowCount)
        return {};
    return constellationTable[i].latinName;
}

IString ConstellationList::abbreviation(int i) const
{
    if (i < 0 || i >= rowCount)
        return {};
    // Not a unique key: both Serpens rows give "Ser", so a search by abbreviation can hit twice.
    return constellationTable[i].abbreviation;
}

bool ConstellationList::labelPosition(int i, double& rightAscension, double& declination) const
{
    // The test comes before the outputs are written, so a caller keeps its old values on failure.
    if (i < 0 || i >= rowCount)
        return false;
    // 12 hours are pi: Andromeda's 0.4 h gives about 0.105. The table runs from 0.4 to 23.8 h, so
    // the result is positive and below 2 pi, whereas SolarSystem::position can return negative
    // values.
    rightAscension = constellationTable[i].labelRightAscension * pi / 12;
    // 180 degrees are pi: 38.0 gives about 0.663.
    declination = constellationTable[i].labelDeclination * pi / 180;
    return true;
}
