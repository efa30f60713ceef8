/*
 * Writes geometry values as short text to the stream it is given.
 */
#include "geometry_printers.hpp"

void PrintTo(const IPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

void PrintTo(const ISize& size, std::ostream* out)
{
    *out << size.width << " x " << size.height;
}

// The unequal brackets show a half-open box: left and bottom are included, right and top are not.
void PrintTo(const IRectangle& rectangle, std::ostream* out)
{
    *out << "[" << rectangle.left() << ", " << rectangle.bottom() << " .. " << rectangle.right() << ", "
         << rectangle.top() << ")";
}

void PrintTo(const IRange& range, std::ostream* out)
{
    *out << range.lower << ".." << range.upper;
}
