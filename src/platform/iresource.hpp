#pragma once
// The program's resources: strings by id from the string table, bitmaps by id.
#include "platform/ibitmap.hpp"
#include "platform/istring.hpp"

class IResourceLibrary {
  public:
    // The text of string `id` (code page 850); empty when the table has no such id.
    IString loadString(unsigned long id) const;
    // Whether the table holds string `id`.
    bool hasString(unsigned long id) const;
    // Bitmap `id` (the chart's symbols 133-140); an empty bitmap when there is none.
    IBitmap loadBitmap(unsigned long id) const;
};
