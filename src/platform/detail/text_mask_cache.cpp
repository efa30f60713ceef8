#include "platform/detail/text_mask_cache.hpp"

#include <algorithm>
#include <functional>
#include <limits>

namespace platform {

namespace {

// A frame's labels (some thousand names in one font) take about a megabyte.
constexpr std::size_t sharedBudget = 8u << 20;
// One mask may take this share of the budget at most, so that a single huge string cannot flush the rest.
constexpr std::size_t largestShare = 8;
// What a node costs beyond its strings and runs: list and hash nodes, control block, allocator headers.
constexpr std::size_t nodeOverhead = 160;

} // namespace

void TextMask::computeBounds()
{
    left = bottom = 0;
    right = top = -1;
    if (runs.empty())
        return;
    left = bottom = std::numeric_limits<int>::max();
    right = top = std::numeric_limits<int>::min();
    for (const TextRun& run : runs) {
        left = std::min(left, run.x);
        right = std::max(right, run.x + run.length - 1);
        bottom = std::min(bottom, run.y);
        top = std::max(top, run.y);
    }
}

TextMaskCache::TextMaskCache(std::size_t byteBudget) : budget_(byteBudget) {}

TextMaskCache& TextMaskCache::shared()
{
    // Never destroyed: a paint thread that outlives main's return may still be drawing a label.
    static TextMaskCache* const cache = new TextMaskCache(sharedBudget);
    return *cache;
}

std::size_t TextMaskCache::KeyHash::operator()(const Key& key) const
{
    const std::size_t f = std::hash<std::string_view>()(key.font);
    const std::size_t t = std::hash<std::string_view>()(key.text);
    return f ^ (t + 0x9E3779B97F4A7C15ull + (f << 6) + (f >> 2));
}

std::size_t TextMaskCache::bytesOf(const Node& node)
{
    return nodeOverhead + node.font.capacity() + node.text.capacity() + sizeof(TextMask) +
           node.mask->runs.capacity() * sizeof(TextRun);
}

std::shared_ptr<const TextMask> TextMaskCache::find(std::string_view font, std::string_view text)
{
    std::lock_guard lock(mutex_);
    const auto it = index_.find(Key{font, text});
    if (it == index_.end())
        return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return it->second->mask;
}

std::shared_ptr<const TextMask> TextMaskCache::insert(std::string_view font, std::string_view text,
                                                      TextMask mask)
{
    mask.runs.shrink_to_fit();
    auto made = std::make_shared<const TextMask>(std::move(mask));
    Node node{std::string(font), std::string(text), made, 0};
    node.bytes = bytesOf(node);

    std::lock_guard lock(mutex_);
    const auto it = index_.find(Key{font, text});
    if (it != index_.end()) {
        Node& held = *it->second;
        order_.splice(order_.begin(), order_, it->second);
        // Another thread may have rasterised the same string meanwhile: the masks are equal.
        if (held.mask->rasterised || !made->rasterised)
            return held.mask;
        if (node.bytes > budget_ / largestShare)
            return made;
        bytes_ -= held.bytes;
        held.mask = made;
        held.bytes = bytesOf(held);
        bytes_ += held.bytes;
        evictOverBudget();
        return made;
    }
    if (node.bytes > budget_ / largestShare)
        return made;
    order_.push_front(std::move(node));
    Node& kept = order_.front();
    index_.emplace(Key{kept.font, kept.text}, order_.begin());
    bytes_ += kept.bytes;
    evictOverBudget();
    return made;
}

void TextMaskCache::evictOverBudget()
{
    // The newest node is never evicted: it fits, being at most a share of the budget.
    while (bytes_ > budget_ && order_.size() > 1) {
        const Node& last = order_.back();
        index_.erase(Key{last.font, last.text});
        bytes_ -= last.bytes;
        order_.pop_back();
    }
}

void TextMaskCache::clear()
{
    std::lock_guard lock(mutex_);
    index_.clear();
    order_.clear();
    bytes_ = 0;
}

std::size_t TextMaskCache::size() const
{
    std::lock_guard lock(mutex_);
    return index_.size();
}

std::size_t TextMaskCache::byteSize() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

} // namespace platform
