// Builds the star database ORLM.DB from the catalogue text files in data/ (made by
// tools/extract_catalogues), with the record definitions that the program reads.
//
//   build_star_database <data folder> <output file>
//
// Any fault in the input stops the tool with a message and exit code 1, and no output is left behind,
// so the build never ships a database that the program would refuse or mis-draw.
#include "astronomy/star_records.hpp"
#include "platform/cp850.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

static_assert(std::endian::native == std::endian::little, "ORLM.DB is little-endian and used in place");

namespace {

// The chart walks every section with 16-bit counters.
constexpr std::size_t maxRecords = 65535;
// B-V of a star whose catalogue gives none.
constexpr std::int16_t unknownColour = std::numeric_limits<std::int16_t>::min();

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Star {
    int hip;
    StarRecord record;
};

struct Line {
    int number;
    std::string text;
};

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

std::vector<Line> readLines(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw Error("cannot open " + path.string());
    std::vector<Line> lines;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty() || text[0] == '#')
            continue;
        lines.push_back({number, text});
    }
    return lines;
}

[[noreturn]] void badLine(const std::filesystem::path& path, const Line& line, const std::string& why)
{
    throw Error(path.filename().string() + ":" + std::to_string(line.number) + ": " + why + ": " + line.text);
}

double toNumber(const std::string& field, const std::filesystem::path& path, const Line& line)
{
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(field, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != field.size() || !std::isfinite(value))
        badLine(path, line, "not a number '" + field + "'");
    return value;
}

int toHip(const std::string& field, const std::filesystem::path& path, const Line& line)
{
    double value = toNumber(field, path, line);
    if (value < 1 || value > 1e7 || value != std::floor(value))
        badLine(path, line, "not a Hipparcos number '" + field + "'");
    return static_cast<int>(value);
}

std::int16_t hundredths(double value, const std::filesystem::path& path, const Line& line)
{
    double scaled = std::round(value * 100.0);
    if (scaled <= std::numeric_limits<std::int16_t>::min() ||
        scaled > std::numeric_limits<std::int16_t>::max())
        badLine(path, line, "value out of range");
    return static_cast<std::int16_t>(scaled);
}

void checkPosition(double ra, double dec, const std::filesystem::path& path, const Line& line)
{
    if (ra < 0 || ra >= 360 || dec < -90 || dec > 90)
        badLine(path, line, "position outside 0 <= RA < 360, -90 <= Dec <= 90");
}

std::vector<std::string> fields(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string field; in >> field;)
        out.push_back(field);
    return out;
}

// stars.txt: HIP, RA and Dec in degrees, magnitude, B-V or "-". Brightest first; ties by HIP so that
// every build writes the same file.
std::vector<Star> readStars(const std::filesystem::path& path)
{
    std::vector<Star> stars;
    std::unordered_set<int> seen;
    for (const Line& line : readLines(path)) {
        auto f = fields(line.text);
        if (f.size() != 5)
            badLine(path, line, "expected HIP, RA, Dec, magnitude and B-V");
        Star star{toHip(f[0], path, line), {}};
        if (!seen.insert(star.hip).second)
            badLine(path, line, "HIP listed twice");
        double ra = toNumber(f[1], path, line);
        double dec = toNumber(f[2], path, line);
        checkPosition(ra, dec, path, line);
        star.record.rightAscension = radians(ra);
        star.record.declination = radians(dec);
        star.record.magnitude = hundredths(toNumber(f[3], path, line), path, line);
        std::int16_t colour =
            f[4] == "-" ? unknownColour : hundredths(toNumber(f[4], path, line), path, line);
        std::memcpy(star.record.spare, &colour, sizeof colour);
        stars.push_back(star);
    }
    if (stars.empty() || stars.size() > maxRecords)
        throw Error(path.filename().string() + ": " + std::to_string(stars.size()) +
                    " stars; the database holds 1 to 65535");
    std::sort(stars.begin(), stars.end(), [](const Star& a, const Star& b) {
        if (a.record.magnitude != b.record.magnitude)
            return a.record.magnitude < b.record.magnitude;
        return a.hip < b.hip;
    });
    return stars;
}

// figures.txt: constellation, polyline number, HIP. Each point takes the very position of its star,
// so the figures meet the stars exactly.
std::vector<FigurePoint> readFigures(const std::filesystem::path& path,
                                     const std::unordered_map<int, std::size_t>& starIndex,
                                     const std::vector<Star>& stars)
{
    std::vector<FigurePoint> points;
    const Line* lineStart = nullptr;
    std::string current;
    std::size_t inLine = 0;
    auto endPolyline = [&] {
        if (lineStart && inLine < 2)
            badLine(path, *lineStart, "a polyline needs two points at least");
    };
    const std::vector<Line> lines = readLines(path);
    for (const Line& line : lines) {
        auto f = fields(line.text);
        if (f.size() != 3)
            badLine(path, line, "expected constellation, polyline number and HIP");
        std::string key = f[0] + " " + f[1];
        if (key != current) {
            endPolyline();
            current = key;
            lineStart = &line;
            inLine = 0;
            points.push_back({-1.0, 0.0}); // lift the pen
        }
        auto found = starIndex.find(toHip(f[2], path, line));
        if (found == starIndex.end())
            badLine(path, line, "the star is not in stars.txt");
        const StarRecord& star = stars[found->second].record;
        points.push_back({star.rightAscension, star.declination});
        ++inLine;
    }
    endPolyline();
    if (points.empty())
        throw Error(path.filename().string() + ": no figures");
    points.push_back({-2.0, 0.0});
    return points;
}

// deepsky.txt: RA and Dec in degrees, magnitude, then the name (the rest of the line).
std::vector<DeepSkyRecord> readDeepSky(const std::filesystem::path& path)
{
    std::vector<DeepSkyRecord> objects;
    std::unordered_set<std::string> seen;
    for (const Line& line : readLines(path)) {
        std::istringstream in(line.text);
        std::string ra, dec, magnitude, name;
        in >> ra >> dec >> magnitude >> std::ws;
        std::getline(in, name);
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        if (name.empty())
            badLine(path, line, "expected RA, Dec, magnitude and name");
        if (name.size() > sizeof(DeepSkyRecord::name))
            badLine(path, line, "name longer than 8 characters");
        if (platform::cp850ToUtf8(platform::utf8ToCp850(name)) != name || name.find('?') != std::string::npos)
            badLine(path, line, "name not plain code page 850 text");
        if (!seen.insert(name).second)
            badLine(path, line, "name listed twice");
        DeepSkyRecord object{};
        std::memset(object.name, ' ', sizeof object.name);
        std::memcpy(object.name, name.data(), name.size());
        toNumber(magnitude, path, line);
        double raDegrees = toNumber(ra, path, line);
        double decDegrees = toNumber(dec, path, line);
        checkPosition(raDegrees, decDegrees, path, line);
        object.rightAscension = radians(raDegrees);
        object.declination = radians(decDegrees);
        objects.push_back(object);
    }
    if (objects.size() > maxRecords)
        throw Error(path.filename().string() + ": more than 65535 deep-sky objects");
    return objects;
}

std::string cp850Text(const std::string& utf8, const std::filesystem::path& path, const Line& line)
{
    std::string text = platform::utf8ToCp850(utf8);
    // The converter writes '?' for what code page 850 lacks: the extraction must spell those out.
    if (platform::cp850ToUtf8(text) != utf8)
        badLine(path, line, "text that code page 850 cannot hold");
    if (text.find('\0') != std::string::npos)
        badLine(path, line, "NUL in text");
    return text;
}

struct NameSection {
    std::vector<StarNameEntry> entries;
    std::string pool;
    std::size_t dropped = 0; // names left off fainter stars that share them
};

// starnames.txt: HIP|name|designation. The pool holds each name, its NUL, then "(designation)" and its
// NUL where there is one; the name list keeps the file's order. A name the source gives to several stars
// stays on the brightest of them only (the first in the star section), so that each name means one star.
NameSection readNames(const std::filesystem::path& path,
                      const std::unordered_map<int, std::size_t>& starIndex)
{
    const std::vector<Line> lines = readLines(path);
    std::unordered_map<std::string, std::size_t> brightest; // name -> star index
    for (const Line& line : lines) {
        const std::size_t first = line.text.find('|');
        const std::size_t second = first == std::string::npos ? first : line.text.find('|', first + 1);
        if (second == std::string::npos)
            continue; // reported below
        const auto found = starIndex.find(toHip(line.text.substr(0, first), path, line));
        if (found == starIndex.end())
            continue;
        const std::string name = line.text.substr(first + 1, second - first - 1);
        const auto [it, added] = brightest.emplace(name, found->second);
        if (!added)
            it->second = std::min(it->second, found->second);
    }

    NameSection section;
    for (const Line& line : lines) {
        std::size_t first = line.text.find('|');
        std::size_t second = first == std::string::npos ? first : line.text.find('|', first + 1);
        if (second == std::string::npos || line.text.find('|', second + 1) != std::string::npos)
            badLine(path, line, "expected HIP|name|designation");
        auto found = starIndex.find(toHip(line.text.substr(0, first), path, line));
        if (found == starIndex.end())
            badLine(path, line, "the star is not in stars.txt");
        std::string name = cp850Text(line.text.substr(first + 1, second - first - 1), path, line);
        std::string designation = cp850Text(line.text.substr(second + 1), path, line);
        // A name that began with "(" would read as the second string of the name before it.
        if (name.empty() || name[0] == '(')
            badLine(path, line, "empty name or name beginning with '('");
        if (brightest.at(line.text.substr(first + 1, second - first - 1)) != found->second) {
            ++section.dropped;
            continue;
        }
        section.entries.push_back(
            {static_cast<std::int32_t>(found->second), static_cast<std::uint32_t>(section.pool.size())});
        section.pool += name;
        section.pool += '\0';
        if (!designation.empty()) {
            section.pool += "(" + designation + ")";
            section.pool += '\0';
        }
    }
    if (section.entries.size() > maxRecords)
        throw Error(path.filename().string() + ": more than 65535 names");
    // The reader looks at the byte after the last name's NUL; it must lie inside the section.
    section.pool += '\0';
    return section;
}

template <typename T> void append(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void appendHeader(std::string& out, std::size_t contentLength)
{
    stardb::SectionHeader header{};
    std::size_t length = sizeof header + contentLength;
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw Error("section too long");
    header.length = static_cast<std::uint32_t>(length);
    std::memcpy(header.tag, stardb::sectionTag, sizeof header.tag);
    std::memcpy(header.unused, stardb::sectionTag + 2, sizeof header.unused);
    append(out, header);
}

template <typename T> void appendSection(std::string& out, const std::vector<T>& records)
{
    appendHeader(out, records.size() * sizeof(T));
    for (const T& record : records)
        append(out, record);
}

std::string buildDatabase(const std::filesystem::path& data)
{
    std::vector<Star> stars = readStars(data / "stars.txt");
    std::unordered_map<int, std::size_t> starIndex;
    for (std::size_t i = 0; i < stars.size(); ++i)
        starIndex[stars[i].hip] = i;
    std::vector<FigurePoint> figures = readFigures(data / "figures.txt", starIndex, stars);
    std::vector<DeepSkyRecord> deepSky = readDeepSky(data / "deepsky.txt");
    NameSection names = readNames(data / "starnames.txt", starIndex);

    std::string out;
    std::vector<StarRecord> starRecords;
    starRecords.reserve(stars.size());
    for (const Star& star : stars)
        starRecords.push_back(star.record);
    appendSection(out, starRecords);
    appendSection(out, figures);
    appendSection(out, deepSky);
    appendHeader(out,
                 sizeof(std::int32_t) + names.entries.size() * sizeof(StarNameEntry) + names.pool.size());
    append(out, static_cast<std::int32_t>(names.entries.size()));
    for (const StarNameEntry& entry : names.entries)
        append(out, entry);
    out += names.pool;

    std::cout << "build_star_database: " << stars.size() << " stars, " << figures.size() << " figure points, "
              << deepSky.size() << " deep-sky objects, " << names.entries.size() << " names ("
              << names.dropped << " shared names left off fainter stars)\n";
    return out;
}

// Through a temporary file and a rename, so that a failed run never leaves a half-written database
// that looks newer than its sources.
void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary);
            throw Error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: build_star_database <data folder> <output file>\n";
        return 2;
    }
    try {
        writeFile(argv[2], buildDatabase(argv[1]));
    } catch (const std::exception& e) {
        std::cerr << "build_star_database: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
