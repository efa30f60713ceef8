/*
 * Turns an angle text into a number in one pass from left to right. One pointer moves over blanks,
 * sign, units, minutes and seconds, and each group of digits is checked for length and range as
 * soon as it is read. The bounds are tested on the whole units first and then on the exact value.
 */
#include "settings/angle_parser.hpp"

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads at most `maxDigits` digits into `number`. Returns false on one digit too many.
bool readDigits(const char*& p, int maxDigits, int& number, int& digits)
{
    // A group without digits succeeds with number 0, so a caller that needs digits must look at
    // the count.
    number = 0;
    digits = 0;
    while (isDigit(*p)) {
        if (++digits > maxDigits)
            return false;
        number = number * 10 + (*p - '0');
        ++p;
    }
    return true;
}

void skipBlanks(const char*& p)
{
    while (*p == ' ')
        ++p;
}

} // namespace

int parseAngle(const char* text, double& value, int lowest, int highest)
{
    value = 0.0;
    if (text == nullptr)
        return angleEmpty;

    const char* p = text;
    int sign = 1;
    skipBlanks(p);
    if (*p == '+' || *p == '-') {
        sign = *p == '-' ? -1 : 1;
        ++p;
        skipBlanks(p);
    }
    if (*p == '\0')
        return angleEmpty;

    int units = 0;
    int unitDigits = 0;
    if (!readDigits(p, 3, units, unitDigits))
        return angleBadSyntax;
    if (units > 360)
        return angleOutOfRange;

    int minutes = 0;
    int minuteDigits = 0;
    if (*p == ':') {
        // A colon needs digits before it: ":30" is refused here.
        if (unitDigits == 0)
            return angleBadSyntax;
        ++p;
    }
    if (!readDigits(p, 2, minutes, minuteDigits))
        return angleBadSyntax;
    if (minutes >= 60)
        return angleOutOfRange;

    int seconds = 0;
    int secondDigits = 0;
    if (*p == ':') {
        if (minuteDigits == 0)
            return angleBadSyntax;
        ++p;
    }
    if (!readDigits(p, 2, seconds, secondDigits))
        return angleBadSyntax;
    if (seconds >= 60)
        return angleOutOfRange;

    skipBlanks(p);
    if (*p != '\0')
        return angleBadSyntax;

    const int signedUnits = sign * units;
    const bool hasFraction = minutes != 0 || seconds != 0;
    // At a bound of 180, 180:00 passes and 180:01 does not. A bound of 0 is left to the exact
    // test.
    if (signedUnits > highest || (signedUnits == highest && highest > 0 && hasFraction))
        return angleOutOfRange;
    if (signedUnits < lowest || (signedUnits == lowest && lowest < 0 && hasFraction))
        return angleOutOfRange;

    // Each part carries the sign, since -0 units would lose it: -105:10 gives -10 / 60 - 105,
    // about -105.167.
    const long double parsed =
        (static_cast<long double>(sign * seconds) / 60.0L + sign * minutes) / 60.0L + signedUnits;
    // The whole-unit tests cannot tell -0:30 from 0:30; a bound of 0 needs the value itself.
    if (parsed > highest || parsed < lowest)
        return angleOutOfRange;

    value = static_cast<double>(parsed);
    return angleValid;
}
