/*
 * Tests how Settings reads and writes its profile, ORLM.INI, also when several processes use it at
 * once. A typical test writes a profile, loads a Settings from it and checks the object, the
 * stored keys or the exact text of the file. A load is also a write, because it stores the raised
 * start count, so the order of loads and text() calls matters. Later tests block the write, end
 * the process in the middle of a save, count how often the file is replaced, and run forked
 * children through Programs in rounds.
 */
#include "platform/iexception.hpp"
#include "platform/iprofile.hpp"
#include "settings/settings.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Programs sharing the profile, played by child processes of the test. Each round starts every child's
// part at the same moment and waits until all of them have done it. A part answers a text for the test;
// an exception in a child fails the round.
class Programs {
  public:
    using Part = std::function<std::string(int round)>;

    // Gives each part its own process and two pipes. A fork copies memory, so objects that a part
    // captures by reference become the child's own: they keep their state from round to round, but
    // changes to them never reach the test or the other children.
    explicit Programs(const std::vector<Part>& parts)
    {
        std::signal(SIGPIPE, SIG_IGN); // a child that died must fail the test, not end it
        for (const Part& part : parts) {
            int go[2];
            int done[2];
            if (::pipe2(go, O_CLOEXEC) != 0 || ::pipe2(done, O_CLOEXEC) != 0)
                throw std::runtime_error("no pipe");
            const pid_t pid = ::fork();
            if (pid < 0)
                throw std::runtime_error("no child process");
            if (pid == 0) {
                // The other children's ends stay open only in the test, so that each sees its own end.
                for (const Child& other : children_) {
                    ::close(other.go);
                    ::close(other.done);
                }
                ::close(go[1]);
                ::close(done[0]);
                // Does not return, so a child never runs the rest of this loop or the test that
                // made the object.
                serve(part, go[0], done[1]);
            }
            ::close(go[0]);
            ::close(done[1]);
            // The test has closed its copies of the child's ends by now. Only the child still
            // holds the writing end of done, so its death reaches receive() as end of input
            // instead of a timeout.
            children_.push_back(Child{pid, go[1], done[0]});
        }
    }

    // Closes all pipes before waiting, so that the children finish side by side. A child still
    // running after its 10 seconds is killed and then waited for, so that no zombie is left.
    ~Programs()
    {
        for (const Child& child : children_) {
            ::close(child.go); // the child ends at the end of its input
            ::close(child.done);
        }
        for (const Child& child : children_) {
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            // With WNOHANG, 0 means still running. The pid means reaped and -1 an error, and both
            // end the loop.
            while (::waitpid(child.pid, nullptr, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    ::kill(child.pid, SIGKILL);
                    ::waitpid(child.pid, nullptr, 0);
                    break;
                }
                std::this_thread::sleep_for(1ms);
            }
        }
    }

    // A copy would close the same descriptors and wait for the same children a second time.
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;

    // What each child's part answered in this round.
    std::vector<std::string> round(int number)
    {
        // All numbers go out before an answer is read. Reading after each write would run the
        // children one after another, and no race could show.
        for (const Child& child : children_) {
            if (::write(child.go, &number, sizeof number) != sizeof number)
                throw std::runtime_error("a child has gone");
        }
        // Filled in the order of the parts, whichever child finishes first.
        std::vector<std::string> answers;
        for (const Child& child : children_) {
            // An answer is its size in four bytes and then the text, as serve() writes it, so an
            // empty answer is still a message.
            std::uint32_t size = 0;
            receive(child.done, &size, sizeof size);
            std::string answer(size, '\0');
            receive(child.done, answer.data(), size);
            // serve() puts this mark before an exception's text, so a part must not answer a text
            // that starts with it.
            if (!answer.empty() && answer.front() == '!')
                throw std::runtime_error("a child failed: " + answer.substr(1));
            answers.push_back(answer);
        }
        return answers;
    }

  private:
    struct Child {
        pid_t pid;
        int go;   // round numbers to the child
        int done; // answers from the child
    };

    // Runs in the child until the test closes its end of go. It leaves through _exit, so that exit
    // handlers and stream buffers copied from the test process do not run or get flushed a second
    // time.
    [[noreturn]] static void serve(const Part& part, int go, int done)
    {
        int number = 0;
        while (::read(go, &number, sizeof number) == sizeof number) {
            std::string answer;
            try {
                answer = part(number);
            } catch (const std::exception& e) {
                answer = std::string("!") + e.what();
            }
            const std::uint32_t size = static_cast<std::uint32_t>(answer.size());
            if (::write(done, &size, sizeof size) != sizeof size ||
                ::write(done, answer.data(), size) != static_cast<ssize_t>(size))
                ::_exit(1);
        }
        ::_exit(0);
    }

    // Reads `size` bytes, failing when a child takes longer than any round could.
    static void receive(int fd, void* into, size_t size)
    {
        auto* bytes = static_cast<char*>(into);
        while (size > 0) {
            // The 60 seconds apply to each piece, and a signal that interrupts poll starts the
            // wait afresh.
            pollfd ready{fd, POLLIN, 0};
            const int polled = ::poll(&ready, 1, 60000);
            if (polled < 0 && errno == EINTR)
                continue;
            if (polled <= 0)
                throw std::runtime_error("a child is stuck");
            // A pipe may hand over fewer bytes than asked for, so the loop moves on by what came;
            // 0 means that the child's end is closed.
            const ssize_t n = ::read(fd, bytes, size);
            if (n <= 0)
                throw std::runtime_error("a child has gone");
            bytes += n;
            size -= static_cast<size_t>(n);
        }
    }

    std::vector<Child> children_;
};

// Fifteen characters and ten blanks. The padding is part of the value and has to survive loading.
const IString defaultCity = "Pelko, Colorado          ";

// The tests use the bare name ORLM.INI and the path under scratch for the same file, so they rely
// on the scratch folder being the working directory.
class SettingsProfile : public ::testing::Test {
  protected:
    // The replace hook is static and may refer to local variables of a finished test, so it is
    // removed even when a test stops early.
    ~SettingsProfile() override { IProfile::setReplaceHook({}); }

    void writeProfile(const std::string& entries) const { scratch.write("ORLM.INI", "[ORLM]\n" + entries); }

    // Reads in binary so that comparisons see every byte. A file that cannot be opened gives an
    // empty text.
    std::string text() const
    {
        std::ifstream in(scratch.path() / "ORLM.INI", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // A key as it stands in the profile now.
    IString stored(const IString& key) const
    {
        // Opens the profile anew for each question. The text for a missing key keeps it apart from
        // a key with an empty value.
        IProfile profile("ORLM.INI");
        profile.setDefaultApplicationName("ORLM");
        return profile.containsKeyName(key) ? profile.elementWithKey(key) : IString("(missing)");
    }

    // Each call counts one more start and tries to store it, so calling this twice raises STARTUPS
    // by two.
    Settings loaded() const
    {
        Settings s;
        s.load();
        return s;
    }

    testsupport::ScratchDirectory scratch;
};

// Expects a start count of 1, so it fits only a load that found no usable earlier count.
void expectDefaults(const Settings& s)
{
    EXPECT_TRUE(s.showConstellationLines());
    EXPECT_TRUE(s.showConstellationNames());
    EXPECT_TRUE(s.fullConstellationNames());
    EXPECT_FALSE(s.showStarNames());
    EXPECT_FALSE(s.showCelestialGrid());
    EXPECT_FALSE(s.showAltAzGrid());
    EXPECT_TRUE(s.showHorizon());
    EXPECT_TRUE(s.showSolarSystem());
    EXPECT_FALSE(s.showDeepSky());
    EXPECT_FALSE(s.showDeepSkyNames());
    EXPECT_EQ(s.updatePeriod(), 60000);
    EXPECT_EQ(s.timeSpeed(), 1);
    EXPECT_EQ(s.limitingMagnitude(), 600);
    EXPECT_EQ(s.brightestStarSize(), 7);
    EXPECT_EQ(s.dimmestStarSize(), 1);
    EXPECT_EQ(s.displayFont(), IFont());
    EXPECT_EQ(s.startCount(), 1u);
    IRectangle rect;
    EXPECT_FALSE(s.windowRect(rect));
    EXPECT_EQ(s.cityName(), defaultCity);
    EXPECT_EQ(s.cityName().size(), 25u);
    EXPECT_EQ(s.longitudeText(), "-105:10");
    EXPECT_EQ(s.latitudeText(), "40:06");
    EXPECT_EQ(s.timeZoneText(), "-7:00");
    EXPECT_NEAR(s.longitude(), -105.0 - 10.0 / 60.0, 1e-12);
    EXPECT_NEAR(s.latitude(), 40.1, 1e-12);
    EXPECT_EQ(s.timeZone(), -7.0);
    EXPECT_FALSE(s.daylightSaving());
    EXPECT_FALSE(s.twentyFourHour());
    // Slots 0 to 7 are constellations, planets, Sun, Moon, celestial grid, alt/az grid, horizon
    // and star names; 9 is the stars. No profile key in these tests changes slots 8 and 10.
    const int colours[] = {12, 5, 6, 15, 5, 15, 13, 13, 15, 0, 7};
    for (int slot = 0; slot < Settings::colourSlots; ++slot)
        EXPECT_EQ(s.colour(slot), colours[slot]) << "slot " << slot;
    EXPECT_EQ(s.lastPrinter(), "");
    EXPECT_EQ(s.cityIndex(), -1);
    EXPECT_EQ(s.idlePaint(), 0);
    EXPECT_TRUE(s.paintThreadEnabled());
    EXPECT_TRUE(s.printThreadEnabled());
    EXPECT_EQ(s.thickLines(), 0);
}

TEST_F(SettingsProfile, AFirstStartTakesEveryDefaultAndCountsItself)
{
    // There is no profile yet. The load creates it with the count alone, and the other defaults
    // stay out of the file until a save.
    Settings s = loaded();
    expectDefaults(s);
    EXPECT_EQ(text(), "[ORLM]\nSTARTUPS=1\n");
}

TEST_F(SettingsProfile, EveryStartIsCountedAtOnce)
{
    writeProfile("STARTUPS=5\n");
    // No save is called: the load itself stores the raised count, and the next load goes on from
    // it.
    EXPECT_EQ(loaded().startCount(), 6u);
    EXPECT_EQ(stored("STARTUPS"), "6");
    EXPECT_EQ(loaded().startCount(), 7u);
    EXPECT_EQ(stored("STARTUPS"), "7");
}

TEST_F(SettingsProfile, ALoadResetsWhatBelongsToOneRun)
{
    writeProfile("CLRSTAR=262148\n"); // stars 4, star names 4
    Settings s;
    // These fields are moved off their defaults first, so that one the load forgets to reset is
    // seen.
    s.setTimeSpeed(60);
    s.setCityIndex(3);
    s.disablePaintThread();
    s.disablePrintThread();
    s.setThickLines();
    s.setIdlePaint(1);
    s.load();
    EXPECT_EQ(s.timeSpeed(), 1);
    EXPECT_EQ(s.cityIndex(), -1);
    EXPECT_TRUE(s.paintThreadEnabled());
    EXPECT_TRUE(s.printThreadEnabled());
    EXPECT_EQ(s.thickLines(), 0);
    EXPECT_EQ(s.idlePaint(), 0);
    // Slot 7 below shows that the word was read, yet its low half, the stars' 4, is ignored.
    EXPECT_EQ(s.colour(9), 0);
    EXPECT_EQ(s.colour(7), 4);
}

TEST_F(SettingsProfile, FontAttributesUnpackWithAtLeastOnePoint)
{
    // The high 16 bits are a signed point size and the low bits are attributes: 786463 is 12 << 16
    // plus 31, so 12 points with all five on. Bit 31 makes the size negative, and a size below 1
    // is raised to 1.
    struct Case {
        const char* stored;
        int points;
        bool bold, italic, underscore, strikeout, outline;
    };
    const Case cases[] = {
        {"0", 1, false, false, false, false, false},
        {"786463", 12, true, true, true, true, true},         // 12 << 16 | 0x1F
        {"655365", 10, true, false, true, false, false},      // 10 << 16 | 0x5
        {"-2146828286", 1, false, true, false, false, false}, // bit 31 | 10 << 16 | 0x2
        {"2148139010", 1, false, true, false, false, false},  // the same word written unsigned
        {"32", 1, false, false, false, false, false},         // no known attribute bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeProfile(std::string("DFONTNM=Courier\nDFONTAT=") + c.stored + "\n");
        Settings s;
        // All attributes are on beforehand, so a false in the table proves that the load clears
        // them.
        s.setDisplayFont(
            IFont("Before", 20).setBold().setItalic().setUnderscore().setStrikeout().setOutline());
        s.load();
        const IFont& f = s.displayFont();
        EXPECT_EQ(f.name(), "Courier");
        EXPECT_EQ(f.pointSize(), c.points);
        EXPECT_EQ(f.isBold(), c.bold);
        EXPECT_EQ(f.isItalic(), c.italic);
        EXPECT_EQ(f.isUnderscore(), c.underscore);
        EXPECT_EQ(f.isStrikeout(), c.strikeout);
        EXPECT_EQ(f.isOutline(), c.outline);
    }
}

TEST_F(SettingsProfile, FontKeysMissingOrTooLongKeepTheFontSound)
{
    // Name and attributes are taken independently. Here the name stays the default while 786432 >>
    // 16 gives 12 points; further down a name without DFONTAT leaves the default size.
    writeProfile("DFONTAT=786432\n"); // size 12, no name
    Settings s = loaded();
    EXPECT_EQ(s.displayFont().name(), IFont().name());
    EXPECT_EQ(s.displayFont().pointSize(), 12);

    const std::string longName(40, 'F');
    writeProfile("DFONTNM=" + longName + "\n");
    Settings t = loaded();
    EXPECT_EQ(t.displayFont().name(), longName.substr(0, 31));
    EXPECT_EQ(t.displayFont().pointSize(), IFont().pointSize());
}

TEST_F(SettingsProfile, ColourKeysGiveEachSlotItsByte)
{
    // A paired key holds one colour in each 16-bit half, and only the low byte of a half counts,
    // so the 0x12 and the 0x05 of the first word are dropped.
    writeProfile("CLRGRID=305399046\n" // 0x12340506: slot 5 = 0x34, slot 4 = 0x06
                 "CLRSNMN=131075\n"    // 0x00020003: Sun 2, Moon 3
                 "CLRPLNT=261\n"       // 0x0105: planets 5
                 "CLRCNST=-246\n"      // 0xFFFFFF0A: constellations 10
                 "CLRHORZ=8\n"
                 "CLRSTAR=196612\n"); // 0x00030004: star names 3; the stars stay white
    Settings s = loaded();
    const int expected[] = {10, 5, 2, 3, 6, 0x34, 8, 3, 15, 0, 7};
    for (int slot = 0; slot < Settings::colourSlots; ++slot)
        EXPECT_EQ(s.colour(slot), expected[slot]) << "slot " << slot;
}

TEST_F(SettingsProfile, RefusedSiteTextsStayBesideTheDefaultValues)
{
    // Unlike the setters, a load keeps a refused text as it stands while the number takes its
    // default, so text and value can disagree. With an empty city the caption shows those texts.
    writeProfile("CITY=\nLONG=east\nLAT=95:00\nTZ=\n");
    Settings s = loaded();
    EXPECT_EQ(s.cityName(), "");
    EXPECT_EQ(s.longitudeText(), "east");
    EXPECT_EQ(s.latitudeText(), "95:00");
    EXPECT_EQ(s.timeZoneText(), "");
    EXPECT_NEAR(s.longitude(), -105.0 - 10.0 / 60.0, 1e-12);
    EXPECT_NEAR(s.latitude(), 40.1, 1e-12);
    EXPECT_EQ(s.timeZone(), -7.0);
    EXPECT_EQ(s.locationCaption(), "Long = east, Lat = 95:00");

    // Blanks around the number and a plus sign do not spoil the value, and the text keeps them.
    writeProfile("LONG= +12:30 \nLAT=-33:52\nTZ=10\n");
    Settings t = loaded();
    EXPECT_EQ(t.longitudeText(), " +12:30 ");
    EXPECT_EQ(t.longitude(), 12.5);
    EXPECT_NEAR(t.latitude(), -33.0 - 52.0 / 60.0, 1e-12);
    EXPECT_EQ(t.timeZone(), 10.0);
}

TEST_F(SettingsProfile, IntegerKeysHoldingNoIntegerTakeTheirDefaults)
{
    // Words, empty values and fractions all count as no integer. An unreadable start count is
    // taken as none, so this load stores 1.
    writeProfile("CONST=lots\nUPDTPER=soon\nSTARSZ=\nSTARTUPS=many\nCLRPLNT=red\nWINWD=1.5\nDFONTAT=big\n");
    Settings s = loaded();
    expectDefaults(s);
    EXPECT_EQ(stored("STARTUPS"), "1");
}

TEST_F(SettingsProfile, TheSolarSystemWordCountsWhole)
{
    // The getter answers true for a non-zero word, but the setter moves only bit 0x1. Clearing
    // that bit in 2 leaves 2, so the solar system stays shown although the setter answered false.
    writeProfile("NSKY=2\n");
    Settings s = loaded();
    EXPECT_TRUE(s.showSolarSystem());
    EXPECT_FALSE(s.setShowSolarSystem(false));
    EXPECT_TRUE(s.showSolarSystem()) << "only bit 0x1 is switched";
    s.savePreferences();
    EXPECT_EQ(stored("NSKY"), "2");

    writeProfile("NSKY=0\n");
    Settings t = loaded();
    EXPECT_FALSE(t.showSolarSystem());
    t.setShowSolarSystem(true);
    t.savePreferences();
    EXPECT_EQ(stored("NSKY"), "1");
}

// Every key the program reads, with bits and keys that nothing reads.
const std::string fullProfile = "[ORLM]\n"
                                "CONST=23\n" // 0x17: bit 0x10 has no meaning
                                "GRID=277\n" // 0x115
                                "NSKY=2\n"
                                "DSKY=7\n"
                                "UPDTPER=15000\n"
                                "LIMMAG=450\n"
                                "STARSZ=393218\n" // 6 and 2
                                "DFONTNM=Courier\n"
                                "DFONTAT=917505\n" // 14 points, bold
                                "STARTUPS=5\n"
                                "WINLT=-10\n"
                                "WINBT=20\n"
                                "WINWD=800\n"
                                "WINHT=600\n"
                                "CITY=Denver, Colorado         \n"
                                "LONG=-104:59\n"
                                "LAT=39:44\n"
                                "TZ=-7:00\n"
                                "DST=5\n"
                                "MISC=3\n"
                                "CLRGRID=131075\n" // alt/az 2, celestial 3
                                "CLRSNMN=262145\n" // Sun 4, Moon 1
                                "CLRPLNT=14\n"
                                "CLRCNST=10\n"
                                "CLRHORZ=8\n"
                                "CLRSTAR=720900\n" // star names 11, stars 4
                                "LASTPNTR=PDF\n"
                                "TMSPEED=60\n"
                                "CLRDSKY=3\n";

TEST_F(SettingsProfile, EveryKeyIsReadInItsForm)
{
    scratch.write("ORLM.INI", fullProfile);
    Settings s = loaded();
    // CONST 23 contains 0x01, 0x02 and 0x04 for these three switches, but not 0x20 for the star
    // names.
    EXPECT_TRUE(s.showConstellationLines() && s.showConstellationNames() && s.fullConstellationNames());
    EXPECT_FALSE(s.showStarNames());
    EXPECT_TRUE(s.showCelestialGrid() && s.showAltAzGrid() && s.showHorizon());
    EXPECT_TRUE(s.showDeepSky() && s.showDeepSkyNames());
    EXPECT_EQ(s.updatePeriod(), 15000);
    // TMSPEED=60 stands in the profile, but the load does not take it.
    EXPECT_EQ(s.timeSpeed(), 1);
    EXPECT_EQ(s.limitingMagnitude(), 450);
    EXPECT_EQ(s.brightestStarSize(), 6);
    EXPECT_EQ(s.dimmestStarSize(), 2);
    EXPECT_EQ(s.displayFont(), IFont("Courier", 14).setBold());
    EXPECT_EQ(s.startCount(), 6u);
    IRectangle rect;
    EXPECT_TRUE(s.windowRect(rect));
    // The far edges are derived from the stored size: -10 + 800 = 790 and 20 + 600 = 620.
    EXPECT_EQ(rect, IRectangle(-10, 20, 790, 620));
    EXPECT_EQ(s.cityName(), "Denver, Colorado         ");
    EXPECT_NEAR(s.longitude(), -104.0 - 59.0 / 60.0, 1e-12);
    EXPECT_NEAR(s.latitude(), 39.0 + 44.0 / 60.0, 1e-12);
    EXPECT_TRUE(s.daylightSaving());
    EXPECT_TRUE(s.twentyFourHour());
    const int colours[] = {10, 14, 4, 1, 3, 2, 8, 11, 15, 0, 7};
    for (int slot = 0; slot < Settings::colourSlots; ++slot)
        EXPECT_EQ(s.colour(slot), colours[slot]) << "slot " << slot;
    EXPECT_EQ(s.lastPrinter(), "PDF");
}

TEST_F(SettingsProfile, SavingRightAfterALoadWritesBackWhatWasRead)
{
    scratch.write("ORLM.INI", fullProfile);
    Settings s = loaded();
    // The saves must carry through what the program gives no meaning to, such as the spare bit in
    // CONST 23, and leave unread keys such as TMSPEED alone. Only the two lines replaced below may
    // differ.
    s.savePreferences();
    s.saveLocation();
    s.saveWindowRect();

    std::string expected = fullProfile;
    // Fails when the line is not found, so that a change to fullProfile cannot turn a replacement
    // into nothing.
    auto replace = [&](const std::string& from, const std::string& to) {
        auto at = expected.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        expected.replace(at, from.size(), to);
    };
    replace("STARTUPS=5\n", "STARTUPS=6\n");
    replace("CLRSTAR=720900\n", "CLRSTAR=720896\n"); // the stars are white after every load
    EXPECT_EQ(text(), expected);
}

TEST_F(SettingsProfile, EachSaveWritesItsOwnKeysInOrder)
{
    Settings s = loaded();
    s.setCityName("");
    ASSERT_TRUE(s.setLongitude("151:12"));
    ASSERT_TRUE(s.setLatitude("-33:52"));
    ASSERT_TRUE(s.setTimeZone("10"));
    s.setDaylightSaving(true);
    // Keys that the file lacks are added at the end in the order they are written, so the exact
    // text also fixes the order of the saves.
    s.saveLocation();
    EXPECT_EQ(text(), "[ORLM]\nSTARTUPS=1\nCITY=\nLONG=151:12\nLAT=-33:52\nTZ=10\nDST=1\n");

    // Star names add 0x20 and the lines take away 0x01, so CONST goes from 7 to 38. The alt/az
    // grid adds 0x04 to the horizon's 0x10, which makes GRID 20.
    s.setShowStarNames(true);
    s.setShowConstellationLines(false);
    s.setShowAltAzGrid(true);
    s.setShowSolarSystem(false);
    s.setShowDeepSky(true);
    s.setUpdatePeriod(2000);
    s.setTimeSpeed(1440); // never stored
    s.setLimitingMagnitude(700);
    s.setBrightestStarSize(5);
    s.setDimmestStarSize(3);
    s.setTwentyFourHour(true);
    s.setDisplayFont(IFont("Times New Roman", 12).setItalic().setOutline());
    // A different number in each slot shows a mix-up in the packing. Slots 8 and 10 get 9 and 11,
    // which no key below holds.
    for (int slot = 0; slot < Settings::colourSlots; ++slot)
        s.setColour(slot, slot + 1);
    s.savePreferences();
    EXPECT_EQ(text(), "[ORLM]\nSTARTUPS=1\nCITY=\nLONG=151:12\nLAT=-33:52\nTZ=10\nDST=1\n"
                      "CONST=38\n"
                      "GRID=20\n"
                      "NSKY=0\n"
                      "DSKY=1\n"
                      "UPDTPER=2000\n"
                      "LIMMAG=700\n"
                      "STARSZ=327683\n"
                      "MISC=1\n"
                      "DFONTNM=Times New Roman\n"
                      "DFONTAT=786450\n" // 12 << 16 | italic 2 | outline 16
                      "CLRGRID=393221\n" // 6 << 16 | 5
                      "CLRSNMN=196612\n" // 3 << 16 | 4
                      "CLRPLNT=2\n"
                      "CLRCNST=1\n"
                      "CLRHORZ=7\n"
                      "CLRSTAR=524298\n"); // 8 << 16 | 10

    // Stored as a corner and a size: 1020 + 4 = 1024 wide and 798 - 30 = 768 high.
    s.setWindowRect(IRectangle(-4, 30, 1020, 798));
    s.saveWindowRect();
    EXPECT_EQ(text().substr(text().rfind("CLRSTAR")),
              "CLRSTAR=524298\nWINLT=-4\nWINBT=30\nWINWD=1024\nWINHT=768\n");
}

TEST_F(SettingsProfile, TheLastPrinterIsWrittenAtOnce)
{
    Settings s = loaded();
    // No save follows; the value has to be in the file as soon as the setter returns.
    s.setLastPrinter("PDF");
    EXPECT_EQ(s.lastPrinter(), "PDF");
    EXPECT_EQ(stored("LASTPNTR"), "PDF");
    EXPECT_EQ(loaded().lastPrinter(), "PDF");
}

TEST_F(SettingsProfile, AProfileThatCannotBeWritten)
{
    writeProfile("STARTUPS=5\nLIMMAG=450\nLASTPNTR=OLD\n");
    const std::string before = text();
    // A folder under the temporary file's name stops the new profile from being written, while the
    // old one can still be read.
    fs::create_directory(IProfile::temporaryFileName("ORLM.INI"));

    Settings s = loaded(); // the failing start-count write does not stop the load
    // The object has the raised count although the file still says 5.
    EXPECT_EQ(s.startCount(), 6u);
    EXPECT_EQ(s.limitingMagnitude(), 450);
    EXPECT_EQ(s.lastPrinter(), "OLD");

    s.setLimitingMagnitude(300);
    EXPECT_THROW(s.savePreferences(), IAccessError);
    EXPECT_THROW(s.saveLocation(), IAccessError);
    EXPECT_THROW(s.saveWindowRect(), IAccessError);
    // Unlike the three saves this does not throw; the failure shows only in the name that stays.
    s.setLastPrinter("PDF");
    EXPECT_EQ(s.lastPrinter(), "OLD") << "the next print to PDF tries again";
    EXPECT_EQ(text(), before);
}

TEST_F(SettingsProfile, AFolderInThePlaceOfTheProfile)
{
    // A folder cannot be read as a profile, so the load acts like a first start. Failed writes
    // must neither remove the folder nor leave something inside it.
    fs::create_directory("ORLM.INI");
    Settings s = loaded();
    expectDefaults(s);
    EXPECT_THROW(s.savePreferences(), IAccessError);
    EXPECT_THROW(s.saveLocation(), IAccessError);
    EXPECT_THROW(s.saveWindowRect(), IAccessError);
    s.setLastPrinter("PDF");
    EXPECT_EQ(s.lastPrinter(), "");
    EXPECT_TRUE(fs::is_directory("ORLM.INI"));
    EXPECT_TRUE(fs::is_empty("ORLM.INI"));
}

TEST_F(SettingsProfile, ASaveCutShortAnywhereLeavesTheOldProfileOrTheWholeSave)
{
    writeProfile("CONST=7\nGRID=16\nNSKY=1\nLIMMAG=600\nSTARSZ=458753\n");
    Settings s = loaded();
    // Taken after the load, so that it already contains the start count and differs from the saved
    // text only through the save.
    const std::string before = text();
    s.setShowStarNames(true);     // CONST 39
    s.setShowCelestialGrid(true); // GRID 17
    s.setLimitingMagnitude(250);
    s.setDimmestStarSize(3);
    // An uninterrupted save supplies the text that a completed one must match.
    s.savePreferences();
    const std::string saved = text();
    ASSERT_NE(saved, before);

    // A crash as the save is about to replace the profile for the n-th time, if it gets that far.
    GTEST_FLAG_SET(death_test_style, "fast");
    // savePreferences writes sixteen keys, so 17 rounds would reach a crash at each key and one
    // full run even if every key replaced the file by itself.
    for (int crashAt = 1; crashAt <= 17; ++crashAt) {
        SCOPED_TRACE(crashAt);
        scratch.write("ORLM.INI", before);
        // The statement runs in a forked child, which has the changed s. Its hook and counter
        // vanish with it, but the file it leaves is the one read below.
        EXPECT_EXIT(
            {
                int replaces = 0;
                IProfile::setReplaceHook([&](const IString&) {
                    if (++replaces == crashAt)
                        ::_exit(9);
                });
                s.savePreferences();
                ::_exit(0);
            },
            [](int status) {
                // 9 means that the crash point was reached and 0 that the save finished first. A
                // signal or another code fails the round.
                return WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 9);
            },
            "");
        const std::string after = text();
        EXPECT_TRUE(after == before || after == saved) << after;
    }
}

TEST_F(SettingsProfile, EachWriteOfTheProgramReplacesTheProfileOnce)
{
    scratch.write("ORLM.INI", fullProfile);
    Settings s = loaded();
    s.setWindowRect(IRectangle(0, 0, 1000, 700));
    s.setLimitingMagnitude(300);
    ASSERT_TRUE(s.setLatitude("10:00"));
    struct Case {
        const char* what;
        std::function<void()> write;
    };
    // The writes run in turn on one file, so the checks after the loop also show that none of them
    // undid an earlier one.
    const Case cases[] = {
        {"Save preferences", [&] { s.savePreferences(); }},
        {"Save location", [&] { s.saveLocation(); }},
        {"Save window size/position", [&] { s.saveWindowRect(); }},
        {"the last printer", [&] { s.setLastPrinter("Other"); }},
        {"the start count", [&] { Settings().load(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int replaces = 0;
        // Refers to the counter of this pass, so it is taken out again before the counter goes out
        // of scope.
        IProfile::setReplaceHook([&](const IString&) { ++replaces; });
        c.write();
        IProfile::setReplaceHook({});
        EXPECT_EQ(replaces, 1);
    }
    EXPECT_EQ(stored("WINWD"), "1000");
    EXPECT_EQ(stored("WINHT"), "700");
    EXPECT_EQ(stored("LIMMAG"), "300");
    EXPECT_EQ(stored("LAT"), "10:00");
    EXPECT_EQ(stored("LASTPNTR"), "Other");
    // The load at the top made 5 into 6, and the start-count case made it 7.
    EXPECT_EQ(stored("STARTUPS"), "7");
}

// Another program's lines, to make the profile as long as a much-used one.
std::string foreignSection(size_t bytes)
{
    // Even for 0 bytes the loop writes NOTE0, which the caller reads back. For 1400 * 1024 bytes
    // it comes to about twenty thousand lines.
    std::string section = "\n[NOTES]\n";
    for (int line = 0; line == 0 || section.size() < bytes; ++line)
        section += "NOTE" + std::to_string(line) + "=" + std::string(60, 'n') + "\n";
    return section;
}

TEST_F(SettingsProfile, TwoProgramsSavingAtOnceKeepWhatTheOtherSaved)
{
    struct Case {
        const char* what;
        size_t extra; // bytes of another program's section
        int rounds;
    };
    const Case cases[] = {{"a small profile", 0, 40}, {"a long profile", 1400 * 1024, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scratch.write("ORLM.INI", fullProfile + foreignSection(c.extra));
        // Both are loaded before the fork, so each holds old values for the keys that the other
        // changes. A save may therefore write only its own keys, into the profile as it stands at
        // that moment.
        Settings preferences = loaded();
        Settings window = loaded();
        const IString note = IProfile("ORLM.INI").elementWithKey("NOTE0", "NOTES");

        // One program saves its preferences while the other saves its window, every round.
        Programs programs({[&](int round) {
                               // The values move with the round, so a lost save leaves the
                               // previous number: in round 3 LIMMAG must be 103 and WINWD 203.
                               preferences.setLimitingMagnitude(100 + round);
                               preferences.setUpdatePeriod(1000 + round);
                               preferences.savePreferences();
                               return std::string();
                           },
                           [&](int round) {
                               window.setWindowRect(IRectangle(0, 0, 200 + round, 300 + round));
                               window.saveWindowRect();
                               return std::string();
                           }});
        int lost = 0;
        for (int round = 1; round <= c.rounds; ++round) {
            programs.round(round);
            // Both children have answered by now, so their saves are over and a new IProfile sees
            // the result.
            IProfile profile("ORLM.INI");
            profile.setDefaultApplicationName("ORLM");
            const bool whole = profile.integerWithKey("LIMMAG") == 100 + round &&
                               profile.integerWithKey("UPDTPER") == 1000 + round &&
                               profile.integerWithKey("WINWD") == 200 + round &&
                               profile.integerWithKey("WINHT") == 300 + round;
            lost += whole ? 0 : 1;
        }
        EXPECT_EQ(lost, 0) << "rounds that lost a save, of " << c.rounds;
        EXPECT_EQ(IProfile("ORLM.INI").elementWithKey("NOTE0", "NOTES"), note);
    }
}

TEST_F(SettingsProfile, ProgramsStartingAtOnceEachCountTheirStart)
{
    const int programs = 6;
    const int rounds = 8;
    scratch.write("ORLM.INI", fullProfile);
    // Each part copies this every round, so each load starts from an object that has not been
    // loaded before.
    const Settings unloaded;
    std::vector<Programs::Part> starts(programs, [&](int) {
        Settings s = unloaded;
        s.load();
        return std::to_string(s.startCount());
    });
    Programs started(starts);
    // Matches STARTUPS in fullProfile. In round 1 the six answers must be 6 to 11, each once; a
    // number that comes twice means that two loads read the same count.
    unsigned count = 5;
    int lost = 0;
    for (int round = 1; round <= rounds; ++round) {
        std::vector<std::string> counts = started.round(round);
        std::vector<std::string> expected;
        for (int i = 1; i <= programs; ++i)
            expected.push_back(std::to_string(count + i));
        // Which child gets which count is left open. Both lists are sorted as text, with 10 before
        // 6, which does not matter as long as they are sorted alike.
        std::sort(counts.begin(), counts.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(counts, expected) << "round " << round;
        const unsigned now = static_cast<unsigned>(std::stoul(stored("STARTUPS")));
        // From 5, six starts should give 11; a stored 10 adds one lost start.
        lost += static_cast<int>(count + programs - now);
        // Goes on from the stored count, so that a start lost once is not counted again in later
        // rounds.
        count = now;
    }
    EXPECT_EQ(lost, 0) << "starts not counted, of " << programs * rounds;
}

} // namespace
