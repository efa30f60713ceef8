#pragma once
// The program's application object: the message loop of the user-interface thread.
class IApplication {
  public:
    // The first call makes the application object when there is none yet (call it before anything
    // else that needs one, so that escaping exceptions are caught as run() says).
    static IApplication& current();

    // Runs the message loop until the last visible frame closes (or quit is called). Exceptions that a
    // handler lets escape end the loop and come out of run; the loop is not entered again by itself.
    void run();
    // Ends the message loop once the message being handled is done.
    void quit();

  private:
    IApplication() = default;
};
