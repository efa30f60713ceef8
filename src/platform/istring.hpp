#pragma once
// The program's text type: bytes in code page 850, one byte per character.
#include <string>

using IString = std::string;
