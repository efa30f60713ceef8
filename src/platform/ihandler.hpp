#pragma once
// Handlers: objects attached to windows that see the windows' messages before default processing.
//
// Dispatch of a message to a window: its handlers are asked in turn, the most recently attached first;
// a disabled handler is skipped; the first one that answers true ends the dispatch. When none does, the
// window's default processing runs. Default processing of a command (WM_COMMAND, WM_SYSCOMMAND,
// WM_CONTROL) that no handler of a window takes passes it on to the window's owner.
//
// A handler can be attached to several windows. It does not own them, nor they it: whichever goes
// first detaches itself from the other. Everything here runs on the user-interface thread.
#include "platform/ievent.hpp"

#include <vector>

class IWindow;

class IHandler {
  public:
    IHandler();
    virtual ~IHandler();
    IHandler(const IHandler&) = delete;
    IHandler& operator=(const IHandler&) = delete;

    // Attaches the handler to `window` (as its newest handler). Attaching it to a window it is already
    // attached to changes nothing.
    virtual IHandler& handleEventsFor(IWindow* window);
    virtual IHandler& stopHandlingEventsFor(IWindow* window);

    // A disabled handler stays attached but is not called. Handlers start enabled.
    virtual IHandler& enable(bool enable = true);
    virtual IHandler& disable() { return enable(false); }
    bool isEnabled() const { return enabled_; }

  protected:
    // Called for every message of an attached window while the handler is enabled. Returns true when the
    // message was handled: no later handler and no default processing sees it then.
    virtual bool dispatchHandlerEvent(IEvent& event) = 0;

  private:
    friend class IWindow;
    bool enabled_ = true;
    std::vector<IWindow*> windows_;
};

// Commands (WM_COMMAND) and system commands (WM_SYSCOMMAND).
class ICommandHandler : public IHandler {
  public:
    ~ICommandHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    virtual bool command(ICommandEvent& event);
    virtual bool systemCommand(ICommandEvent& event);
};

// WM_PAINT with a non-empty update region.
class IPaintHandler : public IHandler {
  public:
    ~IPaintHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    virtual bool paintWindow(IPaintEvent& event);
};

// Button messages (mouseClicked) and pointer moves (mouseMoved).
class IMouseHandler : public IHandler {
  public:
    ~IMouseHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    virtual bool mouseClicked(IMouseClickEvent& event);
    virtual bool mouseMoved(IMouseEvent& event);
};

// Key presses (WM_CHAR without KC_KEYUP): key first; when it answers false, virtualKeyPress for a
// virtual key, else characterKeyPress for a character.
class IKeyboardHandler : public IHandler {
  public:
    ~IKeyboardHandler() override;

  protected:
    bool dispatchHandlerEvent(IEvent& event) override;
    virtual bool key(IKeyboardEvent& event);
    virtual bool virtualKeyPress(IKeyboardEvent& event);
    virtual bool characterKeyPress(IKeyboardEvent& event);
};
