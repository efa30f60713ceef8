/*
 * Checks IProfile, which keeps keys and values in sections of a text file, against real files in a
 * scratch folder. Each write goes to a temporary file that is then renamed over the profile, and a
 * static hook lets a test step in between the two. The early tests fix the file's layout, escapes
 * and name rules. The later ones cover failed writes, crashes, several writers at once and updates
 * that gather changes until they are committed. Many tests read back through a second IProfile or
 * the raw bytes, so that an answer from memory cannot hide a wrong file.
 */
#include "platform/iexception.hpp"
#include "platform/iprofile.hpp"
#include "test_support.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode and a copy of the whole buffer keep "\r\n" and zero bytes as they are. A file that
// cannot be opened reads as an empty text.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class ProfileFile : public ::testing::Test {
  protected:
    // The hook is static and would outlive the test that set it. Clearing it here also works when
    // a test stops early.
    ~ProfileFile() override { IProfile::setReplaceHook({}); }

    std::string text() const { return fileText(scratch.path() / "ORLM.INI"); }

    // Tests open "ORLM.INI" by its relative name while text() goes through this path, so the
    // scratch folder has to be the current one while a test runs.
    testsupport::ScratchDirectory scratch;
};

TEST_F(ProfileFile, WritesATextFileAPersonCanRead)
{
    {
        IProfile profile("ORLM.INI");
        profile.setDefaultApplicationName("ORLM");
        EXPECT_FALSE(fs::exists("ORLM.INI")) << "opening alone creates nothing";
        profile.addOrReplaceElementWithKey("STARTUPS", 1L);
        profile.addOrReplaceElementWithKey("CITY", IString("Pelko, Colorado          "));
        profile.addOrReplaceElementWithKey("WINLT", -12L);
        // The third argument names the section for this call alone; the default stays "ORLM".
        profile.addOrReplaceElementWithKey("KEY", IString("value"), "OTHER");
    }
    EXPECT_EQ(text(), "[ORLM]\n"
                      "STARTUPS=1\n"
                      "CITY=Pelko, Colorado          \n"
                      "WINLT=-12\n"
                      "\n"
                      "[OTHER]\n"
                      "KEY=value\n");

    // A fresh object has only the file to go by, so these checks cover reading as well.
    IProfile again("ORLM.INI");
    again.setDefaultApplicationName("ORLM");
    EXPECT_TRUE(again.containsKeyName("CITY"));
    EXPECT_EQ(again.elementWithKey("CITY"), "Pelko, Colorado          ");
    EXPECT_EQ(again.integerWithKey("STARTUPS"), 1);
    EXPECT_EQ(again.integerWithKey("WINLT"), -12);
    // KEY stands in "OTHER", and a lookup in the default section does not go on to other sections.
    EXPECT_FALSE(again.containsKeyName("KEY"));
    EXPECT_EQ(again.elementWithKey("KEY", "OTHER"), "value");
}

TEST_F(ProfileFile, ReplacingKeepsTheOrderAndNewKeysFollowTheLastEntry)
{
    scratch.write("ORLM.INI", "[ORLM]\nA=1\nB=2\nC=3\n\n[OTHER]\nX=9\n");
    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");
    profile.addOrReplaceElementWithKey("A", 10L);
    // D goes directly after C, in front of the blank line that parts the sections.
    profile.addOrReplaceElementWithKey("D", 4L);
    EXPECT_EQ(text(), "[ORLM]\nA=10\nB=2\nC=3\nD=4\n\n[OTHER]\nX=9\n");
}

TEST_F(ProfileFile, KeepsLinesItDoesNotUnderstand)
{
    const std::string original = "; written by hand\r\n"
                                 "[ORLM]\r\n"
                                 "# the site\r\n"
                                 "CITY=Home\r\n"
                                 "not an entry\r\n"
                                 "  LAT  =40:06\r\n"
                                 "\r\n"
                                 "[PRINTERS]\r\n"
                                 "LASER=on\r\n";
    scratch.write("ORLM.INI", original);
    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");
    // Blanks around a key name are a person's layout; those after "=" belong to the value.
    EXPECT_EQ(profile.elementWithKey("LAT"), "40:06");
    EXPECT_EQ(profile.elementWithKey("CITY"), "Home");
    EXPECT_EQ(profile.elementWithKey("LASER", "PRINTERS"), "on");

    profile.addOrReplaceElementWithKey("CITY", IString("Away"));
    // Section headers and entries are written anew, with "\n" and without the blanks around the
    // key, even LAT, which nobody changed. Comments, the blank line and the line that is no entry
    // keep their "\r\n".
    EXPECT_EQ(text(), "; written by hand\r\n"
                      "[ORLM]\n"
                      "# the site\r\n"
                      "CITY=Away\n"
                      "not an entry\r\n"
                      "LAT=40:06\n"
                      "\r\n"
                      "[PRINTERS]\n"
                      "LASER=on\n");
}

TEST_F(ProfileFile, RepeatedSectionsAndKeysReadAsOne)
{
    scratch.write("ORLM.INI", "[ORLM]\nA=1\nA=2\n[OTHER]\nB=3\n[ORLM]\nC=4\nA=5\n");
    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");
    // The first of several equal keys counts: A is 1, not 2 or 5.
    EXPECT_EQ(profile.integerWithKey("A"), 1);
    EXPECT_EQ(profile.integerWithKey("C"), 4);
    profile.addOrReplaceElementWithKey("A", 6L);
    // The write joins what was read as one: C moves up into the first [ORLM], the second header
    // goes, and so do the extra entries for A.
    EXPECT_EQ(text(), "[ORLM]\nA=6\nC=4\n[OTHER]\nB=3\n");
}

TEST_F(ProfileFile, ValuesComeBackByteForByteWithFewEscapes)
{
    struct Case {
        IString value;
        std::string line; // as it stands in the file
    };
    // Line breaks become \n and \r. A backslash is doubled only where the next character would
    // make it look like an escape: "C:\temp" stays as it is, "C:\new" gets two. Of two backslashes
    // at the end the first is doubled and the last is not, which makes three. The value with a
    // zero byte needs its length given, as a plain literal would end at that byte.
    const Case cases[] = {
        {"", "K="},
        {"  blanks kept  ", "K=  blanks kept  "},
        {"a=b; c [d]", "K=a=b; c [d]"},
        {"C:\\temp\\x", "K=C:\\temp\\x"},
        {"\x81\x82\xe1 \xff", "K=\x81\x82\xe1 \xff"}, // code page 850 bytes as they are
        {"two\nlines", "K=two\\nlines"},
        {"cr\r", "K=cr\\r"},
        {"C:\\new", "K=C:\\\\new"},
        {"end\\", "K=end\\"},
        {"\\\\", "K=\\\\\\"},
        {"\\\n", "K=\\\\\\n"},
        {IString("nul\0byte", 8), std::string("K=nul\0byte", 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fs::remove("ORLM.INI");
        {
            IProfile profile("ORLM.INI");
            profile.addOrReplaceElementWithKey("K", c.value, "A");
        }
        EXPECT_EQ(text(), "[A]\n" + c.line + "\n");
        IProfile again("ORLM.INI");
        EXPECT_EQ(again.elementWithKey("K", "A"), c.value);
    }
}

TEST_F(ProfileFile, EveryShortValueSurvivesTheRoundTrip)
{
    // Every text of up to three characters made of the escape's own characters.
    const std::string alphabet = "\\nr\n\ra";
    // With the empty text and six characters to choose from this makes 1 + 6 + 36 + 216 = 259
    // values.
    std::vector<IString> values{""};
    std::vector<IString> level{""};
    for (int length = 1; length <= 3; ++length) {
        // Each round adds one character to the texts of the round before, so level holds just the
        // texts of the current length.
        std::vector<IString> next;
        for (const auto& v : level)
            for (char c : alphabet)
                next.push_back(v + c);
        values.insert(values.end(), next.begin(), next.end());
        level = next;
    }
    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("A");
    // All values share one file, so one that broke out of its line would also upset its
    // neighbours.
    for (size_t i = 0; i < values.size(); ++i)
        profile.addOrReplaceElementWithKey("K" + std::to_string(i), values[i]);
    IProfile again("ORLM.INI");
    again.setDefaultApplicationName("A");
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(again.elementWithKey("K" + std::to_string(i)), values[i]) << "value #" << i;
}

TEST_F(ProfileFile, IntegersAreDecimalAndAnythingElseIsNoInteger)
{
    struct Case {
        const char* stored;
        bool valid;
        long value;
    };
    // 4294967295 needs a long wider than 32 bits. The last number does not fit 64 bits either and
    // must be refused, not cut down to the largest value.
    const Case cases[] = {
        {"7", true, 7},
        {"-5", true, -5},
        {" 42 ", true, 42},
        {"+3", true, 3},
        {"4294967295", true, 4294967295L},
        {"-2147483648", true, -2147483648L},
        {"", false, 0},
        {"x", false, 0},
        {"1.5", false, 0},
        {"0x10", false, 0},
        {"12abc", false, 0},
        {"+-1", false, 0},
        {"- 1", false, 0},
        {"99999999999999999999", false, 0},
    };
    // The entries are written by hand because addOrReplaceElementWithKey would never produce texts
    // such as "+3" from a number.
    std::string contents = "[ORLM]\n";
    for (size_t i = 0; i < std::size(cases); ++i)
        contents += "K" + std::to_string(i) + "=" + cases[i].stored + "\n";
    scratch.write("ORLM.INI", contents);

    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].stored);
        const IString key = "K" + std::to_string(i);
        // Every key exists in the file, so the exception can only come from its text.
        if (cases[i].valid)
            EXPECT_EQ(profile.integerWithKey(key), cases[i].value);
        else
            EXPECT_THROW(profile.integerWithKey(key), IAccessError);
    }
}

TEST_F(ProfileFile, MissingKeysAndApplications)
{
    scratch.write("ORLM.INI", "[ORLM]\nA=1\n");
    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");
    EXPECT_TRUE(profile.containsKeyName("A"));
    EXPECT_FALSE(profile.containsKeyName("a")) << "key names are compared exactly";
    // Asking for a key in a section that is not there is no error, whereas reading a missing key
    // throws.
    EXPECT_FALSE(profile.containsKeyName("A", "OTHER"));
    EXPECT_THROW(profile.integerWithKey("B"), IAccessError);
    EXPECT_THROW(profile.elementWithKey("B"), IAccessError);
}

TEST_F(ProfileFile, NamesALineCouldNotHoldAreRefused)
{
    IProfile profile("ORLM.INI");
    EXPECT_THROW(profile.containsKeyName("A"), IException) << "no default application";
    // A header with such a name would not read back as the same name: "]" ends it early and a line
    // break splits it.
    for (const char* app : {"", "A]B", "A\nB", " A"})
        EXPECT_THROW(profile.setDefaultApplicationName(app), IException) << app;
    profile.setDefaultApplicationName("ORLM");
    // "=" would end the key too soon, a leading "[", ";" or "#" would turn the entry into a header
    // or comment, and outer blanks are dropped on reading.
    for (const char* key : {"", "A=B", "A\nB", "[A", ";A", "#A", " A", "A "})
        EXPECT_THROW(profile.addOrReplaceElementWithKey(key, 1L), IException) << key;
    // The names are refused before anything is written.
    EXPECT_FALSE(fs::exists("ORLM.INI"));
}

TEST_F(ProfileFile, SomethingOtherThanAFileInItsPlaceCannotBeRead)
{
    fs::create_directory("folder");
    // Opening a FIFO for reading normally blocks until a writer comes, so a plain open in the
    // constructor would hang this test.
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    EXPECT_THROW(IProfile("folder"), IAccessError);
    EXPECT_THROW(IProfile("fifo"), IAccessError) << "and does not wait for a writer";
}

TEST_F(ProfileFile, AFailedWriteChangesNeitherTheFileNorTheProfile)
{
    scratch.write("ORLM.INI", "[ORLM]\nA=1\n");
    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");
    // A folder under the temporary file's name makes the write fail, even for a user whom file
    // permissions would not stop.
    fs::create_directory(IProfile::temporaryFileName("ORLM.INI"));

    EXPECT_THROW(profile.addOrReplaceElementWithKey("A", 2L), IAccessError);
    EXPECT_THROW(profile.addOrReplaceElementWithKey("B", IString("x")), IAccessError);
    // The new value must not stay in memory when it did not reach the file.
    EXPECT_EQ(profile.integerWithKey("A"), 1);
    EXPECT_FALSE(profile.containsKeyName("B"));
    EXPECT_EQ(text(), "[ORLM]\nA=1\n");

    // A missing file or folder is accepted on opening; the error comes with the first write.
    IProfile elsewhere("no-such-folder/ORLM.INI");
    EXPECT_THROW(elsewhere.addOrReplaceElementWithKey("A", 1L, "ORLM"), IAccessError);
}

TEST_F(ProfileFile, AnAbandonedReplaceLeavesTheOldFileAndNoTemporary)
{
    scratch.write("ORLM.INI", "[ORLM]\nA=1\n");
    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");
    IString seen;
    // The hook runs when the temporary is written but not yet renamed. Throwing from it stands for
    // an interruption at that point.
    IProfile::setReplaceHook([&](const IString& temporary) {
        seen = temporary;
        EXPECT_EQ(fileText(temporary), "[ORLM]\nA=2\n") << "the temporary is complete before the rename";
        throw IAccessError("interrupted");
    });
    EXPECT_THROW(profile.addOrReplaceElementWithKey("A", 2L), IAccessError);
    EXPECT_EQ(seen, IProfile::temporaryFileName("ORLM.INI"));
    // An exception still lets the profile tidy up, unlike the crash tested further down.
    EXPECT_FALSE(fs::exists(seen));
    EXPECT_EQ(text(), "[ORLM]\nA=1\n");
    EXPECT_EQ(profile.integerWithKey("A"), 1);

    IProfile::setReplaceHook({});
    // The same object must still be able to write, with nothing left over from the failed attempt.
    profile.addOrReplaceElementWithKey("A", 3L);
    EXPECT_EQ(text(), "[ORLM]\nA=3\n");
}

TEST_F(ProfileFile, AWriteStartsFromTheFileAsItIsNow)
{
    scratch.write("ORLM.INI", "[ORLM]\nA=1\n");
    IProfile mine("ORLM.INI");
    mine.setDefaultApplicationName("ORLM");
    {
        IProfile other("ORLM.INI"); // another program, after this one read the file
        other.addOrReplaceElementWithKey("B", 2L, "ORLM");
        other.addOrReplaceElementWithKey("X", 9L, "OTHER");
    }
    // Only the change to A is applied, to a fresh reading of the file. Writing out the older copy
    // in memory would lose B and the section "OTHER".
    mine.addOrReplaceElementWithKey("A", 3L);
    EXPECT_EQ(text(), "[ORLM]\nA=3\nB=2\n\n[OTHER]\nX=9\n");
    EXPECT_EQ(mine.integerWithKey("B"), 2) << "the profile in memory is the file it wrote";
}

TEST_F(ProfileFile, AnUpdateIsOneReplaceThatOtherWritersWaitFor)
{
    scratch.write("ORLM.INI", "[ORLM]\nA=1\n");
    IProfile mine("ORLM.INI");
    mine.setDefaultApplicationName("ORLM");
    // Written after mine has read the file, so that beginUpdate has something new to find.
    IProfile("ORLM.INI").addOrReplaceElementWithKey("B", 2L, "ORLM");

    // Another program, ready to write as soon as it is told to.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    // The fork comes before the hook is set and the update begun, so the child inherits neither.
    const pid_t other = ::fork();
    if (other == 0) {
        char byte = 0;
        ::close(go[1]);
        // Waits here until the parent sends its byte. If the parent ends first, read gives 0, but
        // only because the child has closed its own copy of the writing end.
        if (::read(go[0], &byte, 1) != 1)
            ::_exit(2);
        // Each way out uses _exit, so the child never runs the parent's test clean-up. The codes
        // tell success (0) from an exception (1) and a missing signal (2).
        try {
            IProfile("ORLM.INI").addOrReplaceElementWithKey("D", 4L, "ORLM");
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    ::close(go[0]);

    // Counts the replaces of this process only; the child's write does not show here.
    int replaces = 0;
    IProfile::setReplaceHook([&](const IString&) { ++replaces; });
    mine.beginUpdate();
    EXPECT_EQ(mine.integerWithKey("B"), 2) << "the update starts from the file as it is now";
    mine.addOrReplaceElementWithKey("A", 10L);
    mine.addOrReplaceElementWithKey("C", 3L);
    EXPECT_EQ(mine.integerWithKey("A"), 10);
    EXPECT_EQ(mine.integerWithKey("C"), 3);
    // The changes are visible through mine but not yet in the file.
    EXPECT_EQ(text(), "[ORLM]\nA=1\nB=2\n");
    EXPECT_THROW(mine.beginUpdate(), IException) << "one update at a time";

    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ::close(go[1]);
    // Gives the child time to reach its write. A child that did not wait would normally have ended
    // by then, and waitpid would return its number instead of 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(::waitpid(other, nullptr, WNOHANG), 0) << "the other writer waits for the update";
    EXPECT_EQ(text(), "[ORLM]\nA=1\nB=2\n");

    mine.commitUpdate();
    // Two changed keys, but one replace.
    EXPECT_EQ(replaces, 1);
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // D stands beside the committed A and C, so the child read the file again after its wait
    // instead of writing over the update.
    EXPECT_EQ(text(), "[ORLM]\nA=10\nB=2\nC=3\nD=4\n");
    EXPECT_THROW(mine.commitUpdate(), IException) << "no update is open";
}

TEST_F(ProfileFile, AnUpdateAbandonedOrFailedChangesNothingAndFreesTheLock)
{
    scratch.write("ORLM.INI", "[ORLM]\nA=1\n");
    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");

    profile.beginUpdate();
    profile.addOrReplaceElementWithKey("A", 2L);
    // Memory goes back as well: A is 1 again.
    profile.abandonUpdate();
    EXPECT_EQ(profile.integerWithKey("A"), 1);

    {
        // Going out of scope with an update open drops the changes rather than saving them.
        IProfile dropped("ORLM.INI");
        dropped.beginUpdate();
        dropped.addOrReplaceElementWithKey("A", 3L, "ORLM");
    }

    const IString temporary = IProfile::temporaryFileName("ORLM.INI");
    fs::create_directory(temporary);
    profile.beginUpdate();
    profile.addOrReplaceElementWithKey("A", 4L);
    profile.addOrReplaceElementWithKey("B", 5L);
    EXPECT_THROW(profile.commitUpdate(), IAccessError);
    // A failed commit also ends the update and takes back all its changes, the replaced key as
    // well as the new one.
    EXPECT_EQ(profile.integerWithKey("A"), 1);
    EXPECT_FALSE(profile.containsKeyName("B"));
    EXPECT_EQ(text(), "[ORLM]\nA=1\n");

    // Each of these would wait for ever on a lock left behind.
    fs::remove(temporary);
    profile.addOrReplaceElementWithKey("A", 6L);
    IProfile("ORLM.INI").addOrReplaceElementWithKey("B", 7L, "ORLM");
    EXPECT_EQ(text(), "[ORLM]\nA=6\nB=7\n");
}

// The number of a process that has ended.
pid_t endedProcess()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    // The child has been waited for, as otherwise it would still hold its number as a zombie.
    return pid;
}

TEST_F(ProfileFile, OnlyTemporariesOfEndedWritersAreRemoved)
{
    const std::string dead = std::to_string(endedProcess());
    // The parent of the test runs for as long as the test does, which makes its number a living
    // one.
    const std::string alive = std::to_string(::getppid());
    // Apart from the living writer's file, these names each miss the pattern
    // "ORLM.INI.<number>.tmp" in one detail, such as a letter in the number or a further ending.
    const std::vector<std::string> kept{"ORLM.INI." + alive + ".tmp", // perhaps being written
                                        "ORLM.INI.tmp",
                                        "ORLM.INI.12a.tmp",
                                        "ORLM.INI." + dead + ".tmp.bak",
                                        "OTHER.INI." + dead + ".tmp",
                                        "ORLM.INI." + dead + ".locked.tmp"};
    for (const std::string& name : kept)
        scratch.write(name, "x");
    // Named like a leftover, with the number of an ended process, so that only the lock taken
    // below can save it.
    const std::string locked = "ORLM.INI." + std::to_string(endedProcess()) + ".tmp";
    scratch.write(locked, "x");
    scratch.write("ORLM.INI." + dead + ".tmp", "[ORLM]\nA=half");
    const int lock = ::open(locked.c_str(), O_RDONLY);
    // An flock lock belongs to the open file, not the process, so it also holds against another
    // open of the file by the profile in this same process.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    IProfile profile("ORLM.INI");
    profile.addOrReplaceElementWithKey("A", 1L, "ORLM");
    EXPECT_FALSE(fs::exists("ORLM.INI." + dead + ".tmp"));
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(name)) << name;
    // Its writer, in another PID namespace, may still be at work: it holds the lock.
    EXPECT_TRUE(fs::exists(locked));
    ::close(lock);
    // Closing the descriptor released the lock, so this write may remove the file.
    profile.addOrReplaceElementWithKey("A", 2L, "ORLM");
    EXPECT_FALSE(fs::exists(locked));
    EXPECT_EQ(text(), "[ORLM]\nA=2\n");
}

TEST_F(ProfileFile, ACrashBeforeTheRenameLeavesTheOldProfile)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must share this scratch folder
    scratch.write("ORLM.INI", "[ORLM]\nA=1\n");
    // The block runs in a forked child. Its hook leaves with _exit between writing and renaming,
    // so no destructor runs and the temporary stays behind, as in a real crash.
    EXPECT_EXIT(
        {
            IProfile::setReplaceHook([](const IString&) { ::_exit(7); });
            IProfile profile("ORLM.INI");
            profile.addOrReplaceElementWithKey("A", 2L, "ORLM");
        },
        ::testing::ExitedWithCode(7), "");

    EXPECT_EQ(text(), "[ORLM]\nA=1\n");
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(scratch.path())) {
        // The lock file is expected beside the profile and is no leftover.
        if (entry.path().filename() != "ORLM.INI" && entry.path().filename() != "ORLM.INI.lock") {
            ++leftovers;
            EXPECT_EQ(fileText(entry.path()), "[ORLM]\nA=2\n");
        }
    }
    EXPECT_EQ(leftovers, 1) << "the crash left its finished temporary file behind";

    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");
    EXPECT_EQ(profile.integerWithKey("A"), 1);
    profile.addOrReplaceElementWithKey("A", 3L);
    EXPECT_EQ(text(), "[ORLM]\nA=3\n");
    // The next successful save took the dead writer's temporary away; the writers' lock file stays.
    std::set<fs::path> names;
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        names.insert(entry.path().filename());
    EXPECT_EQ(names, (std::set<fs::path>{"ORLM.INI", "ORLM.INI.lock"}));
}

TEST_F(ProfileFile, AStaleTemporaryOfThisProcessIsReplaced)
{
    scratch.write("ORLM.INI", "[ORLM]\nA=1\n");
    const IString temporary = IProfile::temporaryFileName("ORLM.INI");
    // A half-written file under the very name this process will use, as an earlier process with
    // the same number could have left it.
    scratch.write(fs::path(temporary).filename().string(), "[ORLM]\nA=half");
    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");
    // Reading takes no notice of the temporary: the value is 1, not "half".
    EXPECT_EQ(profile.integerWithKey("A"), 1);
    profile.addOrReplaceElementWithKey("B", 2L);
    EXPECT_EQ(text(), "[ORLM]\nA=1\nB=2\n");
    EXPECT_FALSE(fs::exists(temporary));
}

TEST_F(ProfileFile, AWriteKeepsTheFileModeAndFollowsASymbolicLink)
{
    fs::create_directory("real");
    scratch.write("real/profile.ini", "[ORLM]\nA=1\n");
    ::chmod("real/profile.ini", 0640);
    // A rename onto the link's own name would put a plain file in place of the link, so the write
    // has to go to the file it points to.
    fs::create_symlink("real/profile.ini", "ORLM.INI");

    IProfile profile("ORLM.INI");
    profile.setDefaultApplicationName("ORLM");
    profile.addOrReplaceElementWithKey("A", 2L);

    EXPECT_TRUE(fs::is_symlink("ORLM.INI"));
    EXPECT_EQ(fileText("real/profile.ini"), "[ORLM]\nA=2\n");
    struct stat st {};
    ASSERT_EQ(::stat("real/profile.ini", &st), 0);
    // The rename brings in a new file, so the old permissions must be carried over to it. The mask
    // drops the file type bits from st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

} // namespace
