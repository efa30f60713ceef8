/*
 * Keeps one process-wide table from handle values to window pointers, which it stores without
 * owning the windows. Every function here holds the table's mutex for its whole body, so
 * additions, removals and lookups never overlap.
 */
#include "platform/detail/window_registry.hpp"

#include <mutex>
#include <unordered_map>

namespace platform::window_registry {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<IWindowHandle::Value, IWindow*> windows;
    IWindowHandle::Value next = 0x1000;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

} // namespace

IWindowHandle add(IWindow* window)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    // The counter only goes up: the first window gets 0x1000, the next 0x1001, and a removal gives
    // nothing back.
    const IWindowHandle handle(reg.next++);
    reg.windows.emplace(handle.asUnsigned(), window);
    return handle;
}

void remove(const IWindowHandle& handle, const std::function<void(IWindow*)>& eachRemaining)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    // Erasing first keeps the departing window out of the loop below.
    reg.windows.erase(handle.asUnsigned());
    for (auto& [value, window] : reg.windows)
        eachRemaining(window);
}

IWindow* find(const IWindowHandle& handle)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    auto it = reg.windows.find(handle.asUnsigned());
    return it == reg.windows.end() ? nullptr : it->second;
}

bool contains(const IWindowHandle& handle)
{
    Registry& reg = registry();
    std::lock_guard lock(reg.mutex);
    return reg.windows.count(handle.asUnsigned()) != 0;
}

} // namespace platform::window_registry
