#pragma once
// The alarm: the system beep, sounded from any thread. A test can take it over to count the beeps.
#include <functional>

// Kinds of alarm; every kind sounds the same beep here.
enum AlarmStyle : int {
    WA_WARNING = 0,
    WA_NOTE = 1,
    WA_ERROR = 2,
};

class IAlarm {
  public:
    using TestHook = std::function<void(int style)>;

    // Sounds the beep; from a thread other than the user-interface thread it is sounded there, later.
    // With a test hook installed, the hook is called instead, at once, on the calling thread.
    static void sound(int style = WA_ERROR);

    // An empty hook restores the beep.
    static void setTestHook(TestHook hook);
};
