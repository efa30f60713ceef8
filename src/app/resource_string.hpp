#pragma once
// The texts of the string table, as the shell and its dialogs show them.
#include "platform/istring.hpp"

// The text of string `id` (code page 850); empty when the table has no such string.
IString resourceString(unsigned long id);
