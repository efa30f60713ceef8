#pragma once
// The program's resources: strings by id from the string table.
#include "platform/istring.hpp"

class IResourceLibrary {
public:
    // The text of string `id` (code page 850); empty when the table has no such id.
    IString loadString(unsigned long id) const;
    // Whether the table holds string `id`.
    bool hasString(unsigned long id) const;
};
