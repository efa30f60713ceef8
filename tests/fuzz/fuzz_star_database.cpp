// The star database loader on any bytes: a refused file gives exactly one box, owned by the desktop,
// with one of the three failure texts, and exit code 1; an accepted one is served in place, every lookup
// inside the file, exactly as its section headers lay it out.
#include "astronomy/star_database.hpp"
#include "fuzz_support.hpp"
#include "platform/imessagebox.hpp"
#include "platform/iwindow.hpp"

#include <cstring>
#include <vector>

using fuzzsupport::check;

namespace {

// Thrown by the exit handler. It does not derive from std::exception, so a handler for that type
// would not catch it on its way out of the loader.
struct Exit {
    int code;
};

// Collects the boxes of one run; cleared at the start of each input.
std::vector<IMessageBox::Record> boxes;

// Copies the bytes because the offset need not be aligned for a 32-bit read. The caller must make
// sure that four bytes are there.
std::uint32_t lengthAt(const std::uint8_t* data, std::size_t offset)
{
    std::uint32_t length;
    std::memcpy(&length, data + offset, sizeof length);
    return length;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::startApplication();
    IMessageBox::setTestHook([](const IMessageBox::Record& record) {
        boxes.push_back(record);
        return IMessageBox::ok;
    });
    // Throwing takes control back to the test, so one refused file does not end the fuzzing
    // process.
    StarDatabase::setExitHandler([](int code) { throw Exit{code}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    boxes.clear();
    fuzzsupport::MemoryFile file(data, size);
    std::unique_ptr<StarDatabase> db;
    try {
        db = std::make_unique<StarDatabase>(file.path());
    } catch (const Exit& exit) {
        // Reached when the constructor asked to exit; db is still empty here, so the run ends
        // after the box is checked.
        check(exit.code == 1, "exit code 1");
        check(boxes.size() == 1, "exactly one box");
        check(boxes[0].owner == IWindow::desktopWindow(), "the box belongs to the desktop");
        check(boxes[0].title == "Orlamber", "the box's title");
        check(boxes[0].text == "Star database file \"ORLM.DB\" is corrupted.  Program terminating." ||
                  boxes[0].text == "Failure reading star database file \"ORLM.DB\".  Program terminating.",
              "a failure text of the database: " + boxes[0].text);
        return 0;
    }
    check(boxes.empty(), "no box for an accepted file");

    // Four sections, one after the other, to the end of the file.
    std::size_t offset = 0;
    std::size_t starts[4];
    std::uint32_t lengths[4];
    for (int i = 0; i < 4; ++i) {
        // The subtraction cannot wrap, because the checks of the previous round keep offset at or
        // below size.
        check(size - offset >= 8, "room for a header");
        starts[i] = offset;
        lengths[i] = lengthAt(data, offset);
        // The length includes the 8-byte header, so 8 is an empty section and a smaller value
        // could not even hold its own header.
        check(lengths[i] >= 8 && lengths[i] <= size - offset, "a section inside the file");
        check(data[offset + 4] == '2' && data[offset + 5] == '0', "the tag");
        offset += lengths[i];
    }
    // Bytes left over after the fourth section must have led to a refusal.
    check(offset == size, "the last section ends the file");

    check(db->starCount() == static_cast<int>((lengths[0] - 8) / sizeof(StarRecord)), "star count");
    // The division above rounds down, so a partial record at the end would go unnoticed without
    // this.
    check((lengths[0] - 8) % sizeof(StarRecord) == 0, "whole star records");
    check(db->starCount() <= 65535 && db->deepSkyCount() <= 65535 && db->nameCount() <= 65535,
          "16-bit counts");
    check(std::memcmp(db->stars(), data + 8, db->starCount() * sizeof(StarRecord)) == 0, "stars in place");
    check(db->deepSkyCount() == static_cast<int>((lengths[2] - 8) / sizeof(DeepSkyRecord)), "deep-sky count");
    check(std::memcmp(db->deepSkyObjects(), data + starts[2] + 8,
                      db->deepSkyCount() * sizeof(DeepSkyRecord)) == 0,
          "deep-sky objects in place");

    // The figure walk ends at its marker inside the figure section.
    const std::size_t figurePoints = (lengths[1] - 8) / sizeof(FigurePoint);
    // The walk is bounded by the section size, so a list without its -2.0 marker fails the check
    // instead of reading on.
    std::size_t walked = 0;
    while (walked < figurePoints && db->figurePoints()[walked].rightAscension != -2.0)
        ++walked;
    check(walked < figurePoints, "the figure list ends inside its section");
    // One more than walked, so that the end marker is compared too.
    check(std::memcmp(db->figurePoints(), data + starts[1] + 8, (walked + 1) * sizeof(FigurePoint)) == 0,
          "figures in place");

    // The name section opens with a signed 32-bit count right after its header; a negative count
    // must be served as no names.
    std::int32_t count;
    std::memcpy(&count, data + starts[3] + 8, sizeof count);
    check(db->nameCount() == (count < 0 ? 0 : count), "name count");
    for (int i = 0; i < db->nameCount(); ++i) {
        const StarRecord* star = db->namedStar(i);
        // Compared by address, since named stars must be records of the star array and not copies.
        check(star >= db->stars() && star < db->stars() + db->starCount(),
              "a named star in the star section");
        const IString name = db->starName(i);
        const IString display = db->starDisplayName(i);
        check(display.compare(0, name.size(), name) == 0, "the display name starts with the name");
        // For "Sirius (Alpha CMa)" the name has 6 characters, so " (" must stand at positions 6
        // and 7; without a second string both texts have equal length.
        check(display.size() == name.size() || display.compare(name.size(), 2, " (") == 0,
              "a second string follows a blank");
    }
    // These are the nearest indices outside on either side, and with no names both calls still
    // have to answer.
    check(db->starName(-1).empty() && db->starName(db->nameCount()).empty(), "names outside the index");
    check(!db->namedStar(-1) && !db->namedStar(db->nameCount()), "stars outside the index");
    return 0;
}
