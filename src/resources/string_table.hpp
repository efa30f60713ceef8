#pragma once
// The string table: every text of the program that is loaded by id.

namespace resources {

// The text of string `id` in code page 850, or nullptr when there is none.
const char* stringText(unsigned long id);

} // namespace resources
