// The city-file reader on any bytes: the list holds, in file order, columns 1-47 of exactly the valid
// lines among the first 10000, each passes the line check again, and the location setters take its
// values as the Location dialog passes them.
#include "astronomy/city_list.hpp"
#include "fuzz_support.hpp"
#include "platform/imessagebox.hpp"
#include "settings/settings.hpp"

#include <vector>

using fuzzsupport::check;

namespace {

IString trimmed(const IString& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == IString::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int boxes = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::startApplication();
    IMessageBox::setTestHook([](const IMessageBox::Record&) {
        ++boxes;
        return IMessageBox::ok;
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    boxes = 0;
    fuzzsupport::MemoryFile file(data, size);
    const CityList cities(file.path());
    check(boxes == 0, "no box for a file that opens");

    // The lines as a text stream reads them.
    std::vector<IString> expected;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (int read = 0; read < 10000 && start < text.size(); ++read) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        IString line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (isValidCityLine(line))
            expected.push_back(cityListEntry(line));
    }
    check(cities.lines() == expected, "the valid lines in file order");

    for (const IString& entry : cities.lines()) {
        check(entry.size() == 47, "47 columns");
        check(isValidCityLine(entry), "an entry passes the line check again");
        Settings settings;
        check(settings.setLongitude(trimmed(cityLongitudeText(entry))), "the longitude setter takes it");
        check(settings.setLatitude(trimmed(cityLatitudeText(entry))), "the latitude setter takes it");
        check(settings.setTimeZone(trimmed(cityTimeZoneText(entry))), "the time-zone setter takes it");
        check(settings.longitude() >= -180 && settings.longitude() <= 180, "longitude in range");
        check(settings.latitude() >= -90 && settings.latitude() <= 90, "latitude in range");
        check(settings.timeZone() >= -12 && settings.timeZone() <= 12, "time zone in range");
    }
    return 0;
}
