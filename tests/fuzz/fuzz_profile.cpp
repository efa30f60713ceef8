// The profile reader on any ORLM.INI: the load counts the start and writes the count back without
// changing any other value of the file; a saved placement, whatever it holds, fits the desktop; and any
// text value written comes back byte for byte.
#include "app/main_window.hpp"
#include "fuzz_support.hpp"
#include "platform/iexception.hpp"
#include "platform/iprofile.hpp"
#include "settings/settings.hpp"

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>

using fuzzsupport::check;

namespace {

// STARTUPS is left out on purpose: the load changes it, and it is checked on its own.
const char* const keys[] = {"CONST",   "GRID",    "NSKY",    "DSKY",    "UPDTPER", "LIMMAG",  "STARSZ",
                            "DFONTNM", "DFONTAT", "WINLT",   "WINBT",   "WINWD",   "WINHT",   "CITY",
                            "LONG",    "LAT",     "TZ",      "DST",     "MISC",    "CLRGRID", "CLRSNMN",
                            "CLRPLNT", "CLRCNST", "CLRHORZ", "CLRSTAR", "LASTPNTR"};

// Absent keys get no entry, so comparing two of these maps also reveals a key that was added or
// removed.
std::map<std::string, IString> values(IProfile& profile)
{
    std::map<std::string, IString> found;
    for (const char* key : keys)
        if (profile.containsKeyName(key, "ORLM"))
            found[key] = profile.elementWithKey(key, "ORLM");
    return found;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::startApplication();
    // Must come before the first input, because ORLM.INI is a relative path that is removed and
    // rewritten on each run.
    fuzzsupport::enterScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::remove("ORLM.INI");
    {
        // Binary mode keeps the input bytes unchanged, and the block closes the file before the
        // profile opens it.
        std::ofstream out("ORLM.INI", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::map<std::string, IString> before;
    // Stays empty when the key is absent or its value is refused with IAccessError; the load must
    // then count from zero.
    std::optional<long> startups;
    {
        IProfile profile("ORLM.INI");
        before = values(profile);
        try {
            if (profile.containsKeyName("STARTUPS", "ORLM"))
                startups = profile.integerWithKey("STARTUPS", "ORLM");
        } catch (const IAccessError&) {
        }
    }

    Settings settings;
    settings.load();
    // The count wraps in 32 bits: a stored 41 gives 42, and a stored -1 becomes 4294967295 and
    // then 0.
    const unsigned expectedCount = startups ? static_cast<std::uint32_t>(*startups) + 1u : 1u;
    check(settings.startCount() == expectedCount, "the start is counted");

    // Opened after the load, so it sees what the load left in the file.
    IProfile after("ORLM.INI");
    check(after.integerWithKey("STARTUPS", "ORLM") == static_cast<long>(expectedCount),
          "the count is written back");
    check(values(after) == before, "the load changes no other value");

    IRectangle saved;
    if (settings.windowRect(saved)) {
        const ISize desktop(800, 600);
        const IRectangle fitted = fitToDesktop(saved, desktop);
        check(fitted.left() >= 0 && fitted.bottom() >= 0 && fitted.right() <= 800 && fitted.top() <= 600,
              "a fitted placement lies on the desktop");
        // A saved width of 1000 must become 800, while 300 stays 300.
        check(fitted.width() == std::min(saved.width(), 800) &&
                  fitted.height() == std::min(saved.height(), 600),
              "a fitted placement keeps its size where the desktop has room");
    }

    // Any text the settings may hold comes back as it was written.
    const IString text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 64));
    after.addOrReplaceElementWithKey("CITY", text, "ORLM");
    // Opened while the writing profile still exists, so the value must reach the file without
    // waiting for that object's destruction.
    IProfile again("ORLM.INI");
    check(again.elementWithKey("CITY", "ORLM") == text, "a text value survives the round trip");
    return 0;
}
