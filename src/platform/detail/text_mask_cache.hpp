#pragma once
// The pels of rasterised strings, kept so that a label drawn again (every frame draws the same names) costs a
// copy of its runs instead of a trip through the font engine (platform-private).
//
// A mask depends only on the font and the text: colour, mix, position and clipping are applied when it is
// drawn. One cache serves every image space, on any thread; the masks are immutable and shared, so one that
// is evicted while a space still draws it stays valid for that space.
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// A horizontal run of set pels, relative to the left end of the string's baseline (y upwards).
struct TextRun {
    int y;
    int x;
    int length;
    bool operator==(const TextRun&) const = default;
};

struct TextMask {
    // The horizontal advance of the whole string.
    int width = 0;
    // False while only the width is known (a text box query came first).
    bool rasterised = false;
    // Row by row; only when rasterised.
    std::vector<TextRun> runs;
    // Bounds of the runs (inclusive); meaningless without runs.
    int left = 0;
    int right = -1;
    int bottom = 0;
    int top = -1;

    // Fills the bounds from the runs.
    void computeBounds();
};

class TextMaskCache {
  public:
    // Holds masks until they take more than `byteBudget` bytes, then forgets the least recently used.
    explicit TextMaskCache(std::size_t byteBudget);
    TextMaskCache(const TextMaskCache&) = delete;
    TextMaskCache& operator=(const TextMaskCache&) = delete;

    // The cache of the image spaces.
    static TextMaskCache& shared();

    // `font` identifies the rasterised font completely (face, pel size, stretch, weight, slant). Null when
    // the cache does not hold the string.
    std::shared_ptr<const TextMask> find(std::string_view font, std::string_view text);
    // Keeps `mask` for the string unless the cache already holds one at least as complete; a mask too large
    // for a fair share of the budget is not kept. Returns the mask to draw with.
    std::shared_ptr<const TextMask> insert(std::string_view font, std::string_view text, TextMask mask);
    void clear();

    std::size_t size() const;
    std::size_t byteSize() const;
    std::size_t byteBudget() const { return budget_; }

  private:
    struct Node {
        std::string font;
        std::string text;
        std::shared_ptr<const TextMask> mask;
        std::size_t bytes;
    };
    struct Key {
        std::string_view font;
        std::string_view text;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    using List = std::list<Node>;

    static std::size_t bytesOf(const Node& node);
    void evictOverBudget();

    const std::size_t budget_;
    mutable std::mutex mutex_;
    // Most recently used first. The index's keys view the strings of these nodes.
    List order_;
    std::unordered_map<Key, List::iterator, KeyHash> index_;
    std::size_t bytes_ = 0;
};

} // namespace platform
