/*
 * Links handlers to windows in both directions and turns raw events into typed ones for the
 * handler classes. Each dispatchHandlerEvent picks out its messages by event id, wraps the event
 * in a typed object, calls a virtual method and copies the result back if that method answers
 * true. The default virtual methods answer false, so a derived class overrides just what it wants
 * and the rest goes on to later handlers.
 */
#include "platform/ihandler.hpp"

#include "platform/iwindow.hpp"

#include <algorithm>

IHandler::IHandler() = default;

IHandler::~IHandler()
{
    // Walks a copy, so the list itself may change while the windows let go of this handler.
    for (IWindow* window : std::vector<IWindow*>(windows_))
        window->removeHandler(this);
}

IHandler& IHandler::handleEventsFor(IWindow* window)
{
    if (!window || std::find(windows_.begin(), windows_.end(), window) != windows_.end())
        return *this;
    windows_.push_back(window);
    window->addHandler(this);
    return *this;
}

IHandler& IHandler::stopHandlingEventsFor(IWindow* window)
{
    // A window this handler is not attached to is ignored, as is null, so a repeated call does no
    // harm.
    if (!window || std::find(windows_.begin(), windows_.end(), window) == windows_.end())
        return *this;
    std::erase(windows_, window);
    window->removeHandler(this);
    return *this;
}

IHandler& IHandler::enable(bool enable)
{
    enabled_ = enable;
    return *this;
}

// --- commands ---

ICommandHandler::~ICommandHandler() = default;

bool ICommandHandler::dispatchHandlerEvent(IEvent& event)
{
    if (event.eventId() != WM_COMMAND && event.eventId() != WM_SYSCOMMAND)
        return false;
    ICommandEvent commandEvent(event);
    const bool handled = event.eventId() == WM_COMMAND ? command(commandEvent) : systemCommand(commandEvent);
    // The result is set on the typed event, so it has to be carried over to the one the sender
    // reads; an unhandled event keeps its own.
    if (handled)
        event.setResult(commandEvent.result());
    return handled;
}

bool ICommandHandler::command(ICommandEvent&)
{
    return false;
}

bool ICommandHandler::systemCommand(ICommandEvent&)
{
    return false;
}

// --- painting ---

IPaintHandler::~IPaintHandler() = default;

bool IPaintHandler::dispatchHandlerEvent(IEvent& event)
{
    if (event.eventId() != WM_PAINT)
        return false;
    IPaintEvent paintEvent(event);
    // With nothing to repaint, paintWindow is not called and the message counts as unhandled.
    if (paintEvent.rect().isEmpty())
        return false;
    const bool handled = paintWindow(paintEvent);
    if (handled)
        event.setResult(paintEvent.result());
    return handled;
}

bool IPaintHandler::paintWindow(IPaintEvent&)
{
    return false;
}

// --- mouse ---

IMouseHandler::~IMouseHandler() = default;

bool IMouseHandler::dispatchHandlerEvent(IEvent& event)
{
    if (event.eventId() == WM_MOUSEMOVE) {
        IMouseEvent mouseEvent(event);
        const bool handled = mouseMoved(mouseEvent);
        if (handled)
            event.setResult(mouseEvent.result());
        return handled;
    }
    if (!IMouseClickEvent::isClickEvent(event.eventId()))
        return false;
    IMouseClickEvent clickEvent(event);
    const bool handled = mouseClicked(clickEvent);
    if (handled)
        event.setResult(clickEvent.result());
    return handled;
}

bool IMouseHandler::mouseClicked(IMouseClickEvent&)
{
    return false;
}

bool IMouseHandler::mouseMoved(IMouseEvent&)
{
    return false;
}

// --- keyboard ---

IKeyboardHandler::~IKeyboardHandler() = default;

bool IKeyboardHandler::dispatchHandlerEvent(IEvent& event)
{
    if (event.eventId() != WM_CHAR)
        return false;
    IKeyboardEvent keyEvent(event);
    if (keyEvent.isUpTransition())
        return false;
    bool handled = key(keyEvent);
    // A virtual key that virtualKeyPress refuses is not offered to characterKeyPress, even if it
    // also carries a character.
    if (!handled) {
        if (keyEvent.isVirtual())
            handled = virtualKeyPress(keyEvent);
        else if (keyEvent.isCharacter())
            handled = characterKeyPress(keyEvent);
    }
    if (handled)
        event.setResult(keyEvent.result());
    return handled;
}

bool IKeyboardHandler::key(IKeyboardEvent&)
{
    return false;
}

bool IKeyboardHandler::virtualKeyPress(IKeyboardEvent&)
{
    return false;
}

bool IKeyboardHandler::characterKeyPress(IKeyboardEvent&)
{
    return false;
}
