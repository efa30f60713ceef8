/*
 * Loads the text from the resources on every call, caching nothing.
 */
#include "app/resource_string.hpp"

#include "platform/iresource.hpp"

IString resourceString(unsigned long id)
{
    return IResourceLibrary().loadString(id);
}
