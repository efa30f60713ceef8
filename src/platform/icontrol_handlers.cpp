/*
 * Sorts control messages by notification code and passes each to the virtual function meant for
 * it. A family's dispatchHandlerEvent tests the event with isNotification; handle then makes the
 * control view, calls the function and brings the result back. The default functions return false,
 * so a subclass overrides just those it needs and the rest stay unhandled.
 */
#include "platform/icontrol_handlers.hpp"

namespace {

// The control message with `code`, else nullptr.
bool isNotification(const IEvent& event, unsigned long code)
{
    // The id is tested first because other messages use the high half of parameter 1 differently.
    // With WM_CONTROL, a parameter 1 of 0x00010065 is control 101 with code 1, CN_SELECT.
    return event.eventId() == WM_CONTROL && IControlEvent(event).notifyCode() == code;
}

template <class Handler> bool handle(IEvent& event, Handler&& handler)
{
    // This is a copy, so a result the handler sets lands here and not in the caller's event.
    IControlEvent controlEvent(event);
    const bool handled = handler(controlEvent);
    // An unhandled message keeps the result it came with, even if the handler set one on the copy.
    if (handled)
        event.setResult(controlEvent.result());
    return handled;
}

} // namespace

ISelectHandler::~ISelectHandler() = default;

bool ISelectHandler::dispatchHandlerEvent(IEvent& event)
{
    if (isNotification(event, CN_SELECT))
        return handle(event, [this](IControlEvent& e) { return selected(e); });
    if (isNotification(event, CN_ENTER))
        return handle(event, [this](IControlEvent& e) { return enter(e); });
    if (isNotification(event, CN_DESELECT))
        return handle(event, [this](IControlEvent& e) { return deselected(e); });
    return false;
}

bool ISelectHandler::enter(IControlEvent&)
{
    return false;
}

bool ISelectHandler::selected(IControlEvent&)
{
    return false;
}

bool ISelectHandler::deselected(IControlEvent&)
{
    return false;
}

IEditHandler::~IEditHandler() = default;

bool IEditHandler::dispatchHandlerEvent(IEvent& event)
{
    if (isNotification(event, CN_CHANGE))
        return handle(event, [this](IControlEvent& e) { return edit(e); });
    return false;
}

bool IEditHandler::edit(IControlEvent&)
{
    return false;
}

ISpinHandler::~ISpinHandler() = default;

bool ISpinHandler::dispatchHandlerEvent(IEvent& event)
{
    if (isNotification(event, CN_SPINUP))
        return handle(event, [this](IControlEvent& e) { return arrowUp(e); });
    if (isNotification(event, CN_SPINDOWN))
        return handle(event, [this](IControlEvent& e) { return arrowDown(e); });
    if (isNotification(event, CN_ENDSPIN))
        return handle(event, [this](IControlEvent& e) { return spinEnded(e); });
    return false;
}

bool ISpinHandler::arrowUp(IControlEvent&)
{
    return false;
}

bool ISpinHandler::arrowDown(IControlEvent&)
{
    return false;
}

bool ISpinHandler::spinEnded(IControlEvent&)
{
    return false;
}

ISliderArmHandler::~ISliderArmHandler() = default;

bool ISliderArmHandler::dispatchHandlerEvent(IEvent& event)
{
    if (isNotification(event, CN_SLIDERCHANGED))
        return handle(event, [this](IControlEvent& e) { return positionChanged(e); });
    return false;
}

bool ISliderArmHandler::positionChanged(IControlEvent&)
{
    return false;
}
