/*
 * Loads the star database file into one buffer, checks it section by section and then answers
 * lookups straight from that memory. The constructor does all the work: load walks the star,
 * figure, deep-sky and name sections in that order, moving an offset on by each section's length,
 * and makeVectors runs once the counts are known. The name section has to come after the stars,
 * since its indexes are checked against the star count. A failed check ends in fail, which does
 * not return, so the lookups test only their own index.
 */
#include "astronomy/star_database.hpp"

#include "astronomy/startup_box.hpp"
#include "platform/iresource.hpp"
#include "platform/read_only_file.hpp"
#include "resources/resource_ids.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using namespace resources;

constexpr std::size_t headerSize = sizeof(stardb::SectionHeader);
// The chart layers walk the sections with 16-bit counters.
constexpr std::size_t maxRecords = 65535;
// A name, its terminator and the byte after it, which may open a second string.
constexpr std::size_t smallestName = 3;
constexpr double figureListEnd = -2.0;

// One handler shared by all databases in the process; null means plain std::exit.
StarDatabase::ExitHandler exitHandler = nullptr;

} // namespace

StarDatabase::StarDatabase() : StarDatabase(IResourceLibrary().loadString(string_id::starDatabaseFile)) {}

StarDatabase::StarDatabase(const IString& fileName)
{
    load(fileName);
}

// The accessors hand out pointers into the buffer and the vector arrays, so those pointers are
// valid only as long as the object lives.
StarDatabase::~StarDatabase() = default;

// Install the handler before constructing a database, because loading and its failures happen
// inside the constructor.
void StarDatabase::setExitHandler(ExitHandler handler)
{
    exitHandler = handler;
}

void StarDatabase::fail(unsigned long messageId) const
{
    // No window exists yet: the box belongs to the desktop.
    astronomy::showStartupError(messageId);
    // Should the handler return after all, std::exit below still keeps the promise that fail does
    // not come back.
    if (exitHandler)
        exitHandler(1);
    std::exit(1);
}

void StarDatabase::load(const IString& fileName)
{
    ReadOnlyFile file(fileName);
    if (file.status() == ReadOnlyFile::cannotOpen)
        fail(string_id::starDatabaseMissing);
    // Only a regular file has a length to read (a folder opens, but reads nothing; a FIFO would block).
    if (!file.isOpen())
        fail(string_id::starDatabaseUnreadable);
    size_ = file.size();
    // Too little memory is reported with the same message as a file that cannot be read.
    try {
        buffer_.reset(new char[size_]);
    } catch (const std::bad_alloc&) {
        fail(string_id::starDatabaseUnreadable);
    }
    // A short read would leave the tail of the buffer uninitialised, so anything but the full size
    // is a failure.
    if (file.read(buffer_.get(), size_) != size_)
        fail(string_id::starDatabaseUnreadable);

    const char* base = buffer_.get();
    std::size_t offset = 0;

    const std::size_t starLength = readSectionHeader(offset);
    // The length includes the 8-byte header and must hold whole 24-byte records: 56 bytes give 48
    // / 24 = 2 stars, 60 bytes are refused.
    if ((starLength - headerSize) % sizeof(StarRecord) != 0 ||
        (starLength - headerSize) / sizeof(StarRecord) > maxRecords)
        fail(string_id::starDatabaseCorrupted);
    stars_ = reinterpret_cast<const StarRecord*>(base + offset + headerSize);
    starCount_ = static_cast<int>((starLength - headerSize) / sizeof(StarRecord));
    offset += starLength;

    // Every one of the four sections must be there.
    if (offset == size_)
        fail(string_id::starDatabaseCorrupted);
    const std::size_t figureLength = readSectionHeader(offset);
    checkFigureList(offset, figureLength);
    figurePoints_ = reinterpret_cast<const FigurePoint*>(base + offset + headerSize);
    offset += figureLength;

    if (offset == size_)
        fail(string_id::starDatabaseCorrupted);
    const std::size_t deepSkyLength = readSectionHeader(offset);
    if ((deepSkyLength - headerSize) % sizeof(DeepSkyRecord) != 0 ||
        (deepSkyLength - headerSize) / sizeof(DeepSkyRecord) > maxRecords)
        fail(string_id::starDatabaseCorrupted);
    deepSkyObjects_ = reinterpret_cast<const DeepSkyRecord*>(base + offset + headerSize);
    deepSkyCount_ = static_cast<int>((deepSkyLength - headerSize) / sizeof(DeepSkyRecord));
    offset += deepSkyLength;

    if (offset == size_)
        fail(string_id::starDatabaseCorrupted);
    const std::size_t nameLength = readSectionHeader(offset);
    readNameIndex(offset, nameLength);
    offset += nameLength;

    // Bytes left over after the fourth section also count as damage.
    if (offset != size_)
        fail(string_id::starDatabaseCorrupted);
    makeVectors();
}

void StarDatabase::makeVectors()
{
    // The projection of every frame starts from these: its sines and cosines are worked out once for the run.
    try {
        starVectors_.reset(new UnitVector[static_cast<std::size_t>(starCount_)]);
        deepSkyVectors_.reset(new UnitVector[static_cast<std::size_t>(deepSkyCount_)]);
    } catch (const std::bad_alloc&) {
        fail(string_id::starDatabaseUnreadable);
    }
    for (int i = 0; i < starCount_; ++i)
        starVectors_[i] = equatorialUnitVector(stars_[i].rightAscension, stars_[i].declination);
    for (int i = 0; i < deepSkyCount_; ++i)
        deepSkyVectors_[i] =
            equatorialUnitVector(deepSkyObjects_[i].rightAscension, deepSkyObjects_[i].declination);
}

std::size_t StarDatabase::readSectionHeader(std::size_t offset) const
{
    // The offset cannot exceed size_, because each accepted length fits in what remains, so this
    // subtraction does not wrap.
    if (size_ - offset < headerSize)
        fail(string_id::starDatabaseCorrupted);
    stardb::SectionHeader header;
    std::memcpy(&header, buffer_.get() + offset, headerSize);
    checkSectionTag(header);
    // A length below the header size would make the callers' subtraction of headerSize wrap
    // around.
    if (header.length < headerSize || header.length > size_ - offset)
        fail(string_id::starDatabaseCorrupted);
    return header.length;
}

void StarDatabase::checkSectionTag(const stardb::SectionHeader& header) const
{
    if (header.tag[0] != stardb::sectionTag[0] || header.tag[1] != stardb::sectionTag[1])
        fail(string_id::starDatabaseCorrupted);
}

void StarDatabase::checkFigureList(std::size_t offset, std::size_t length) const
{
    // The figure walk stops only at the end marker, so it must lie inside the section.
    const char* point = buffer_.get() + offset + headerSize;
    // The division drops a partial point at the end, and points after the marker are allowed: the
    // section length, not the marker, decides where the next section begins.
    const std::size_t points = (length - headerSize) / sizeof(FigurePoint);
    for (std::size_t i = 0; i < points; ++i, point += sizeof(FigurePoint)) {
        double rightAscension;
        std::memcpy(&rightAscension, point, sizeof rightAscension);
        if (rightAscension == figureListEnd)
            return;
    }
    fail(string_id::starDatabaseCorrupted);
}

void StarDatabase::readNameIndex(std::size_t offset, std::size_t length)
{
    const char* section = buffer_.get() + offset;
    const char* sectionEnd = section + length;
    constexpr std::size_t indexOffset = headerSize + sizeof(std::int32_t);
    if (length < indexOffset)
        fail(string_id::starDatabaseCorrupted);
    std::int32_t count;
    std::memcpy(&count, section + headerSize, sizeof count);

    nameEntries_ = reinterpret_cast<const StarNameEntry*>(section + indexOffset);
    namePoolEnd_ = sectionEnd;
    if (count < 0) {
        // No names; the pool would lie before the section.
        nameCount_ = 0;
        namePool_ = section + indexOffset;
        return;
    }
    if (static_cast<std::size_t>(count) > maxRecords)
        fail(string_id::starDatabaseCorrupted);
    // With 2 entries the pool starts at 8 + 4 + 2 * 8 = 28, so the section needs at least 31
    // bytes.
    const std::size_t poolOffset = indexOffset + static_cast<std::size_t>(count) * sizeof(StarNameEntry);
    if (poolOffset + smallestName > length)
        fail(string_id::starDatabaseCorrupted);
    const char* pool = section + poolOffset;

    // Entries are checked here once, so that the lookups can follow the name offset and star index
    // without further tests.
    for (std::int32_t i = 0; i < count; ++i) {
        StarNameEntry entry;
        std::memcpy(&entry, section + indexOffset + i * sizeof(StarNameEntry), sizeof entry);
        if (poolOffset + entry.nameOffset + smallestName > length)
            fail(string_id::starDatabaseCorrupted);
        if (entry.starIndex < 0 || entry.starIndex >= starCount_)
            fail(string_id::starDatabaseCorrupted);
        const char* name = pool + entry.nameOffset;
        // The search stops at the section's end, so a name lacking its terminator is caught
        // instead of being read past the buffer.
        const void* end = std::memchr(name, '\0', static_cast<std::size_t>(sectionEnd - name));
        if (!end)
            fail(string_id::starDatabaseCorrupted);
        const char* after = static_cast<const char*>(end) + 1;
        // A byte other than '(' opens no second string and needs no terminator; starDisplayName
        // makes the same test before it appends.
        if (after < sectionEnd && *after == '(' &&
            !std::memchr(after, '\0', static_cast<std::size_t>(sectionEnd - after)))
            fail(string_id::starDatabaseCorrupted);
    }
    nameCount_ = count;
    namePool_ = pool;
}

IString StarDatabase::starName(int i) const
{
    if (i < 0 || i >= nameCount_)
        return {};
    return IString(namePool_ + nameEntries_[i].nameOffset);
}

IString StarDatabase::starDisplayName(int i) const
{
    if (i < 0 || i >= nameCount_)
        return {};
    const char* name = namePool_ + nameEntries_[i].nameOffset;
    IString text(name);
    // "Sirius" has 6 characters, so its second string would start at name + 7, just past the
    // terminator.
    const char* after = name + text.size() + 1;
    if (after < namePoolEnd_ && *after == '(') {
        text += ' ';
        text += after;
    }
    return text;
}

const StarRecord* StarDatabase::namedStar(int i) const
{
    if (i < 0 || i >= nameCount_)
        return nullptr;
    return stars_ + nameEntries_[i].starIndex;
}

int StarDatabase::namedStarIndex(int i) const
{
    if (i < 0 || i >= nameCount_)
        return -1;
    return nameEntries_[i].starIndex;
}
