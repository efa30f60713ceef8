#pragma once
// The program's resources: strings by id from the string table, bitmaps by id.
#include "platform/ibitmap.hpp"
#include "platform/istring.hpp"

// The id of a resource, where an id alone could be taken for another number.
class IResourceId {
  public:
    IResourceId(unsigned long id) : id_(id) {}
    unsigned long id() const { return id_; }

  private:
    unsigned long id_;
};

class IResourceLibrary {
  public:
    // The text of string `id` (code page 850); empty when the table has no such id.
    IString loadString(unsigned long id) const;
    // Whether the table holds string `id`.
    bool hasString(unsigned long id) const;
    // Bitmap `id` (the chart's symbols 133-140); an empty bitmap when there is none.
    IBitmap loadBitmap(unsigned long id) const;
};
