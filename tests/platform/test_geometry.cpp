#include "platform/igeometry.hpp"

#include <climits>
#include <gtest/gtest.h>

namespace {

TEST(Rectangle, SizeAndMoveKeepTheSizeNearTheLimitsOfInt)
{
    // WINLT/WINBT of a hand-edited profile: the far edges would pass the range of int.
    IRectangle r;
    r.moveTo(IPoint(INT_MAX - 10, INT_MIN + 3));
    r.sizeTo(ISize(642, -505));
    EXPECT_EQ(r.size(), ISize(642, -505));
    EXPECT_EQ(r.right(), INT_MAX);
    EXPECT_EQ(r.left(), INT_MAX - 642);
    EXPECT_EQ(r.top(), INT_MIN);

    r.moveTo(IPoint(INT_MAX, 0));
    EXPECT_EQ(r, IRectangle(INT_MAX - 642, 0, INT_MAX, -505));

    EXPECT_EQ(IRectangle(IPoint(INT_MAX - 1, INT_MAX), ISize(INT_MAX, 10)),
              IRectangle(0, INT_MAX - 10, INT_MAX, INT_MAX));

    // Away from the limits nothing changes.
    r = IRectangle(IPoint(10, 20), ISize(30, 40));
    r.sizeTo(ISize(5, 6));
    EXPECT_EQ(r, IRectangle(10, 20, 15, 26));
    r.moveTo(IPoint(-3, -4));
    EXPECT_EQ(r, IRectangle(-3, -4, 2, 2));

    // A rectangle wider than int can count reports the widest size there is.
    EXPECT_EQ(IRectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX).size(), ISize(INT_MAX, INT_MAX));
}

} // namespace
