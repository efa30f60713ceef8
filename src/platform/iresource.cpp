/*
 * Looks up strings and bitmaps by id in the built-in tables and returns them as objects, empty
 * ones for unknown ids.
 */
#include "platform/iresource.hpp"

#include "resources/string_table.hpp"
#include "resources/symbol_bitmaps.hpp"

IString IResourceLibrary::loadString(unsigned long id) const
{
    const char* text = resources::stringText(id);
    return text ? IString(text) : IString();
}

bool IResourceLibrary::hasString(unsigned long id) const
{
    return resources::stringText(id) != nullptr;
}

IBitmap IResourceLibrary::loadBitmap(unsigned long id) const
{
    const resources::SymbolBitmap* bitmap = resources::symbolBitmap(id);
    if (!bitmap)
        return IBitmap();
    // One byte per pixel without row padding: 20 by 16 gives 320. The casts make the product a
    // size_t one.
    const std::size_t count =
        static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height);
    return IBitmap(bitmap->width, bitmap->height,
                   std::vector<std::uint8_t>(bitmap->indices, bitmap->indices + count));
}
