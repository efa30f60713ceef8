#pragma once
// The calling thread.

class ICurrentThread {
  public:
    // Makes the user-interface thread ready for windows and boxes (creates the application
    // object when there is none yet). Safe to call more than once.
    static void initializeGUI(long messageQueueSize = 30);
};
