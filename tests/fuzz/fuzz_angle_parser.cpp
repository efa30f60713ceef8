// The angle parser on any text, against the grammar written out another way: the result says what the
// text is, a valid text gives its value within the bounds, and the location setters agree with it.
#include "fuzz_support.hpp"
#include "settings/angle_parser.hpp"
#include "settings/settings.hpp"

#include <cmath>
#include <string>

using fuzzsupport::check;

namespace {

struct Parts {
    bool syntax = false; // the whole text is a valid angle text
    bool empty = false;  // blanks and at most a sign
    int sign = 1;
    long units = 0, minutes = 0, seconds = 0;
};

// blanks [sign blanks] digits{1,3} [":" digits{0,2} [":" digits{0,2}]] blanks, the second colon only
// after minute digits.
Parts grammar(const std::string& t)
{
    Parts p;
    std::size_t i = 0;
    auto blanks = [&] {
        while (i < t.size() && t[i] == ' ')
            ++i;
    };
    auto digits = [&](std::size_t most, long& out) {
        std::size_t n = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') {
            if (n < most)
                out = out * 10 + (t[i] - '0');
            ++i;
            ++n;
        }
        return n <= most ? static_cast<int>(n) : -1;
    };
    blanks();
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        p.sign = t[i] == '-' ? -1 : 1;
        ++i;
        blanks();
    }
    if (i == t.size()) {
        p.empty = true;
        return p;
    }
    if (digits(3, p.units) < 1)
        return p;
    if (i < t.size() && t[i] == ':') {
        ++i;
        const int m = digits(2, p.minutes);
        if (m < 0)
            return p;
        if (i < t.size() && t[i] == ':') {
            if (m == 0)
                return p;
            ++i;
            if (digits(2, p.seconds) < 0)
                return p;
        }
    }
    blanks();
    p.syntax = i == t.size();
    return p;
}

// The ranges of the setters and of the city file, and the widest.
const int bounds[][2] = {{-180, 180}, {-90, 90}, {-12, 12}, {-360, 360}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int* range = bounds[data[0] % std::size(bounds)];
    // The parser reads a zero-terminated text.
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.substr(0, text.find('\0'));

    double value = 12345;
    const int result = parseAngle(text.c_str(), value, range[0], range[1]);
    check(result >= 0 && result <= 3, "a known result");
    check(result == 0 || value == 0, "the value is 0 unless valid");

    const Parts p = grammar(text);
    check((result == 1) == p.empty, "empty exactly for blanks and a sign");
    if (p.syntax)
        check(result == 0 || result == 2, "a valid text is accepted or out of range");
    if (result == 0) {
        check(p.syntax, "only a valid text is accepted");
        check(p.units <= 360 && p.minutes < 60 && p.seconds < 60, "parts within their ranges");
        const double expected = p.sign * (p.units + (p.minutes + p.seconds / 60.0) / 60.0);
        check(std::fabs(value - expected) < 1e-9, "the value of the parts");
        check(value >= range[0] && value <= range[1], "the value within the bounds");
    } else if (p.syntax && p.units <= 360 && p.minutes < 60 && p.seconds < 60) {
        const long su = p.sign * p.units;
        const bool fraction = p.minutes || p.seconds;
        const bool beyond = su > range[1] || (su == range[1] && range[1] > 0 && fraction) || su < range[0] ||
                            (su == range[0] && range[0] < 0 && fraction);
        check(result == 2 && beyond, "out of range only beyond the bounds");
    }

    // The setters accept exactly what the parser accepts within their bounds, and take its value.
    Settings settings;
    double latitude = 0;
    const bool valid = parseAngle(text.c_str(), latitude, -90, 90) == 0;
    check(settings.setLatitude(text) == valid, "the latitude setter agrees with the parser");
    if (valid)
        check(settings.latitude() == latitude && settings.latitudeText() == text,
              "the setter keeps text and value");
    return 0;
}
