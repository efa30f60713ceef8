#include "platform/cp850.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>

namespace {

std::string allBytes()
{
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    return bytes;
}

// The C library's own code page 850 converter, as an independent reference.
std::string iconvToUtf8(const std::string& cp850)
{
    iconv_t cd = iconv_open("UTF-8", "CP850");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return "(no CP850 converter)";
    std::string in = cp850;
    std::string out(in.size() * 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1))
        return "(conversion failed)";
    out.resize(out.size() - outLeft);
    return out;
}

TEST(Cp850Test, EveryByteMapsAsTheCLibraryMapsIt)
{
    for (int b = 0; b < 256; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(platform::cp850ToUtf8(one), iconvToUtf8(one)) << "byte " << b;
    }
}

TEST(Cp850Test, AllBytesRoundTrip)
{
    const std::string bytes = allBytes();
    EXPECT_EQ(platform::utf8ToCp850(platform::cp850ToUtf8(bytes)), bytes);
}

TEST(Cp850Test, KnownCharacters)
{
    struct Case {
        const char* cp850;
        const char* utf8;
    };
    const Case cases[] = {
        {"Orlamber", "Orlamber"},
        {"\x81", "\u00FC"}, // ü
        {"\x9C", "\u00A3"}, // £
        {"\xE1", "\u00DF"}, // ß
        {"\xF8", "\u00B0"}, // degree sign
        {"\xD5", "\u0131"}, // dotless i, not the euro sign of the later variant
        {"\xB0", "\u2591"}, // light shade
        {"\xFF", "\u00A0"}, // no-break space
        {"S\xC6o Paulo", "S\u00E3o Paulo"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::cp850ToUtf8(c.cp850), c.utf8);
        EXPECT_EQ(platform::utf8ToCp850(c.utf8), c.cp850);
    }
}

TEST(Cp850Test, WhatTheCodePageLacksBecomesAQuestionMark)
{
    struct Case {
        std::string utf8;
        std::string cp850;
    };
    const Case cases[] = {
        {"\u20AC", "?"},       // euro sign
        {"\u03A9", "?"},       // Greek capital omega (code page 437 has it, 850 does not)
        {"a\u6771b", "a?b"},   // a CJK character between letters
        {"\U0001F600!", "?!"}, // a four-byte character is one question mark
        {"\x80", "?"},         // stray continuation byte
        {"\xC3", "?"},         // sequence cut at the end
        {"\xC3"
         "A",
         "?A"},                       // sequence cut by an ASCII letter, which survives
        {"\xC0\xAF", "??"},           // overlong form of '/'
        {"\xED\xA0\x80", "???"},      // UTF-16 surrogate
        {"\xF4\x90\x80\x80", "????"}, // beyond U+10FFFF
        {"\xFF", "?"},                // never valid in UTF-8
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::utf8ToCp850(c.utf8), c.cp850) << testing::PrintToString(c.utf8);
}

} // namespace
