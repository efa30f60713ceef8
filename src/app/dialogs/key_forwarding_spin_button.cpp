/*
 * Passes its id and parent straight to ISpinButton, adding no behaviour.
 */
#include "app/dialogs/key_forwarding_spin_button.hpp"

KeyForwardingSpinButton::KeyForwardingSpinButton(unsigned long id, IWindow* dialog) : ISpinButton(id, dialog)
{
}

KeyForwardingSpinButton::~KeyForwardingSpinButton() = default;
