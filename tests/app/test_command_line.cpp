/*
 * Checks how command-line options end up in the settings, using a table of argument lists and the
 * state each must leave. Each row goes through a helper that builds an argv, parses it into fresh
 * Settings and gathers four settings and the global noAdjustWindow into one value. All five are
 * compared for every row, so an option that also disturbs another setting fails. A separate test
 * covers the program name.
 */
#include "app/command_line.hpp"
#include "settings/settings.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Outcome {
    bool paintThread = true;
    bool printThread = true;
    int idlePaint = 0;
    int thickLines = 0;
    int noAdjust = 0;
};

Outcome parse(std::vector<std::string> arguments)
{
    // The flag is a global, not part of Settings, so a value left by an earlier parse would show
    // up in this outcome.
    noAdjustWindow = 0;
    arguments.insert(arguments.begin(), "orlamber");
    // The pointers lead into the strings of `arguments`, so the program name has to be inserted
    // first: a later insertion could move the strings and leave them dangling.
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    // Ends the array as main's argv ends; the count passed below leaves it out.
    argv.push_back(nullptr);

    Settings settings;
    parseCommandLine(static_cast<int>(arguments.size()), argv.data(), settings);
    Outcome outcome{settings.paintThreadEnabled(), settings.printThreadEnabled(), settings.idlePaint(),
                    settings.thickLines(), noAdjustWindow};
    noAdjustWindow = 0;
    return outcome;
}

struct Case {
    std::vector<std::string> arguments;
    Outcome expected;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing row as its quoted
// arguments.
void PrintTo(const Case& c, std::ostream* os)
{
    for (const auto& a : c.arguments)
        *os << '"' << a << "\" ";
}

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, SetsExactlyTheOptionsNamed)
{
    const Case& c = GetParam();
    Outcome got = parse(c.arguments);
    EXPECT_EQ(got.paintThread, c.expected.paintThread);
    EXPECT_EQ(got.printThread, c.expected.printThread);
    EXPECT_EQ(got.idlePaint, c.expected.idlePaint);
    EXPECT_EQ(got.thickLines, c.expected.thickLines);
    EXPECT_EQ(got.noAdjust, c.expected.noAdjust);
}

//                 paint  print  idle thick noadjust
const Outcome none{true, true, 0, 0, 0};
const Outcome idle{true, true, 1, 0, 0};
const Outcome noPaint{false, true, 0, 0, 0};
const Outcome noPrint{true, false, 0, 0, 0};
const Outcome neither{false, false, 0, 0, 0};

// In "/t2x3" the two characters looked at are 2 and x, so painting loses its thread while the 3
// comes too late to affect printing.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLine,
    ::testing::Values(
        // Keywords: either lead character, any case, whole text only.
        Case{{"/IdlePaint"}, idle}, Case{{"-IDLEPAINT"}, idle}, Case{{"/idlepaint"}, idle},
        Case{{"/idlepaints"}, none}, Case{{"/idle"}, none}, Case{{"idlepaint"}, none},
        Case{{"/nopaintthread"}, noPaint}, Case{{"-NoPrintThread"}, noPrint},
        Case{{"/thicklines"}, Outcome{true, true, 0, 1, 0}},
        Case{{"/noadjustwin"}, Outcome{true, true, 0, 0, 1}}, Case{{"/option1", "-option2"}, none},
        // Idle painting needs a paint thread, whichever comes first.
        Case{{"/idlepaint", "/nopaintthread"}, noPaint}, Case{{"/nopaintthread", "/idlepaint"}, noPaint},
        Case{{"/idlepaint", "/t2"}, noPaint},
        // The short form looks at the two characters after the t, each by itself.
        Case{{"/t2"}, noPaint}, Case{{"/t3"}, noPrint}, Case{{"/t23"}, neither}, Case{{"/T32"}, neither},
        Case{{"-t32"}, neither}, Case{{"/t22"}, noPaint}, Case{{"/tx2"}, noPaint}, Case{{"/t2x3"}, noPaint},
        Case{{"/t"}, none}, Case{{"/t5"}, none},
        // Nothing to look at.
        Case{{"/"}, none}, Case{{"-"}, none}, Case{{""}, none}, Case{{"t2"}, none}));

TEST(CommandLineProgramName, IsNeverReadAsAnOption)
{
    noAdjustWindow = 0;
    // A valid option text as the name: were argv[0] parsed, the paint thread would be off.
    std::string name = "/nopaintthread";
    char* argv[] = {name.data(), nullptr};
    Settings settings;
    parseCommandLine(1, argv, settings);
    EXPECT_TRUE(settings.paintThreadEnabled());
}

} // namespace
