#pragma once
// Code page 850 <-> UTF-8. The program keeps text in code page 850; text that reaches Qt is Unicode.
#include <string>
#include <string_view>

namespace platform {

std::string cp850ToUtf8(std::string_view cp850);
// Characters that code page 850 lacks become '?'.
std::string utf8ToCp850(std::string_view utf8);

} // namespace platform
