#include "astronomy/city_list.hpp"

#include "astronomy/startup_box.hpp"
#include "platform/iresource.hpp"
#include "platform/read_only_file.hpp"
#include "resources/resource_ids.hpp"
#include "settings/angle_parser.hpp"

namespace {

constexpr int maxLines = 10000;
constexpr std::size_t entryWidth = 47;
constexpr std::size_t shortestLine = 42;

// Columns counted from 1, as the file's layout gives them.
IString columns(const IString& line, std::size_t first, std::size_t last)
{
    const std::size_t width = last - first + 1;
    IString text = first <= line.size() ? line.substr(first - 1, width) : IString();
    text.resize(width, ' ');
    return text;
}

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool acceptsAngle(const IString& text, int lowest, int highest)
{
    double value;
    return parseAngle(text.c_str(), value, lowest, highest) == 0;
}

} // namespace

bool isValidCityLine(const IString& line)
{
    if (line.size() < shortestLine)
        return false;
    if (line[0] == '#')
        return false;
    if (line[25] != ' ' || line[33] != ' ' || line[40] != ' ')
        return false;
    const IString name = cityNameText(line);
    bool blank = true;
    for (char c : name)
        blank = blank && isWhiteSpace(c);
    if (blank)
        return false;
    // The angle parser stops at a NUL; what lies behind one must not slip into the settings.
    if (cityListEntry(line).find('\0') != IString::npos)
        return false;
    return acceptsAngle(cityLongitudeText(line), -180, 180) &&
           acceptsAngle(cityLatitudeText(line), -90, 90) && acceptsAngle(cityTimeZoneText(line), -12, 12);
}

IString cityListEntry(const IString& line)
{
    return columns(line, 1, entryWidth);
}

IString cityNameText(const IString& line)
{
    return columns(line, 1, 25);
}

IString cityLongitudeText(const IString& line)
{
    return columns(line, 27, 33);
}

IString cityLatitudeText(const IString& line)
{
    return columns(line, 35, 40);
}

IString cityTimeZoneText(const IString& line)
{
    return columns(line, 42, 47);
}

CityList::CityList() : CityList(IResourceLibrary().loadString(resources::string_id::cityFile)) {}

CityList::CityList(const IString& fileName)
{
    read(fileName);
}

void CityList::read(const IString& fileName)
{
    // A folder or a FIFO of that name is no city file either.
    ReadOnlyFile in(fileName);
    if (!in.isOpen()) {
        // Before any window exists: the box belongs to the desktop.
        astronomy::showStartupError(resources::string_id::cityFileMissing);
        return;
    }
    // Lines as a text stream gives them: the last one needs no line feed; nothing after the last
    // line feed is no line.
    IString line;
    char chunk[65536];
    int read = 0;
    std::size_t n = 0;
    auto take = [&] {
        ++read;
        // A file written with CR LF line ends reads the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (isValidCityLine(line))
            lines_.push_back(cityListEntry(line));
        line.clear();
    };
    while (read < maxLines && (n = in.read(chunk, sizeof chunk)) > 0) {
        for (std::size_t i = 0; i < n && read < maxLines; ++i) {
            if (chunk[i] == '\n')
                take();
            else
                line += chunk[i];
        }
        if (n < sizeof chunk)
            break;
    }
    if (read < maxLines && !line.empty() && !in.failed())
        take();
}
