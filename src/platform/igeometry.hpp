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
        : left_(bottomLeft.x), bottom_(bottomLeft.y), right_(bottomLeft.x + size.width),
          top_(bottomLeft.y + size.height)
    {
    }

    constexpr int left() const { return left_; }
    constexpr int bottom() const { return bottom_; }
    constexpr int right() const { return right_; }
    constexpr int top() const { return top_; }
    constexpr int minX() const { return left_; }
    constexpr int minY() const { return bottom_; }
    constexpr int maxX() const { return right_; }
    constexpr int maxY() const { return top_; }
    constexpr int width() const { return right_ - left_; }
    constexpr int height() const { return top_ - bottom_; }
    constexpr ISize size() const { return {width(), height()}; }
    constexpr IPoint bottomLeft() const { return {left_, bottom_}; }
    constexpr IPoint topRight() const { return {right_, top_}; }
    constexpr bool isEmpty() const { return width() <= 0 || height() <= 0; }
    constexpr bool contains(IPoint p) const
    {
        return p.x >= left_ && p.x < right_ && p.y >= bottom_ && p.y < top_;
    }

    // Keeps the size, moves the bottom-left corner.
    constexpr IRectangle& moveTo(IPoint p)
    {
        right_ += p.x - left_;
        top_ += p.y - bottom_;
        left_ = p.x;
        bottom_ = p.y;
        return *this;
    }
    // Keeps the bottom-left corner.
    constexpr IRectangle& sizeTo(ISize s)
    {
        right_ = left_ + s.width;
        top_ = bottom_ + s.height;
        return *this;
    }
    constexpr bool operator==(const IRectangle&) const = default;

  private:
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
