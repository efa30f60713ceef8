#pragma once
// Points, sizes, rectangles and ranges in the old platform's coordinates:
// origin at the bottom left, y upwards.

struct IPoint {
    int x = 0;
    int y = 0;
    constexpr IPoint() = default;
    constexpr IPoint(int px, int py) : x(px), y(py) {}
    constexpr int coordX() const { return x; }
    constexpr int coordY() const { return y; }
    constexpr bool operator==(const IPoint&) const = default;
};

struct ISize {
    int width = 0;
    int height = 0;
    constexpr ISize() = default;
    constexpr ISize(int w, int h) : width(w), height(h) {}
    constexpr bool operator==(const ISize&) const = default;
};

// Left and bottom edges inclusive, right and top exclusive (width = right - left).
class IRectangle {
  public:
    constexpr IRectangle() = default;
    constexpr IRectangle(int left, int bottom, int right, int top)
        : left_(left), bottom_(bottom), right_(right), top_(top)
    {
    }
    constexpr IRectangle(IPoint bottomLeft, ISize size)
    {
        place(bottomLeft.x, size.width, left_, right_);
        place(bottomLeft.y, size.height, bottom_, top_);
    }

    constexpr int left() const { return left_; }
    constexpr int bottom() const { return bottom_; }
    constexpr int right() const { return right_; }
    constexpr int top() const { return top_; }
    constexpr int minX() const { return left_; }
    constexpr int minY() const { return bottom_; }
    constexpr int maxX() const { return right_; }
    constexpr int maxY() const { return top_; }
    constexpr int width() const { return clamped(static_cast<long long>(right_) - left_); }
    constexpr int height() const { return clamped(static_cast<long long>(top_) - bottom_); }
    constexpr ISize size() const { return {width(), height()}; }
    constexpr IPoint bottomLeft() const { return {left_, bottom_}; }
    constexpr IPoint topRight() const { return {right_, top_}; }
    constexpr bool isEmpty() const { return width() <= 0 || height() <= 0; }
    constexpr bool contains(IPoint p) const
    {
        return p.x >= left_ && p.x < right_ && p.y >= bottom_ && p.y < top_;
    }

    // Keeps the size, moves the bottom-left corner. A rectangle whose far edge would pass the range of int
    // (a hand-edited profile can ask for that) is moved back just far enough to keep its size.
    constexpr IRectangle& moveTo(IPoint p)
    {
        const long long width = static_cast<long long>(right_) - left_;
        const long long height = static_cast<long long>(top_) - bottom_;
        place(p.x, width, left_, right_);
        place(p.y, height, bottom_, top_);
        return *this;
    }
    // Keeps the bottom-left corner, except as moveTo says near the range of int.
    constexpr IRectangle& sizeTo(ISize s)
    {
        place(left_, s.width, left_, right_);
        place(bottom_, s.height, bottom_, top_);
        return *this;
    }
    constexpr bool operator==(const IRectangle&) const = default;

  private:
    static constexpr long long intMin = -2147483647LL - 1;
    static constexpr long long intMax = 2147483647LL;
    static constexpr int clamped(long long v)
    {
        return static_cast<int>(v < intMin ? intMin : v > intMax ? intMax : v);
    }
    // The edges `near` and `near + extent`, worked out in a wider type; where the far edge would leave the
    // range of int both edges move back by the excess.
    static constexpr void place(long long near, long long extent, int& nearEdge, int& farEdge)
    {
        long long far = near + extent;
        if (far > intMax) {
            near -= far - intMax;
            far = intMax;
        } else if (far < intMin) {
            near += intMin - far;
            far = intMin;
        }
        nearEdge = clamped(near);
        farEdge = static_cast<int>(far);
    }

    int left_ = 0;
    int bottom_ = 0;
    int right_ = 0;
    int top_ = 0;
};

// An inclusive range of whole numbers.
struct IRange {
    int lower = 0;
    int upper = 0;
    constexpr IRange() = default;
    constexpr IRange(int lo, int hi) : lower(lo), upper(hi) {}
    constexpr bool operator==(const IRange&) const = default;
};
