#pragma once
// The one parser of sexagesimal angle texts: "[-]units[:minutes[:seconds]]", units being degrees
// for angles and hours for time zones.

// Result codes of parseAngle.
enum AngleParseResult {
    angleValid = 0,
    angleEmpty = 1,      // nothing but blanks, with at most a sign
    angleOutOfRange = 2, // units above 360, minutes or seconds of 60 or more, or outside the bounds
    angleBadSyntax = 3,
};

// Parses `text` (zero-terminated) into `value` (units). `lowest` and `highest` are whole units; a
// bound admits its own value only with zero minutes and seconds. `value` is set to 0 first and
// receives the parsed value only when the result is angleValid (0).
int parseAngle(const char* text, double& value, int lowest, int highest);
