#pragma once
// Points, sizes, rectangles and ranges as numbers in test failures, not as bytes.
//
// GoogleTest finds these by argument-dependent lookup. Every test source sees them (the test programs
// include this header in each source), so that each type prints the same way everywhere.
#include "platform/igeometry.hpp"

#include <ostream>

void PrintTo(const IPoint& point, std::ostream* out);
void PrintTo(const ISize& size, std::ostream* out);
void PrintTo(const IRectangle& rectangle, std::ostream* out);
void PrintTo(const IRange& range, std::ostream* out);
