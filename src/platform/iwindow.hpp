#pragma once
// Windows. (Grown by the window core: handles, ids, parent and owner, messages, painting.)

class IWindow {
public:
    virtual ~IWindow();
    // The desktop: owner of the boxes raised before any window exists.
    static IWindow* desktopWindow();
};
