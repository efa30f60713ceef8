/*
 * Builds star database files in memory, writes them to a scratch directory and reads them back
 * through StarDatabase. Fixture holds a small valid database that a test can alter before turning
 * it into bytes: star, figure, deep-sky and name sections in that order, each behind a header with
 * length and tag. Accepted files are checked through the lookups. For refused ones the message box
 * is recorded and the exit is replaced by an exception, so the test process survives; a final
 * death test takes the real exit.
 */
#include "astronomy/star_database.hpp"

#include "platform/imessagebox.hpp"
#include "platform/iwindow.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

const std::string cannotOpenText = "Cannot open star database file \"ORLM.DB\".  Program terminating.";
const std::string corruptedText = "Star database file \"ORLM.DB\" is corrupted.  Program terminating.";
const std::string readFailureText = "Failure reading star database file \"ORLM.DB\".  Program terminating.";

// Copies the object's memory as it stands, so the records must be plain data with the layout the
// file uses.
template <typename T> std::string bytesOf(const T& value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

// The more specialised overload is chosen for vectors. Without it the generic one would copy the
// vector's own pointers instead of its elements.
template <typename T> std::string bytesOf(const std::vector<T>& values)
{
    std::string bytes;
    for (const T& value : values)
        bytes += bytesOf(value);
    return bytes;
}

std::string section(const std::string& content, const char* tag = "20")
{
    stardb::SectionHeader header{};
    // The stored length covers the header as well as the content, so an empty section still has
    // the length of a header.
    header.length = static_cast<std::uint32_t>(content.size() + sizeof header);
    header.tag[0] = tag[0];
    header.tag[1] = tag[1];
    header.unused[0] = 'x'; // not examined
    return bytesOf(header) + content;
}

// Overwrites the length field at the front and leaves the bytes alone, so header and real size can
// be made to disagree.
void setLength(std::string& sectionBytes, std::uint32_t length)
{
    std::memcpy(sectionBytes.data(), &length, sizeof length);
}

StarRecord star(double ra, double dec, std::int16_t magnitude)
{
    StarRecord record{};
    record.rightAscension = ra;
    record.declination = dec;
    record.magnitude = magnitude;
    return record;
}

DeepSkyRecord deepSky(const char* name, double ra, double dec)
{
    DeepSkyRecord record{};
    // Names are padded with spaces and carry no terminator; a reader has to go by a length, as the
    // check on the 8 characters of "NGC 7000" does. The name passed in must fit the field.
    std::memset(record.name, ' ', sizeof record.name);
    std::memcpy(record.name, name, std::strlen(name));
    record.rightAscension = ra;
    record.declination = dec;
    return record;
}

// A small sound database; each test breaks one thing in it.
struct Fixture {
    std::vector<StarRecord> stars{star(1.77, -0.29, -146), star(4.87, 0.68, 3), star(0.2, 0.5, 250)};
    // A right ascension of -2.0 ends the figure list. The -1.0 in the middle does not, as the
    // point after it is still part of the data.
    std::vector<FigurePoint> figures{{1.0, 0.1}, {1.1, 0.2}, {-1.0, 0.0}, {2.0, 0.3}, {-2.0, 0.0}};
    std::vector<DeepSkyRecord> deepSkies{deepSky("M31", 0.19, 0.72), deepSky("NGC 7000", 5.5, 0.77)};
    std::vector<StarNameEntry> names;
    std::string pool;
    std::int32_t nameCountOverride = -1;
    // A separate flag, because the override may itself be negative, as in the test with a count of
    // -5, so no value of the count could mean "not set".
    bool overrideCount = false;

    Fixture()
    {
        // The length is given because the text holds a zero byte: 6 letters, the zero and 11 more
        // characters make 18. Built from the bare literal, the string would stop after "Sirius".
        addName(0, std::string("Sirius\0(Alpha CMa)", 18));
        addName(1, "Vega");
        addName(2, "Deneb");
        pool += "Z"; // the byte after the last terminator, which is looked at
    }

    void addName(std::int32_t starIndex, const std::string& text)
    {
        // The offset counts from the start of the pool, so it has to be taken before the text is
        // appended.
        names.push_back({starIndex, static_cast<std::uint32_t>(pool.size())});
        pool += text;
        pool += '\0';
    }

    std::string starSection() const { return section(bytesOf(stars)); }
    std::string figureSection() const { return section(bytesOf(figures)); }
    std::string deepSkySection() const { return section(bytesOf(deepSkies)); }
    std::string nameSection() const
    {
        const std::int32_t count =
            overrideCount ? nameCountOverride : static_cast<std::int32_t>(names.size());
        // Layout of the name section: a 32-bit count, then the index entries, then the pool of
        // strings they point into.
        return section(bytesOf(count) + bytesOf(names) + pool);
    }
    std::string file() const { return starSection() + figureSection() + deepSkySection() + nameSection(); }
};

// Thrown by the exit handler in place of ending the process. Leaving the constructor by exception
// also means no StarDatabase object comes into being for a refused file.
struct DatabaseExit {
    int code;
};

class StarDatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The hook holds a pointer to this test object and outlives it unless TearDown removes it.
        IMessageBox::setTestHook([this](const IMessageBox::Record& box) {
            boxes.push_back(box);
            return IMessageBox::ok;
        });
        StarDatabase::setExitHandler([](int code) { throw DatabaseExit{code}; });
    }
    void TearDown() override
    {
        StarDatabase::setExitHandler(nullptr);
        IMessageBox::setTestHook({});
    }

    // Reads `bytes` as a database file; the last box, if any, is in `boxes`.
    std::unique_ptr<StarDatabase> read(const std::string& bytes)
    {
        // The file is opened by its bare name, which works because the scratch directory is the
        // current directory during the test. A second read in one test overwrites the first file.
        scratch.write("test.db", bytes);
        return std::make_unique<StarDatabase>("test.db");
    }

    // Expects exactly one recorded box, so a test calling this more than once has to clear boxes
    // in between.
    void expectRefused(const std::string& bytes, const std::string& text)
    {
        try {
            read(bytes);
            ADD_FAILURE() << "the file was accepted";
        } catch (const DatabaseExit& exit) {
            EXPECT_EQ(exit.code, 1);
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].title, "Orlamber");
        EXPECT_EQ(boxes[0].owner, IWindow::desktopWindow());
        EXPECT_EQ(boxes[0].style, IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
    }

    testsupport::ScratchDirectory scratch;
    std::vector<IMessageBox::Record> boxes;
};

TEST_F(StarDatabaseTest, ServesEverySectionInPlace)
{
    const Fixture f;
    auto db = read(f.file());
    EXPECT_TRUE(boxes.empty());

    ASSERT_EQ(db->starCount(), 3);
    EXPECT_EQ(db->stars()[0].magnitude, -146);
    EXPECT_EQ(db->stars()[2].rightAscension, 0.2);
    EXPECT_EQ(db->stars()[1].declination, 0.68);

    EXPECT_EQ(db->figurePoints()[1].rightAscension, 1.1);
    EXPECT_EQ(db->figurePoints()[4].rightAscension, -2.0);

    ASSERT_EQ(db->deepSkyCount(), 2);
    EXPECT_EQ(std::string(db->deepSkyObjects()[1].name, 8), "NGC 7000");
    EXPECT_EQ(db->deepSkyObjects()[0].declination, 0.72);

    ASSERT_EQ(db->nameCount(), 3);
    EXPECT_EQ(db->starName(0), "Sirius");
    // The entry holds two strings, each with its terminator. starName gives the first, and the
    // display name joins both with a space.
    EXPECT_EQ(db->starDisplayName(0), "Sirius (Alpha CMa)");
    EXPECT_EQ(db->starName(1), "Vega");
    EXPECT_EQ(db->starDisplayName(1), "Vega");
    EXPECT_EQ(db->starDisplayName(2), "Deneb");
    // The result points into the star array itself, so comparing addresses shows that no copy was
    // made.
    EXPECT_EQ(db->namedStar(0), db->stars());
    EXPECT_EQ(db->namedStar(1), db->stars() + 1);
    EXPECT_EQ(db->namedStar(2), db->stars() + 2);
    EXPECT_EQ(db->namedStarIndex(1), 1);
}

// Compares with ==, so the stored vectors must come from the same products: cos(ra) * cos(dec),
// sin(ra) * cos(dec) and sin(dec).
TEST_F(StarDatabaseTest, EveryStarAndDeepSkyObjectHasTheUnitVectorOfItsPosition)
{
    auto db = read(Fixture().file());
    auto expectVector = [](const UnitVector& held, double ra, double dec) {
        const double cosDec = std::cos(dec);
        EXPECT_EQ(held.v[0], std::cos(ra) * cosDec);
        EXPECT_EQ(held.v[1], std::sin(ra) * cosDec);
        EXPECT_EQ(held.v[2], std::sin(dec));
    };
    for (int i = 0; i < db->starCount(); ++i)
        expectVector(db->starVectors()[i], db->stars()[i].rightAscension, db->stars()[i].declination);
    for (int i = 0; i < db->deepSkyCount(); ++i)
        expectVector(db->deepSkyVectors()[i], db->deepSkyObjects()[i].rightAscension,
                     db->deepSkyObjects()[i].declination);
}

TEST_F(StarDatabaseTest, LookupsOutsideTheNameIndexGiveNothing)
{
    auto db = read(Fixture().file());
    // 3 is the first index past the three names. 1 << 30 is large enough that multiplying it by
    // even a 4-byte entry reaches 2^32, which would wrap to 0 in 32-bit arithmetic and look like
    // the first entry.
    for (int i : {-1, 3, -100000, 1 << 30}) {
        EXPECT_EQ(db->starName(i), "") << i;
        EXPECT_EQ(db->starDisplayName(i), "") << i;
        EXPECT_EQ(db->namedStar(i), nullptr) << i;
        EXPECT_EQ(db->namedStarIndex(i), -1) << i;
    }
}

TEST_F(StarDatabaseTest, DefaultConstructorReadsOrlmDbFromTheCurrentDirectory)
{
    scratch.write("ORLM.DB", Fixture().file());
    StarDatabase db;
    EXPECT_EQ(db.starCount(), 3);
    EXPECT_EQ(db.starName(1), "Vega");
}

TEST_F(StarDatabaseTest, MissingFileIsReportedAsCannotOpen)
{
    try {
        StarDatabase db;
        ADD_FAILURE() << "no file, yet a database";
    } catch (const DatabaseExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, cannotOpenText);
    EXPECT_EQ(boxes[0].title, "Orlamber");
    EXPECT_EQ(boxes[0].owner, IWindow::desktopWindow());
    EXPECT_EQ(boxes[0].style, IMessageBox::okButton | IMessageBox::errorIcon | IMessageBox::moveable);
}

TEST_F(StarDatabaseTest, UnreadableFileIsReportedAsReadFailure)
{
    // A directory under the file's name exists, so this must be told apart from a missing file:
    // the expected message is the read failure, not the one about opening.
    std::filesystem::create_directory(scratch.path() / "test.db");
    try {
        StarDatabase db("test.db");
        ADD_FAILURE() << "a folder read as a database";
    } catch (const DatabaseExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, readFailureText);
}

// An ordinary open of a FIFO for reading blocks until something opens it for writing, which would
// hang the program at startup. The helper reports whether it had to release a waiting reader.
TEST_F(StarDatabaseTest, AFifoInItsPlaceIsAReadFailureWithoutWaitingForAWriter)
{
    testsupport::Fifo fifo("ORLM.DB");
    try {
        StarDatabase db;
        ADD_FAILURE() << "a FIFO read as a database";
    } catch (const DatabaseExit& exit) {
        EXPECT_EQ(exit.code, 1);
    }
    EXPECT_FALSE(fifo.releasedReader()) << "the open waited for a writer";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, readFailureText);
}

struct DamageCase {
    const char* name;
    // A function rather than a finished string, so the bytes are built when the test runs and not
    // during static initialisation.
    std::function<std::string()> file;
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

// Applies a change to a fresh Fixture before it is turned into bytes, so section lengths and the
// name count follow the change. It can alter any section, not just the names.
std::string withNames(const std::function<void(Fixture&)>& change)
{
    Fixture f;
    change(f);
    return f.file();
}

// Each entry must lead to the same corrupted-file message. Where a limit is tested, the value sits
// right at it where possible: star index 3 with three stars, or a name section claiming one byte
// more than the file has.
const DamageCase damageCases[] = {
    {"EmptyFile", [] { return std::string(); }},
    {"OneSection", [] { return Fixture().starSection(); }},
    {"TwoSections", [] { return Fixture().starSection() + Fixture().figureSection(); }},
    {"EndsAfterDeepSky",
     [] { return Fixture().starSection() + Fixture().figureSection() + Fixture().deepSkySection(); }},
    {"FifthSection", [] { return Fixture().file() + section("abcd"); }},
    {"BytesAfterNameSection", [] { return Fixture().file() + "xyz"; }},
    {"HeaderCutShort", [] { return Fixture().starSection() + std::string(5, '\0'); }},
    {"StarSectionPastEnd",
     [] {
         std::string s = Fixture().starSection();
         setLength(s, static_cast<std::uint32_t>(s.size() + 24));
         return s;
     }},
    {"NameSectionPastEnd",
     [] {
         const Fixture f;
         std::string names = f.nameSection();
         setLength(names, static_cast<std::uint32_t>(names.size() + 1));
         return f.starSection() + f.figureSection() + f.deepSkySection() + names;
     }},
    {"SectionLengthBelowHeader",
     [] {
         const Fixture f;
         std::string figures = f.figureSection();
         // Shorter than the header itself. A reader that stepped ahead by this length would land
         // inside the same header.
         setLength(figures, 4);
         return f.starSection() + figures + f.deepSkySection() + f.nameSection();
     }},
    {"StarsNotWholeRecords",
     [] {
         const Fixture f;
         return section(bytesOf(f.stars) + "x") + f.figureSection() + f.deepSkySection() + f.nameSection();
     }},
    {"DeepSkyNotWholeRecords",
     [] {
         const Fixture f;
         return f.starSection() + f.figureSection() + section(bytesOf(f.deepSkies) + "x") + f.nameSection();
     }},
    {"StarTag",
     [] {
         const Fixture f;
         return section(bytesOf(f.stars), "21") + f.figureSection() + f.deepSkySection() + f.nameSection();
     }},
    {"FigureTag",
     [] {
         const Fixture f;
         return f.starSection() + section(bytesOf(f.figures), "02") + f.deepSkySection() + f.nameSection();
     }},
    {"DeepSkyTag",
     [] {
         const Fixture f;
         return f.starSection() + f.figureSection() + section(bytesOf(f.deepSkies), "2 ") + f.nameSection();
     }},
    {"NameTag",
     [] {
         Fixture f;
         std::string names = f.nameSection();
         // The tag follows the 4 length bytes, so index 5 is its second character. The letter O
         // replaces the digit 0.
         names[5] = 'O';
         return f.starSection() + f.figureSection() + f.deepSkySection() + names;
     }},
    {"FiguresWithoutEndMarker",
     [] { return withNames([](Fixture& f) { f.figures.back().rightAscension = -1.0; }); }},
    {"EndMarkerOnlyInPartialPoint",
     [] {
         Fixture f;
         f.figures.pop_back();
         // The value that marks the end, but with no declination after it. Half a point does not
         // count, so the list is still without an end.
         const double end = -2.0;
         return f.starSection() + section(bytesOf(f.figures) + bytesOf(end)) + f.deepSkySection() +
                f.nameSection();
     }},
    {"NameSectionWithoutCount",
     [] {
         const Fixture f;
         return f.starSection() + f.figureSection() + f.deepSkySection() + section("");
     }},
    {"EmptyIndexWithTwoBytePool",
     [] {
         return withNames([](Fixture& f) {
             f.names.clear();
             // One byte short of the smallest pool: with no names, "abc" is accepted further down
             // and "ab" is not.
             f.pool = "ab";
         });
     }},
    {"NameInLastTwoBytes",
     [] {
         return withNames([](Fixture& f) {
             // Leaves the entry two bytes, the last terminator and the Z. The text there is
             // terminated, so the refusal comes from the position: an entry needs at least three
             // bytes from its offset on.
             f.names.push_back({0, static_cast<std::uint32_t>(f.pool.size() - 2)});
         });
     }},
    {"NameOffsetFarOutside",
     [] { return withNames([](Fixture& f) {
              // 16 below 2^32, so adding it to a position in 32-bit arithmetic would wrap to a
              // small value that looks valid.
              f.names.push_back({0, 0xFFFFFFF0u});
          }); }},
    {"NameIndexPastSection",
     [] {
         return withNames([](Fixture& f) {
             f.overrideCount = true;
             // The section holds three entries, so an index of 1000 would run beyond its end.
             f.nameCountOverride = 1000;
         });
     }},
    {"StarIndexAtStarCount", [] { return withNames([](Fixture& f) { f.names[1].starIndex = 3; }); }},
    {"NegativeStarIndex", [] { return withNames([](Fixture& f) { f.names[1].starIndex = -1; }); }},
    {"NameWithoutTerminator",
     [] {
         return withNames([](Fixture& f) {
             f.names.push_back({0, static_cast<std::uint32_t>(f.pool.size())});
             // Appended directly, without addName's terminator, so the text runs up to the last
             // byte of the file.
             f.pool += "Deneb";
         });
     }},
    {"SecondStringWithoutTerminator",
     [] {
         return withNames([](Fixture& f) {
             f.names.push_back({0, static_cast<std::uint32_t>(f.pool.size())});
             // 16 characters stop short of the literal's own terminator. The first string is
             // complete; the second, which begins with a bracket, runs to the end of the file.
             f.pool += std::string("Deneb\0(Alpha Cyg", 16);
         });
     }},
};

// Joins the fixture, with its hooks and scratch directory, to the parameter interface;
// TestWithParam would bring in a second Test base.
class DamagedStarDatabase : public StarDatabaseTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStarDatabase, IsRefusedAsCorrupted)
{
    expectRefused(GetParam().file(), corruptedText);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStarDatabase, ::testing::ValuesIn(damageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(StarDatabaseTest, AcceptsWhatTheLayoutAllows)
{
    {
        // A figure section need not hold whole points; what follows the end marker is not read.
        Fixture f;
        // Five extra bytes are no whole point, yet the file is accepted. Star and deep-sky
        // sections are stricter and must hold whole records.
        auto db = read(f.starSection() + section(bytesOf(f.figures) + "12345") + f.deepSkySection() +
                       f.nameSection());
        EXPECT_EQ(db->starCount(), 3);
    }
    {
        // No names, with the least pool there can be.
        auto db = read(withNames([](Fixture& f) {
            f.names.clear();
            f.pool = "abc";
        }));
        EXPECT_EQ(db->nameCount(), 0);
        EXPECT_EQ(db->starName(0), "");
    }
    {
        // A negative count gives no names at all.
        auto db = read(withNames([](Fixture& f) {
            f.overrideCount = true;
            f.nameCountOverride = -5;
        }));
        // Allows either a clamped count or the negative one as stored. What matters is that the
        // lookups below find nothing.
        EXPECT_LE(db->nameCount(), 0);
        EXPECT_EQ(db->starName(0), "");
        EXPECT_EQ(db->starDisplayName(-1), "");
        EXPECT_EQ(db->namedStar(0), nullptr);
    }
    {
        // Empty star and deep-sky sections.
        Fixture f;
        f.stars.clear();
        f.deepSkies.clear();
        f.names.clear();
        f.pool = "abc";
        auto db = read(f.file());
        EXPECT_EQ(db->starCount(), 0);
        EXPECT_EQ(db->deepSkyCount(), 0);
    }
    EXPECT_TRUE(boxes.empty());
}

// The terminator is the last byte, so looking for a second string would read past the file. Offset
// 0 in a pool of three bytes is also the smallest case that is accepted.
TEST_F(StarDatabaseTest, LastNameEndingAtTheEndOfTheFileHasNoSecondString)
{
    Fixture f;
    f.pool = std::string("ab\0", 3); // the terminator is the file's last byte
    f.names = {{2, 0}};
    auto db = read(f.file());
    ASSERT_EQ(db->nameCount(), 1);
    EXPECT_EQ(db->starDisplayName(0), "ab");
    EXPECT_EQ(db->namedStar(0), db->stars() + 2);
}

TEST_F(StarDatabaseTest, RecordCountsStopAt65535)
{
    // 65535 is the largest value of an unsigned 16-bit count. The test takes that many stars as
    // valid and one more as corrupted, then repeats the upper check for deep-sky objects and
    // names.
    const std::vector<StarRecord> manyStars(65535, star(0.1, 0.1, 500));
    Fixture f;
    auto db = read(section(bytesOf(manyStars)) + f.figureSection() + f.deepSkySection() + f.nameSection());
    EXPECT_EQ(db->starCount(), 65535);
    // Releases the database before the next read rewrites the same file.
    db.reset();

    std::vector<StarRecord> tooMany = manyStars;
    tooMany.push_back(star(0.1, 0.1, 500));
    expectRefused(section(bytesOf(tooMany)) + f.figureSection() + f.deepSkySection() + f.nameSection(),
                  corruptedText);
    boxes.clear();

    const std::vector<DeepSkyRecord> tooManyObjects(65536, deepSky("M1", 0.1, 0.1));
    expectRefused(f.starSection() + f.figureSection() + section(bytesOf(tooManyObjects)) + f.nameSection(),
                  corruptedText);
    boxes.clear();

    // The entries all name star 0 at offset 0 and are valid one by one, so the file can be refused
    // only for their number.
    expectRefused(withNames([](Fixture& g) { g.names.assign(65536, {0, 0}); }), corruptedText);
}

// The program's own path: the box, then the end of the process with code 1.
TEST(StarDatabaseExit, FailureShowsTheBoxAndEndsTheProgramWithCode1)
{
    // This style runs the test program anew for the child process instead of continuing in a fork,
    // so threads in the parent do no harm.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // Static, so that the exit removes it.
            static testsupport::ScratchDirectory empty;
            IMessageBox::setTestHook([](const IMessageBox::Record& box) {
                // EXPECT_EXIT matches its pattern against the child's standard error, and the
                // child's memory is lost to the parent, so the box text has to be printed there
                // instead of recorded.
                std::cerr << "box: " << box.text << std::endl;
                return IMessageBox::ok;
            });
            StarDatabase db;
        },
        ::testing::ExitedWithCode(1), "box: Cannot open star database file");
}

} // namespace
