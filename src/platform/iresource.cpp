#include "platform/iresource.hpp"

#include "resources/string_table.hpp"

IString IResourceLibrary::loadString(unsigned long id) const
{
    const char* text = resources::stringText(id);
    return text ? IString(text) : IString();
}

bool IResourceLibrary::hasString(unsigned long id) const
{
    return resources::stringText(id) != nullptr;
}
