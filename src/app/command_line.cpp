/*
 * Reads the arguments in one pass and turns each recognised one into a call on the settings object
 * or into the global noAdjustWindow. The spelled-out keywords are tried first, then the short t
 * form is tested separately on the same argument. The conflict between idle painting and a
 * disabled paint thread is settled after the loop, so those options may come in either order.
 */
#include "app/command_line.hpp"

#include "settings/settings.hpp"

#include <cctype>
#include <cstring>

int noAdjustWindow = 0;

namespace {

// Lowers the case of the typed text only, so the keyword has to be passed in lower case.
bool equalsIgnoringCase(const char* text, const char* keyword)
{
    for (; *text && *keyword; ++text, ++keyword) {
        if (std::tolower(static_cast<unsigned char>(*text)) != *keyword)
            return false;
    }
    // Both strings must end together: "idle" and "idlepaints" both fail against "idlepaint".
    return *text == '\0' && *keyword == '\0';
}

void applyThreadDigit(char digit, Settings& settings)
{
    if (digit == '2')
        settings.disablePaintThread();
    else if (digit == '3')
        settings.disablePrintThread();
}

} // namespace

int parseCommandLine(int argc, char** argv, Settings& settings)
{
    int options = 0;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        if (!argument || (argument[0] != '/' && argument[0] != '-') || argument[1] == '\0')
            continue;
        // Counted before the keyword is looked up, so an unknown option counts too; a bare "/" or
        // "-" does not.
        ++options;
        const char* keyword = argument + 1;

        if (equalsIgnoringCase(keyword, "idlepaint"))
            settings.setIdlePaint(1);
        else if (equalsIgnoringCase(keyword, "nopaintthread"))
            settings.disablePaintThread();
        else if (equalsIgnoringCase(keyword, "noprintthread"))
            settings.disablePrintThread();
        else if (equalsIgnoringCase(keyword, "thicklines"))
            settings.setThickLines();
        else if (equalsIgnoringCase(keyword, "option1"))
            settings.setOption1();
        else if (equalsIgnoringCase(keyword, "option2"))
            settings.setOption2();
        else if (equalsIgnoringCase(keyword, "noadjustwin"))
            noAdjustWindow = 1;

        // The short form "/t23": the two characters after the t each switch one thread off.
        if ((keyword[0] == 't' || keyword[0] == 'T') && keyword[1] != '\0') {
            // "thicklines" passes this test as well, but its "h" and "i" are no thread digits and
            // change nothing.
            applyThreadDigit(keyword[1], settings);
            if (keyword[2] != '\0')
                applyThreadDigit(keyword[2], settings);
        }
    }

    // Idle priority only means something for a paint thread.
    if (!settings.paintThreadEnabled() && settings.idlePaint())
        settings.setIdlePaint(0);
    return options;
}
